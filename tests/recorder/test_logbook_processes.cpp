// The logbook and other programs, each a real process running the tests'
// own recording program (logbook_child): one killed in the middle of a
// flight keeps what it handed over; two writing the same logbook at once
// both keep every flight whole.

#include "recorder/logbook.h"
#include "recorder/logbook_migrations.h"
#include "support/logbook_fixture.h"
#include "recorder/recorder.h"
#include "recorder/replay_engine.h"
#include "recorder/synthetic_flight.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using rec::FlightData;
using rec::FlightInfo;
using rec::FlightQuery;
using rec::Logbook;

namespace {

const QString kChild = QStringLiteral(LOGBOOK_CHILD);

// A piece the child said it handed to its writer, and when we heard it:
// never before the handing over.
struct Handed {
    qint64 heardAt;  // ms after the child started
    int pieces;
    qint64 ticks;
};

// The whole lines the child printed since the last call, each split into
// its words; a line still being printed waits for the next call.
QList<QList<QByteArray>> linesHeard(QProcess& child, QByteArray& heard) {
    child.waitForReadyRead(20);
    heard += child.readAllStandardOutput();
    QList<QList<QByteArray>> lines;
    for (qsizetype end; (end = heard.indexOf('\n')) >= 0; heard.remove(0, end + 1))
        lines.append(heard.left(end).split(' '));
    return lines;
}

// Opens the logbook as the next start of the program does: the flight the
// killed child left flying is marked interrupted, and it is the only one.
void loadTheInterruptedFlight(const QString& path, std::optional<FlightData>& flight) {
    QString error;
    auto logbook = Logbook::open(path, &error);
    QVERIFY2(logbook, qPrintable(error));
    QCOMPARE(logbook->markInterrupted(), 1);
    const QList<FlightInfo> flights = logbook->page(FlightQuery{}, 0, 10);
    QCOMPARE(flights.size(), 1);
    QCOMPARE(flights[0].outcome, rec::outcome::kInterrupted);
    flight = logbook->load(flights[0].id, &error);
    QVERIFY2(flight, qPrintable(error));
}

}  // namespace

class TestLogbookProcesses : public QObject {
    Q_OBJECT
private slots:
    void aKilledProgramKeepsWhatItHandedOver() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        QProcess child;
        child.start(kChild, {QStringLiteral("grow"), path});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QElapsedTimer clock;
        clock.start();

        // Two seconds of flight at the child's step.
        const qint64 growth = qint64(2.0 / synthetic::kStep);
        QList<Handed> handed;
        QByteArray heard;
        while ((handed.isEmpty() || handed.last().ticks < growth) && child.state() == QProcess::Running &&
               clock.elapsed() < 30'000) {
            for (const QList<QByteArray>& words : linesHeard(child, heard))
                if (words.size() == 3 && words[0] == "handed")
                    handed.append({clock.elapsed(), words[1].toInt(), words[2].toLongLong()});
        }
        QVERIFY2(!handed.isEmpty() && handed.last().ticks >= growth, child.readAllStandardError().constData());
        const qint64 killedAt = clock.elapsed();
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // Everything handed over more than a second before the kill.
        int due = 0;
        for (const Handed& h : handed)
            if (h.heardAt <= killedAt - 1000) due = std::max(due, h.pieces);
        QVERIFY2(due >= 5, qPrintable(QStringLiteral("only %1 pieces were due").arg(due)));

