// The logbook panel over a real logbook in a temporary folder (offscreen):
// the flights property, sorting by every column, the filter with every
// hostile text, renaming in place and by the slot, deleting with and
// without asking, fetching a page at a time, replay, the flight being flown,
// and a logbook that cannot be written or opened.

#include "logbook_panel_fixture.h"
#include "support/hostile_texts.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScrollBar>
#include <QSet>

namespace {

const QStringList kFlightKeys = {"id",         "title",           "started",          "ticks",   "simulatedSeconds",
                                 "sampleTime", "outcome",         "targetsDestroyed", "parentId"};

// Which sample flights each hostile text finds: matched in the title, the
// outcome or the date, without regard to case or the blanks around.
const QMap<QString, QList<int>> kHostileFilter = {
    {"empty", {0, 1, 2, 3, 4}},
    {"spaces only", {0, 1, 2, 3, 4}},
    {"letters", {0}},  // "ABC circuit"
    {"decimal comma", {1}},
    {"hex", {1}},
    {"nan", {}},
    {"negative nan", {}},
    {"inf", {2}},  // "-Infinity"
    {"negative infinity", {2}},
    {"overflows single", {3}},
    {"overflows double", {}},
    {"underflows", {}},
    {"negative zero", {}},  // no date has a month or day below 10
    {"plus sign", {2}},
    {"blanks around", {}},  // "12" is in no title and no date
    {"exponent", {}},
    {"non-ASCII digit", {3}},
    {"million characters", {}},
    {"embedded NUL", {}},
    {"near the largest double", {}},
    {"near the largest single", {}},
    {"single denormal", {}},
};

}  // namespace

class TestLogbookPanel : public QObject, LogbookFixture {
    Q_OBJECT

    int filesTouched = 0;

    QLineEdit* filter() { return panel->findChild<QLineEdit*>(QStringLiteral("logbookFilter")); }
    QLabel* noticeLabel() { return panel->findChild<QLabel*>(QStringLiteral("logbookNotice")); }

    // The sample flights the table shows, as indices, in its order.
    QList<int> shownSamples() {
        QList<int> out;
        for (std::int64_t id : shownIds()) out << int(std::find(ids.begin(), ids.end(), id) - ids.begin());
        return out;
    }
    QString titleInLogbook(std::int64_t id) {
        const std::optional<rec::FlightInfo> info = writer->info(id);
        return info ? info->title : QStringLiteral("<gone>");
    }

private slots:
    void init() {
        makeHome();
        // Nothing here is exported or imported: a file touched is a fault.
        filesTouched = 0;
        files.write = [this](const QString&, const rec::FlightData&, QString*) { return ++filesTouched, false; };
        files.read = [this](const QString&, QString*) { return ++filesTouched, std::optional<rec::FlightData>(); };
        addSamples();
        openPanel();
    }
    void cleanup() {
        closeAll();
        QCOMPARE(filesTouched, 0);
    }

