// The logbook panel's files (offscreen, a real logbook in a temporary
// folder): a flight exported and imported back is the same flight, at the
// top of the logbook; Export… and Import… through their dialogs; and every
// failure told in words, with nothing half written or half added.

#include "logbook_panel_fixture.h"
#include "recorder/flight_file.h"
#include "support/hostile_texts.h"
#include "support/recorded_cockpit.h"

#include <QDir>
#include <QFile>

namespace {

// The figures a flight file carries, to compare a flight with its copy.
QVariantMap figures(QVariantMap flight) {
    flight.remove(QStringLiteral("id"));
    flight.remove(QStringLiteral("parentId"));
    return flight;
}

}  // namespace

class TestLogbookPanelFiles : public QObject, LogbookFixture {
    Q_OBJECT

    QString file(const QString& name) { return dir->filePath(name); }
    QStringList filesIn(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QVariantMap flightMap(std::int64_t id) {
        for (const QVariant& f : panel->flights())
            if (f.toMap()["id"].toLongLong() == id) return f.toMap();
        return {};
    }

private slots:
    void init() {
        makeHome();
        files = realFlightFiles();
        // A file carries a start and a tape that must replay: a real flight's.
        RecordedCockpit flown;
        // Short enough for the shortest sample: no entry beyond its ticks.
        flown.press(flown.f.Command4);
        for (int t = 0; t < 3; ++t) flown.tick();
        sampleStart = flown.recorder.start();
        sampleTape = flown.recorder.tape();
        addSamples();
        openPanel();
    }
    void cleanup() { closeAll(); }

    // Exported and imported back: the same flight, newest in the logbook,
    // its parent kept since that flight is in this logbook.
    void roundTrip() {
        const QString path = file(QStringLiteral("evening.aerovane-flight"));
        QCOMPARE(panel->exportFlight(int(ids[4]), path), QString());
        QVERIFY(QFile::exists(path));
        QCOMPARE(panel->importFlight(path), QString());
        const QVariantList flights = panel->flights();
        QCOMPARE(flights.size(), qsizetype(6));
        const QVariantMap copy = flights.front().toMap();
        QVERIFY(copy["id"].toLongLong() > ids[4]);
        QCOMPARE(figures(copy), figures(flightMap(ids[4])));
        QCOMPARE(copy["parentId"].toLongLong(), ids[0]);
        QCOMPARE(writer->load(copy["id"].toLongLong(), nullptr)->tape, sampleTape);
        QVERIFY(answers.told.isEmpty());
    }

    // Into another logbook the parent is not there: the copy has none.
    void importIntoAnotherLogbook() {
        const QString path = file(QStringLiteral("evening.aerovane-flight"));
        QCOMPARE(panel->exportFlight(int(ids[4]), path), QString());
        const QVariantMap original = flightMap(ids[4]);
        openPanel(file(QStringLiteral("other/logbook.sqlite")));
        QVERIFY(panel->flights().isEmpty());
        QCOMPARE(panel->importFlight(path), QString());
        QCOMPARE(panel->flights().size(), qsizetype(1));
        const QVariantMap copy = panel->flights().front().toMap();
        QCOMPARE(figures(copy), figures(original));
        QCOMPARE(copy["parentId"].toInt(), 0);
        QCOMPARE(panel->model()->rowCount(), 1);
    }

    // Export… offers the title as the name and writes where the pilot says;
    // Import… adds the chosen file and selects it.
    void throughTheDialogs() {
        selectFlight(ids[1]);
        const QString path = file(QStringLiteral("chosen.aerovane-flight"));
        answers.saveAs = path;
        QTest::mouseClick(button("logbookExport"), Qt::LeftButton);
        QCOMPARE(answers.suggested, QStringList{"Gains 1,5 and 0x10.aerovane-flight"});
        QVERIFY(QFile::exists(path));
        answers.openPath = path;
        QTest::mouseClick(button("logbookImport"), Qt::LeftButton);
        QCOMPARE(answers.opened, 1);
        QVERIFY2(answers.told.isEmpty(), qPrintable(answers.told.join('\n')));
        const std::int64_t copy = panel->flights().front().toMap()["id"].toLongLong();
        QCOMPARE(model()->rowOf(copy) >= 0, true);
        QCOMPARE(table()->selectionModel()->selectedRows().value(0).row(), model()->rowOf(copy));
    }

    // Cancelled, nothing is written, added or told.
    void cancelled() {
        selectFlight(ids[1]);
        QTest::mouseClick(button("logbookExport"), Qt::LeftButton);
        QTest::mouseClick(button("logbookImport"), Qt::LeftButton);
        QCOMPARE(answers.suggested.size(), 1);
        QCOMPARE(answers.opened, 1);
        QCOMPARE(filesIn(dir->path()), QStringList{"aerovane"});
        QCOMPARE(panel->flights().size(), qsizetype(5));
        QVERIFY(answers.told.isEmpty());
    }

    // What cannot be exported is told, and no file is left behind.
    void exportFailures_data() {
        QTest::addColumn<int>("flight");  // sample index; -1: none in the logbook
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("says");
        QTest::newRow("a folder that does not exist") << 0 << "missing/a.aerovane-flight"
                                                      << "Aerovane could not write the file";
        QTest::newRow("onto a folder") << 0 << "aerovane" << "Aerovane could not write the file";
        QTest::newRow("a flight not in the logbook") << -1 << "a.aerovane-flight"
                                                     << "The flight could not be read from the logbook";
    }
    void exportFailures() {
        QFETCH(int, flight);
        QFETCH(QString, where);
        QFETCH(QString, says);
        const int id = flight < 0 ? 9999 : int(ids[std::size_t(flight)]);
        const QString message = panel->exportFlight(id, file(where));
        QVERIFY2(message.startsWith(says), qPrintable(message));
        QCOMPARE(filesIn(dir->path()), QStringList{"aerovane"});
        QCOMPARE(filesIn(dir->filePath(QStringLiteral("aerovane"))).filter(QStringLiteral(".aerovane-flight")),
                 QStringList());
    }

    void exportButtonTellsTheFailure() {
        selectFlight(ids[0]);
        answers.saveAs = file(QStringLiteral("missing/a.aerovane-flight"));
        QTest::mouseClick(button("logbookExport"), Qt::LeftButton);
        QCOMPARE(answers.told.size(), 1);
        QCOMPARE(answers.told.front(), panel->exportFlight(int(ids[0]), answers.saveAs));
    }

    // The flight being flown is not exported half recorded.
    void liveFlightIsNotExported() {
        panel->setLiveFlight(ids[2]);
        const QString message = panel->exportFlight(int(ids[2]), file(QStringLiteral("live.aerovane-flight")));
        QVERIFY(!message.isEmpty());
        QVERIFY(!QFile::exists(file(QStringLiteral("live.aerovane-flight"))));
    }

    // Whatever name the dialog gives back, the flight is written whole under
    // it (and reads back as itself) or refused with a message, nothing left.
    void hostileExportNames_data() {
        QTest::addColumn<QString>("name");
        for (const HostileText& row : hostileTexts()) QTest::newRow(row.name) << row.text;
    }
    void hostileExportNames() {
        QFETCH(QString, name);
        QTemporaryDir out;
        const QString message = panel->exportFlight(int(ids[0]), out.path() + QLatin1Char('/') + name);
        const QStringList left = filesIn(out.path());
        if (message.isEmpty()) {
            QCOMPARE(left.size(), qsizetype(1));
            QString error;
            const std::optional<rec::FlightData> back = rec::readFlightFile(QDir(out.path()).filePath(left.front()), &error);
            QVERIFY2(back, qPrintable(error));
            QCOMPARE(back->info.title, QString::fromUtf8(sampleFlights()[0].title));
        } else {
            QVERIFY(left.isEmpty());
        }
    }

    // What cannot be imported is told, and the logbook is left as it was.
    void importFailures_data() {
        QTest::addColumn<QByteArray>("bytes");  // the file's; empty: no file at all
        QTest::addColumn<QString>("says");
        QTest::newRow("no such file") << QByteArray() << "Aerovane could not read the flight file";
        QTest::newRow("not a flight file") << QByteArray("time,speed\n0,1\n") << "Aerovane could not read the flight file";
        QTest::newRow("one byte") << QByteArray(1, '\0') << "Aerovane could not read the flight file";
    }
    void importFailures() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        const QString path = file(QStringLiteral("in.aerovane-flight"));
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        answers.openPath = path;
        QTest::mouseClick(button("logbookImport"), Qt::LeftButton);
        QCOMPARE(answers.told.size(), 1);
        QVERIFY2(answers.told.front().startsWith(says), qPrintable(answers.told.front()));
        QCOMPARE(panel->importFlight(path), answers.told.front());
        QCOMPARE(panel->flights().size(), qsizetype(5));
    }