        std::optional<FlightData> flight;
        loadTheInterruptedFlight(path, flight);
        if (QTest::currentTestFailed()) return;
        const QString tag = QStringLiteral("grow");
        QCOMPARE(flight->start, synthetic::start(tag, 0));
        // The kept tape is whole pieces, in order, and at least those due;
        // the facts went in with the last of them, in the same transaction.
        int kept = 0;
        while (synthetic::tape(tag, 0, kept).size() < flight->tape.size()) ++kept;
        QCOMPARE(flight->tape, synthetic::tape(tag, 0, kept));
        QVERIFY2(kept >= due, qPrintable(QStringLiteral("kept %1 pieces of %2 due").arg(kept).arg(due)));
        QCOMPARE(flight->info.ticks, qint64(kept) * synthetic::kTicksPerPiece);
        RawLogbook raw(path);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // A real flight killed in the air: at the next start it is
    // "interrupted", holds every tick handed over more than a second before
    // the kill, and replays to its last kept tick, every hash as recorded.
    void aKilledFlightReplaysToItsLastKeptTick() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        QProcess child;
        child.start(kChild, {QStringLiteral("fly"), path});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QElapsedTimer clock;
        clock.start();
        QList<std::pair<qint64, qint64>> flown;  // heard at (ms), ticks
        QByteArray heard;
        while (flown.size() < 3 && child.state() == QProcess::Running && clock.elapsed() < 30'000) {
            for (const QList<QByteArray>& words : linesHeard(child, heard))
                if (words.size() == 2 && words[0] == "flown") flown.append({clock.elapsed(), words[1].toLongLong()});
        }
        QVERIFY2(flown.size() == 3, child.readAllStandardError().constData());
        const qint64 killedAt = clock.elapsed();
        child.kill();
        QVERIFY(child.waitForFinished());
        qint64 due = 0;
        for (const auto& [at, ticks] : flown)
            if (at <= killedAt - 1000) due = std::max(due, ticks);
        QVERIFY(due > 0);

        std::optional<FlightData> flight;
        loadTheInterruptedFlight(path, flight);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(flight->info.ticks >= due, qPrintable(QString("kept %1 ticks of %2 due").arg(flight->info.ticks).arg(due)));
        QString error;
        auto engine = rec::ReplayEngine::open(*flight, &error);
        QVERIFY2(engine, qPrintable(error));
        QVERIFY2(engine->scan(), qPrintable(engine->fault()));
        QCOMPARE(engine->playableTicks(), flight->info.ticks);
        QVERIFY(flight->info.ticks >= rec::Recorder::kHashEvery);  // at least one hash checked
    }

    // Two programs make the same new logbook and record into it at once.
    void twoProgramsRecordAtOnce() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        constexpr int kFlights = 5;
        constexpr int kPieces = 60;
        const QStringList tags{QStringLiteral("A"), QStringLiteral("B")};
        QProcess children[2];
        for (int i = 0; i < 2; ++i)
            children[i].start(kChild, {QStringLiteral("record"), path, tags[i], QString::number(kFlights),
                                       QString::number(kPieces)});
        for (QProcess& child : children) {
            QVERIFY(child.waitForFinished(60'000));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                     child.readAllStandardError().constData());
            QCOMPARE(child.readAllStandardOutput(), QByteArray("done\n"));
        }

        QString error;
        auto logbook = Logbook::open(path, &error);
        QVERIFY2(logbook, qPrintable(error));
        std::map<QString, FlightInfo> byTitle;
        for (const FlightInfo& f : logbook->page(FlightQuery{}, 0, 100)) byTitle[f.title] = f;
        QCOMPARE(int(byTitle.size()), 2 * kFlights);
        for (const QString& tag : tags)
            for (int flight = 0; flight < kFlights; ++flight) {
                const FlightInfo& info = byTitle[synthetic::info(tag, flight, 0).title];
                const auto kept = logbook->load(info.id, &error);
                QVERIFY2(kept, qPrintable(error));
                QCOMPARE(kept->info.outcome, rec::outcome::kLanded);
                QCOMPARE(kept->info.ticks, qint64(kPieces) * synthetic::kTicksPerPiece);
                QCOMPARE(kept->start, synthetic::start(tag, flight));
                QCOMPARE(kept->tape, synthetic::tape(tag, flight, kPieces));
            }
        RawLogbook raw(path);
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM tape_chunks")).toInt(), 2 * kFlights * kPieces);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM applied_steps")).toInt(), rec::kLogbookVersion);
    }
};

QTEST_GUILESS_MAIN(TestLogbookProcesses)
#include "test_logbook_processes.moc"