    void namedAsTheWindowFindsIt() {
        QCOMPARE(panel->objectName(), QStringLiteral("logbook"));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Logbook"));
        for (const char* name : {"logbookReplay", "logbookExport", "logbookImport", "logbookRename", "logbookDelete"})
            QVERIFY2(button(name), name);
        QVERIFY(table());
        QCOMPARE(filter()->placeholderText(), QStringLiteral("Filter"));
        QCOMPARE(model()->columnCount(), 6);
        QStringList headers;
        for (int c = 0; c < model()->columnCount(); ++c)
            headers << model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, QStringList({"Date", "Title", "Duration", "Step", "Outcome", "Targets"}));
    }

    // Every flight with every key, newest in the logbook first, read back
    // as it was stored.
    void flightsProperty() {
        const QVariantList flights = panel->property("flights").toList();
        QCOMPARE(flights.size(), qsizetype(sampleFlights().size()));
        for (qsizetype n = 0; n < flights.size(); ++n) {
            const std::size_t i = sampleFlights().size() - 1 - std::size_t(n);
            const SampleFlight& f = sampleFlights()[i];
            const QVariantMap m = flights[n].toMap();
            QCOMPARE(sorted(m.keys()), sorted(kFlightKeys));
            for (const char* key : {"id", "ticks", "targetsDestroyed", "parentId"})
                QVERIFY2(m.value(key).typeId() == QMetaType::Int, key);
            QCOMPARE(m["id"].toLongLong(), ids[i]);
            QCOMPARE(m["title"].toString(), QString::fromUtf8(f.title));
            QCOMPARE(m["started"].toString(), QString::fromLatin1(f.started));
            QCOMPARE(m["ticks"].toLongLong(), sampleInfo(f).ticks);
            QCOMPARE(m["simulatedSeconds"].toDouble(), f.simulatedSeconds);
            QCOMPARE(m["sampleTime"].toDouble(), f.sampleTime);
            QCOMPARE(m["outcome"].toString(), QString::fromLatin1(f.outcome));
            QCOMPARE(m["targetsDestroyed"].toInt(), f.targets);
            QCOMPARE(m["parentId"].toLongLong(), f.parent >= 0 ? ids[std::size_t(f.parent)] : 0);
        }
    }

    // The table's filter and order leave the property alone.
    void flightsIgnoreTheTable() {
        const QVariantList before = panel->property("flights").toList();
        filter()->setText(QStringLiteral("crash"));
        table()->sortByColumn(FlightTableModel::Targets, Qt::AscendingOrder);
        QCOMPARE(model()->rowCount(), 1);
        QCOMPARE(panel->property("flights").toList(), before);
    }

    void sortByEveryColumn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("expected");  // sample indices, top to bottom
        auto row = [](const char* name, int column, QList<int> ascending) {
            QTest::newRow((QByteArray(name) + " ascending").constData()) << column << int(Qt::AscendingOrder) << ascending;
            std::reverse(ascending.begin(), ascending.end());
            QTest::newRow((QByteArray(name) + " descending").constData()) << column << int(Qt::DescendingOrder) << ascending;
        };
        row("date", FlightTableModel::Date, {0, 2, 1, 4, 3});
        row("title", FlightTableModel::Title, {0, 3, 4, 1, 2});
        row("duration", FlightTableModel::Duration, {3, 1, 0, 4, 2});
        row("step", FlightTableModel::Step, {0, 4, 2, 3, 1});
        row("outcome", FlightTableModel::Outcome, {3, 1, 4, 0, 2});
        row("targets", FlightTableModel::Targets, {1, 3, 0, 2, 4});  // 12 after 7: numbers, not text
    }
    void sortByEveryColumn() {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QList<int>, expected);
        table()->sortByColumn(column, Qt::SortOrder(order));
        QCOMPARE(shownSamples(), expected);
    }

    // Opens newest first; a click on a header sorts by it, the first click
    // the way a pilot looks first, the next the other way.
    void headerClicks() {
        QCOMPARE(shownSamples(), QList<int>({3, 4, 1, 2, 0}));
        QHeaderView* header = table()->horizontalHeader();
        auto click = [&](int column) {
            const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        };
        click(FlightTableModel::Targets);
        QCOMPARE(shownSamples(), QList<int>({4, 2, 0, 3, 1}));
        click(FlightTableModel::Targets);
        QCOMPARE(shownSamples(), QList<int>({1, 3, 0, 2, 4}));
        click(FlightTableModel::Title);
        QCOMPARE(shownSamples(), QList<int>({0, 3, 4, 1, 2}));
        QCOMPARE(header->sortIndicatorSection(), int(FlightTableModel::Title));
    }

    void everyHostileRowHasAnOutcome() { QCOMPARE(sorted(kHostileFilter.keys()), sorted(hostileTextNames())); }

    // Typed into the filter box, each text shows the flights it finds and no
    // other, in the table's order.
    void hostileFilter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");
        for (const HostileText& row : hostileTexts())
            QTest::newRow(row.name) << row.text << kHostileFilter.value(QString::fromLatin1(row.name));
    }
    void hostileFilter() {
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        filter()->setText(text);
        QList<int> shown = shownSamples();
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, expected);
        QCOMPARE(model()->matching(), int(expected.size()));
        // And gone again once the box is cleared.
        filter()->clear();
        QCOMPARE(model()->rowCount(), int(sampleFlights().size()));
    }

    void filterFinds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");  // in the table's order: newest first
        QTest::newRow("an outcome") << "crash" << QList<int>{1};
        QTest::newRow("another case") << "CIRCUIT" << QList<int>{0};
        QTest::newRow("a day") << "2024-11-23" << QList<int>{1};
        QTest::newRow("a month") << "2024-11" << QList<int>{3, 4, 1, 2, 0};
        QTest::newRow("in titles and outcomes") << "e" << QList<int>{3, 4, 1, 2, 0};
        QTest::newRow("nothing") << "zeppelin" << QList<int>{};
    }
    void filterFinds() {
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        // Typed a key at a time, as a pilot does.
        QTest::keyClicks(filter(), text);
        QCOMPARE(shownSamples(), expected);
        const QString status = panel->findChild<QLabel*>(QStringLiteral("logbookStatus"))->text();
        QCOMPARE(status, QStringLiteral("%1 of 5 flights match").arg(expected.size()));
    }

    // The title is kept without the blanks around it; a title of nothing
    // but blanks is refused (a flight keeps a name to be found by), and the
    // pilot is told. In place through the table, and through the slot.
    void rename_data() {
        QTest::addColumn<bool>("throughSlot");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");  // "": refused, the old title stays
        for (bool slot : {false, true}) {
            const QByteArray via = slot ? "slot: " : "table: ";
            QTest::newRow(via + "plain") << slot << "Dawn patrol" << "Dawn patrol";
            QTest::newRow(via + "blanks around") << slot << "  Dawn patrol \t" << "Dawn patrol";
            QTest::newRow(via + "another script") << slot << "Vol du soir \u0663" << "Vol du soir \u0663";
            QTest::newRow(via + "empty") << slot << "" << "";
            QTest::newRow(via + "blanks only") << slot << " \t " << "";
        }
    }
    void rename() {
        QFETCH(bool, throughSlot);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const std::int64_t id = ids[2];
        const QString old = QString::fromUtf8(sampleFlights()[2].title);
        bool done = false;
        if (throughSlot) {
            done = panel->renameFlight(int(id), typed);
            QVERIFY(answers.told.isEmpty());  // a slot asks and tells nothing
        } else {
            const QModelIndex title = model()->index(rowOfSample(2), FlightTableModel::Title);
            QVERIFY(model()->flags(title) & Qt::ItemIsEditable);
            done = model()->setData(title, typed, Qt::EditRole);
            QCOMPARE(answers.told.size(), kept.isEmpty() ? 1 : 0);
        }
        QCOMPARE(done, !kept.isEmpty());
        const QString expected = kept.isEmpty() ? old : kept;
        QCOMPARE(titleInLogbook(id), expected);
        QCOMPARE(model()->index(rowOfSample(2), FlightTableModel::Title).data().toString(), expected);
        QCOMPARE(panel->flights()[2].toMap()["title"].toString(), expected);
    }

    // Rename opens the selected title for editing; what is typed is kept.
    void renameButtonEditsInPlace() {
        selectFlight(ids[1]);
        QTest::mouseClick(button("logbookRename"), Qt::LeftButton);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QVERIFY(table()->isAncestorOf(editor));
        QCOMPARE(editor->text(), QString::fromUtf8(sampleFlights()[1].title));
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Tuned gains"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on its next turn of the event loop.
        QTRY_COMPARE(titleInLogbook(ids[1]), QStringLiteral("Tuned gains"));
        QCOMPARE(model()->index(rowOfSample(1), FlightTableModel::Title).data().toString(), QStringLiteral("Tuned gains"));
    }

    // Closed while a title is being typed, the panel leaves the flight as
    // it was and the logbook whole.
    void closedWhileTyping() {
        selectFlight(ids[1]);
        QTest::mouseClick(button("logbookRename"), Qt::LeftButton);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral(" half typed"));
        panel.reset();
        QCOMPARE(titleInLogbook(ids[1]), QString::fromUtf8(sampleFlights()[1].title));
    }

    void renameUnknownFlight() {
        QVERIFY(!panel->renameFlight(9999, QStringLiteral("Nobody")));
        QCOMPARE(panel->flights().size(), qsizetype(5));
    }

    void deleteThroughSlotAsksNothing() {
        QVERIFY(panel->deleteFlight(int(ids[3])));
        QVERIFY(answers.questions.isEmpty());
        QVERIFY(!writer->info(ids[3]));
        QCOMPARE(shownSamples(), QList<int>({4, 1, 2, 0}));
        QCOMPARE(panel->flights().size(), qsizetype(4));
        QVERIFY(!panel->deleteFlight(int(ids[3])));  // once only
        QVERIFY(!panel->deleteFlight(9999));
        QCOMPARE(panel->flights().size(), qsizetype(4));
    }

    // The button (and the Delete key) asks first, naming the flight.
    void deleteButtonAsks_data() {
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("yes");
        QTest::newRow("button, yes") << false << true;
        QTest::newRow("button, no") << false << false;
        QTest::newRow("key, yes") << true << true;
        QTest::newRow("key, no") << true << false;
    }
    void deleteButtonAsks() {
        QFETCH(bool, key);
        QFETCH(bool, yes);
        answers.confirm = yes;
        selectFlight(ids[4]);
        if (key) {
            table()->setFocus();
            QTest::keyClick(table(), Qt::Key_Delete);
        } else {
            QTest::mouseClick(button("logbookDelete"), Qt::LeftButton);
        }
        QCOMPARE(answers.questions.size(), 1);
        QVERIFY(answers.questions.front().contains(QStringLiteral("\"Evening\"")));
        QCOMPARE(bool(writer->info(ids[4])), !yes);
        QCOMPARE(model()->rowOf(ids[4]) >= 0, !yes);
        QCOMPARE(panel->flights().size(), qsizetype(yes ? 4 : 5));
        QVERIFY(answers.told.isEmpty());
    }

    // The buttons that need a flight wait for one to be selected.
    void buttonsFollowTheSelection() {
        table()->clearSelection();
        for (const char* name : {"logbookReplay", "logbookExport", "logbookRename", "logbookDelete"})
            QVERIFY2(!button(name)->isEnabled(), name);
        QVERIFY(button("logbookImport")->isEnabled());
        selectFlight(ids[0]);
        for (const char* name : {"logbookReplay", "logbookExport", "logbookImport", "logbookRename", "logbookDelete"})
            QVERIFY2(button(name)->isEnabled(), name);
    }

    // The slot hands the id to the window and returns its answer; a flight
    // not in the logbook is not asked for.
    void replaySlot_data() {
        QTest::addColumn<bool>("windowAnswer");
        QTest::newRow("started") << true;
        QTest::newRow("refused") << false;
    }
    void replaySlot() {
        QFETCH(bool, windowAnswer);
        replayAnswer = windowAnswer;
        QCOMPARE(panel->replay(int(ids[2])), windowAnswer);
        QCOMPARE(replayed, QList<std::int64_t>{ids[2]});
        QVERIFY(!panel->replay(9999));
        QCOMPARE(replayed.size(), 1);
    }

    void replayByButtonAndDoubleClick() {
        selectFlight(ids[1]);
        QTest::mouseClick(button("logbookReplay"), Qt::LeftButton);
        const QModelIndex cell = model()->index(rowOfSample(3), FlightTableModel::Duration);
        const QPoint at = table()->visualRect(cell).center();
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(replayed, QList<std::int64_t>({ids[1], ids[3]}));
    }

    // The flight being flown reads "flying" wherever the panel shows it,
    // and only Replay works on it until it ends.
    void liveFlight() {
        panel->setLiveFlight(ids[2]);
        QCOMPARE(model()->index(rowOfSample(2), FlightTableModel::Outcome).data().toString(), QStringLiteral("flying"));
        QCOMPARE(panel->flights()[2].toMap()["outcome"].toString(), QStringLiteral("flying"));
        QCOMPARE(panel->flights()[1].toMap()["outcome"].toString(), QStringLiteral("closed"));
        selectFlight(ids[2]);
        QVERIFY(button("logbookReplay")->isEnabled());
        for (const char* name : {"logbookExport", "logbookRename", "logbookDelete"})
            QVERIFY2(!button(name)->isEnabled(), name);
        QVERIFY(!(model()->flags(model()->index(rowOfSample(2), FlightTableModel::Title)) & Qt::ItemIsEditable));
        QVERIFY(!panel->renameFlight(int(ids[2]), QStringLiteral("Mine")));
        QVERIFY(!panel->deleteFlight(int(ids[2])));
        QVERIFY(writer->info(ids[2]));
        QVERIFY(panel->replay(int(ids[2])));
        // Ended, it is a flight like the others again.
        panel->setLiveFlight(0);
        QCOMPARE(model()->index(rowOfSample(2), FlightTableModel::Outcome).data().toString(), QStringLiteral("reset"));
        QVERIFY(button("logbookDelete")->isEnabled());
        QVERIFY(panel->renameFlight(int(ids[2]), QStringLiteral("Mine")));
    }

    // A flight stored while the panel is shown appears at the refresh; one
    // stored while it is hidden appears when it shows again.
    void refresh() {
        rec::FlightInfo info = sampleInfo(sampleFlights()[0]);
        info.title = QStringLiteral("Just landed");
        info.started = QDateTime::currentDateTime();
        const std::int64_t first = add(info);
        QCOMPARE(model()->rowCount(), 5);
        panel->refresh();
        QCOMPARE(model()->idAt(0), first);
        panel->hide();
        info.title = QStringLiteral("Landed again");
        const std::int64_t second = add(info);
        panel->refresh();
        panel->show();
        QCOMPARE(model()->rowCount(), 7);
        QCOMPARE(panel->flights()[0].toMap()["id"].toLongLong(), second);
    }

    // A thousand flights: the table holds a page of them until it is
    // scrolled, then a page more each time it reaches the end, in order and
    // without a flight twice; a refresh keeps what was fetched.
    void fetchesAPageAtATime() {
        for (int i = 0; i < 995; ++i) {
            rec::FlightInfo info = sampleInfo(sampleFlights()[std::size_t(i % 5)]);
            info.started = QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(60 * i);
            info.title = QStringLiteral("Circuit %1").arg(i);
            QVERIFY(add(info) != 0);
        }
        panel->refresh();
        QCOMPARE(model()->matching(), 1000);
        QCOMPARE(model()->rowCount(), FlightTableModel::kPageSize);
        QVERIFY(model()->canFetchMore({}));
        int pages = 1;
        while (model()->rowCount() < 1000 && pages < 20) {
            const int before = model()->rowCount();
            table()->scrollToBottom();
            QTRY_VERIFY(model()->rowCount() > before);
            QCOMPARE(model()->rowCount(), std::min(1000, before + FlightTableModel::kPageSize));
            ++pages;
        }
        QCOMPARE(pages, 1000 / FlightTableModel::kPageSize);
        QVERIFY(!model()->canFetchMore({}));
        const QList<std::int64_t> shown = shownIds();
        QCOMPARE(QSet<std::int64_t>(shown.cbegin(), shown.cend()).size(), qsizetype(1000));
        for (int row = 1; row < model()->rowCount(); ++row)
            QVERIFY(model()->index(row - 1, FlightTableModel::Date).data().toString() >=
                    model()->index(row, FlightTableModel::Date).data().toString());
        QVERIFY(add(sampleInfo(sampleFlights()[0])) != 0);
        panel->refresh();
        QCOMPARE(model()->rowCount(), 1000);
        QCOMPARE(model()->matching(), 1001);
    }

    // A logbook of a newer Aerovane is shown with its notice, read-only.
    void readOnlyLogbook() {
        const QString newer = dir->filePath(QStringLiteral("newer/logbook.sqlite"));
        makeNewerLogbook(newer);
        openPanel(newer);
        QVERIFY(panel->available());
        QVERIFY(panel->readOnly());
        QVERIFY(!panel->notice().isEmpty());
        QVERIFY(noticeLabel()->isVisible());
        QCOMPARE(model()->rowCount(), 1);
        selectFlight(model()->idAt(0));
        QVERIFY(button("logbookReplay")->isEnabled());
        QVERIFY(button("logbookExport")->isEnabled());
        for (const char* name : {"logbookImport", "logbookRename", "logbookDelete"})
            QVERIFY2(!button(name)->isEnabled(), name);
        const QModelIndex title = model()->index(0, FlightTableModel::Title);
        QVERIFY(!(model()->flags(title) & Qt::ItemIsEditable));
        QVERIFY(!model()->setData(title, QStringLiteral("Mine"), Qt::EditRole));
        QVERIFY(!panel->renameFlight(int(model()->idAt(0)), QStringLiteral("Mine")));
        QVERIFY(!panel->deleteFlight(int(model()->idAt(0))));
        QCOMPARE(panel->flights().size(), qsizetype(1));
        QVERIFY(panel->replay(int(model()->idAt(0))));
    }

    // A logbook that cannot be opened: the reason shown, an empty list and
    // nothing to press.
    void logbookThatCannotOpen() {
        QFile blocker(dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        openPanel(blocker.fileName() + QStringLiteral("/logbook.sqlite"));
        QVERIFY(!panel->available());
        QVERIFY(panel->notice().startsWith(QStringLiteral("The logbook could not be opened: ")));
        QVERIFY(panel->notice().size() > QStringLiteral("The logbook could not be opened: ").size());
        QVERIFY(noticeLabel()->isVisible());
        QCOMPARE(model()->rowCount(), 0);
        QVERIFY(!table()->isEnabled());
        for (const char* name : {"logbookReplay", "logbookExport", "logbookImport", "logbookRename", "logbookDelete"})
            QVERIFY2(!button(name)->isEnabled(), name);
        QVERIFY(panel->flights().isEmpty());
        QVERIFY(!panel->replay(int(ids[0])));
        QVERIFY(replayed.isEmpty());
        QVERIFY(!panel->renameFlight(int(ids[0]), QStringLiteral("Mine")));
        QVERIFY(!panel->deleteFlight(int(ids[0])));
        panel->refresh();
        QCOMPARE(model()->rowCount(), 0);
    }
};

QTEST_MAIN(TestLogbookPanel)
#include "test_logbook_panel.moc"