    // A damaged copy of a real export: refused whole.
    void damagedExport() {
        const QString path = file(QStringLiteral("evening.aerovane-flight"));
        QCOMPARE(panel->exportFlight(int(ids[4]), path), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5A);
        f.seek(0);
        f.write(bytes);
        f.close();
        QVERIFY(!panel->importFlight(path).isEmpty());
        QCOMPARE(panel->flights().size(), qsizetype(5));
    }

    // A read-only logbook takes no import: its notice is the answer.
    void readOnlyLogbookTakesNoImport() {
        const QString path = file(QStringLiteral("a.aerovane-flight"));
        QCOMPARE(panel->exportFlight(int(ids[0]), path), QString());
        const QString newer = file(QStringLiteral("newer/logbook.sqlite"));
        makeNewerLogbook(newer);
        openPanel(newer);
        QVERIFY(panel->readOnly());
        QCOMPARE(panel->importFlight(path), panel->notice());
        QCOMPARE(panel->flights().size(), qsizetype(1));
        // Exporting from it is reading: that still works.
        QCOMPARE(panel->exportFlight(int(model()->idAt(0)), file(QStringLiteral("b.aerovane-flight"))), QString());
    }
};

QTEST_MAIN(TestLogbookPanelFiles)
#include "test_logbook_panel_files.moc"
