// The logbook as the panel and the import use it: every fact kept exactly,
// the table a page at a time in every order and under any filter, renames,
// deletes and imports, and where the file lives.

#include "recorder/flight_query_sql.h"
#include "recorder/logbook.h"
#include "recorder/logbook_migrations.h"
#include "support/logbook_fixture.h"

#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using rec::FlightColumn;
using rec::FlightData;
using rec::FlightInfo;
using rec::FlightQuery;
using rec::Logbook;

namespace {

// The panel's table: flights chosen so that each filter and sort below has
// one right answer, among them titles that a filter pasted into SQL, or not
// escaped, would get wrong.
struct Row {
    // Each field is copied into a FlightInfo by infoOf; the values are chosen so that every filter
    // and sort case in the tests below has exactly one expected order.
    const char* title;
    const char* started;
    double duration;  // simulated seconds, as the panel shows and sorts them
    double step;
    // This is a reference to one of the rec::outcome constants rather than a copy, so every row
    // with the same outcome shares one string.
    const QString& outcome;
    int targets;
};
const Row kTable[] = {
    {"Morning circuit", "2026-01-05T08:00:00", 300, 0.15, rec::outcome::kLanded, 0},
    {"50% flaps", "2026-01-06T09:00:00", 120, 0.05, rec::outcome::kCrashed, 2},
    {"under_score", "2026-02-01T10:00:00", 600, 0.1, rec::outcome::kLanded, 5},
    {"O'Brien said \"go\"", "2026-03-10T11:00:00", 60, 0.2, rec::outcome::kReset, 1},
    {"'); DROP TABLE flights; --", "2026-03-11T12:00:00", 30, 0.15, rec::outcome::kClosed, 3},
    {"Überflug bei Nacht", "2026-04-01T22:00:00", 900, 0.01, rec::outcome::kInterrupted, 4},
    {"50 flaps", "2026-04-02T07:30:00", 45, 0.3, rec::outcome::kCrashed, 6},
    {"underXscore", "2026-04-03T07:45:00", 1500, 0.02, rec::outcome::kFlying, 7},
};
// This is the number of flights every TableLogbook holds, 8 here; the count checks compare against
// it after each filter, rename or remove.
constexpr int kRows = int(std::size(kTable));

FlightInfo infoOf(const Row& row) {
    FlightInfo info;
    info.title = QString::fromUtf8(row.title);
    info.started = QDateTime::fromString(QString::fromLatin1(row.started), Qt::ISODate);
    info.simulatedSeconds = row.duration;
    // Wall time is set to twice the simulated time so the two always differ, and sorting by
    // Duration can only pass if it uses the simulated seconds.
    info.wallSeconds = 2 * row.duration;
    info.sampleTime = row.step;
    info.outcome = row.outcome;
    info.targetsDestroyed = row.targets;
    return info;
}

// This keeps only the titles, in the order the logbook returned them, so a page can be compared
// with titlesOf in one QCOMPARE.
QStringList titles(const QList<FlightInfo>& flights) {
    QStringList list;
    for (const FlightInfo& f : flights) list << f.title;
    return list;
}

// Titles of table rows by their 1-based numbers.
QStringList titlesOf(const QList<int>& numbers) {
    QStringList list;
    // The data tables count rows from 1, so row n is kTable[n - 1]; for example {3, 1} becomes
    // "under_score" followed by "Morning circuit".
    for (const int n : numbers) list << QString::fromUtf8(kTable[n - 1].title);
    return list;
}

// This is a fresh logbook in a temporary folder, filled with kTable and removed together with the
// folder when it goes out of scope.
struct TableLogbook {
    QTemporaryDir dir;
    std::unique_ptr<Logbook> logbook;
    TableLogbook() {
        QString error;
        logbook = Logbook::open(dir.filePath(QStringLiteral("logbook.sqlite")), &error);
        // If the logbook cannot be opened, this leaves it null with no flights; every test that
        // uses it checks the pointer with QVERIFY first.
        if (!logbook) return;
        // Rows are added in table order, so their ids rise with the row number, and the Step sort
        // relies on that for its tie-break. Errors from add are not checked here.
        for (const Row& row : kTable) logbook->add(FlightData{infoOf(row), "s", "t"}, &error);
    }
};

}  // namespace

class TestLogbook : public QObject {
    Q_OBJECT
private slots:
    void everyFactAndBothBlobsComeBack_data() {
        QTest::addColumn<QDateTime>("started");
        QTest::addColumn<QByteArray>("tape");
        // The length of 9 is given explicitly because the bytes contain a NUL; repeated 5000
        // times, this makes a 45000-byte tape that also holds 0xff and 0x7f.
        const QByteArray binary = QByteArray("\0\x01\xff\x7f tape", 9).repeated(5000);
        QTest::newRow("summer, milliseconds") << QDateTime(QDate(2026, 7, 14), QTime(18, 5, 42, 317)) << binary;
        QTest::newRow("winter") << QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0, 1)) << binary;
        QTest::newRow("given in UTC") << QDateTime(QDate(2026, 3, 3), QTime(3, 3), Qt::UTC) << binary;
        // An invalid QDateTime and a zero-length tape check that "nothing" comes back as nothing,
        // not as some default time or a null-versus-empty mismatch.
        QTest::newRow("no start time, empty tape") << QDateTime() << QByteArray();
    }
    void everyFactAndBothBlobsComeBack() {
        QFETCH(QDateTime, started);
        QFETCH(QByteArray, tape);
        QTemporaryDir dir;
        QString error;
        auto logbook = Logbook::open(dir.filePath(QStringLiteral("logbook.sqlite")), &error);
        QVERIFY2(logbook, qPrintable(error));
        // A new file must open at the current schema version, writable and with no notice for the
        // user.
        QCOMPARE(logbook->schemaVersion(), rec::kLogbookVersion);
        QVERIFY(!logbook->readOnly());
        QCOMPARE(logbook->notice(), QString());

        // The start blob also has an embedded NUL, so a store that treats it as C text would cut
        // it short after "start".
        FlightData flight{everyFactSet(), QByteArray("start\0state", 11), tape};
        flight.info.started = started;
        const std::int64_t id = logbook->add(flight, &error);
        QVERIFY2(id > 0, qPrintable(error));

        const auto loaded = logbook->load(id, &error);
        QVERIFY2(loaded, qPrintable(error));
        QCOMPARE(loaded->info.id, id);
        compareFacts(loaded->info, flight.info);
        // compareFacts is a helper, and a failed QCOMPARE inside it returns only from the helper;
        // this check stops the test at the first mismatch instead of piling up more failures.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(loaded->start, flight.start);
        QCOMPARE(loaded->tape, flight.tape);
        // The same facts through the panel's ways in, from a new connection.
        logbook.reset();
        logbook = Logbook::open(dir.filePath(QStringLiteral("logbook.sqlite")), &error);
        QVERIFY(logbook);
        compareFacts(*logbook->info(id), flight.info);
        if (QTest::currentTestFailed()) return;
        // An empty FlightQuery must list the single flight with the same facts that load and info
        // return.
        const QList<FlightInfo> page = logbook->page(FlightQuery{}, 0, 10);
        QCOMPARE(page.size(), 1);
        compareFacts(page[0], flight.info);
    }

    void startedIsStoredAsLocalTextThatSorts() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        QString error;
        auto logbook = Logbook::open(path, &error);
        FlightInfo info = everyFactSet();
        info.started = QDateTime(QDate(2026, 7, 14), QTime(18, 5, 42, 317));
        const std::int64_t id = logbook->add(FlightData{info, {}, {}}, &error);
        RawLogbook raw(path);
        // RawLogbook bypasses Logbook and reads the column itself. The time is stored as local ISO
        // text with milliseconds and no zone suffix, so comparing the text also sorts by time.
        QCOMPARE(raw.value(QStringLiteral("SELECT started FROM flights WHERE id = ?"), {qint64(id)}).toString(),
                 QStringLiteral("2026-07-14T18:05:42.317"));
    }

    void filter_data() {
        QTest::addColumn<QString>("filter");
        // The expected rows are listed newest first because filter() asks for Started, descending.
        QTest::addColumn<QList<int>>("rows");  // newest first, the default order
        QTest::newRow("none") << QString() << QList<int>{8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("blanks only") << QStringLiteral("   ") << QList<int>{8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("title, other case") << QStringLiteral("MORNING") << QList<int>{1};
        QTest::newRow("non-ASCII, other case") << QStringLiteral("üBERFLUG") << QList<int>{6};
        QTest::newRow("outcome") << QStringLiteral("landed") << QList<int>{3, 1};
        QTest::newRow("outcome, blanks around") << QStringLiteral("  Crashed ") << QList<int>{7, 2};
        QTest::newRow("date") << QStringLiteral("2026-03") << QList<int>{5, 4};
        // This matches the started text "2026-04-02T07:30:00" only because the filter ignores
        // case, so the lowercase t matches the T.
        QTest::newRow("date and time") << QStringLiteral("04-02t07") << QList<int>{7};
        QTest::newRow("percent is a percent") << QStringLiteral("50%") << QList<int>{2};
        // Only row 2 contains a percent sign; if the percent sign were a LIKE wildcard, every row
        // would match.
        QTest::newRow("percent alone") << QStringLiteral("%") << QList<int>{2};
        QTest::newRow("underscore is an underscore") << QStringLiteral("under_score") << QList<int>{3};
        // Only row 3 contains an underscore; as a wildcard it would match every row.
        QTest::newRow("underscore alone") << QStringLiteral("_") << QList<int>{3};
        QTest::newRow("backslash") << QStringLiteral("\\") << QList<int>{};
        // No title contains a backslash, so any result here would show that the backslash was read
        // as an escape and not as itself.
        QTest::newRow("escaped percent") << QStringLiteral("\\%") << QList<int>{};
        // An apostrophe appears only in rows 4 and 5, and the search must not end the SQL string
        // when it meets one.
        QTest::newRow("single quote") << QStringLiteral("'") << QList<int>{5, 4};
        QTest::newRow("double quote") << QStringLiteral("\"go\"") << QList<int>{4};
        QTest::newRow("hostile title") << QStringLiteral("'); DROP TABLE flights; --") << QList<int>{5};
        // This would return every row if the text were pasted into the SQL; as a literal search it
        // matches nothing.
        QTest::newRow("hostile filter") << QStringLiteral("x' OR 1=1 --") << QList<int>{};
        QTest::newRow("nothing matches") << QStringLiteral("zeppelin") << QList<int>{};
    }
    void filter() {
        QFETCH(QString, filter);
        QFETCH(QList<int>, rows);
        TableLogbook t;
        QVERIFY(t.logbook);
        const FlightQuery query{filter, FlightColumn::Started, true};
        QCOMPARE(titles(t.logbook->page(query, 0, 100)), titlesOf(rows));
        QCOMPARE(t.logbook->count(query), int(rows.size()));
        // Whatever was asked, every flight and the table are still there.
        QCOMPARE(t.logbook->count(FlightQuery{}), kRows);
    }

    void sort_data() {
        QTest::addColumn<FlightColumn>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("started, oldest first") << FlightColumn::Started << false << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        // The quote character sorts before the digits, "50 " sorts before "50%", and "under_score"
        // comes before "underXscore" only because X is compared as x, so the title sort ignores
        // case.
        QTest::newRow("title") << FlightColumn::Title << false << QList<int>{5, 7, 2, 1, 4, 3, 8, 6};
        QTest::newRow("title, descending") << FlightColumn::Title << true << QList<int>{6, 8, 3, 4, 1, 2, 7, 5};
        QTest::newRow("duration") << FlightColumn::Duration << false << QList<int>{5, 7, 4, 2, 1, 3, 6, 8};
        // Ties (rows 1 and 5 share a step) fall to the id, in the same direction.
        QTest::newRow("step") << FlightColumn::Step << false << QList<int>{6, 8, 2, 3, 1, 5, 4, 7};
        // Reversed, the tie between rows 1 and 5 at 0.15 puts row 5 first, because the id
        // tie-break follows the direction of the sort.
        QTest::newRow("step, descending") << FlightColumn::Step << true << QList<int>{7, 4, 5, 1, 3, 2, 8, 6};
        QTest::newRow("outcome") << FlightColumn::Outcome << false << QList<int>{5, 2, 7, 8, 6, 1, 3, 4};
        // Targets 7, 6, 5, 4, 3, 2, 1, 0 belong to rows 8, 7, 3, 6, 5, 2, 4, 1.
        QTest::newRow("targets, descending") << FlightColumn::Targets << true << QList<int>{8, 7, 3, 6, 5, 2, 4, 1};
    }
    void sort() {
        QFETCH(FlightColumn, column);
        QFETCH(bool, descending);
        QFETCH(QList<int>, rows);
        TableLogbook t;
        QVERIFY(t.logbook);
        // The filter is empty here, so every row is listed and only the order is tested.
        QCOMPARE(titles(t.logbook->page(FlightQuery{QString(), column, descending}, 0, 100)), titlesOf(rows));
    }

    // Pages laid end to end are the whole table, with no row twice.
    void pagesTileTheTable() {
        TableLogbook t;
        QVERIFY(t.logbook);
        const FlightQuery query{QString(), FlightColumn::Step, false};
        const QStringList whole = titles(t.logbook->page(query, 0, 100));
        QCOMPARE(whole.size(), kRows);
        QStringList tiled;
        // Offsets 0, 3 and 6 give pages of 3, 3 and 2 rows. Joined together, they must equal the
        // single large page, which needs a total order that ties cannot break.
        for (int offset = 0; offset < kRows; offset += 3) tiled += titles(t.logbook->page(query, offset, 3));
        QCOMPARE(tiled, whole);
        // Asking for rows past the end, or for a page size of zero, gives an empty page rather
        // than an error.
        QVERIFY(t.logbook->page(query, kRows, 3).isEmpty());
        QVERIFY(t.logbook->page(query, 0, 0).isEmpty());
        // A negative offset is treated as 0, so the first two rows come back.
        QCOMPARE(titles(t.logbook->page(query, -5, 2)), whole.mid(0, 2));
        const FlightQuery filtered{QStringLiteral("flaps"), FlightColumn::Title, false};
        // "flaps" matches rows 7 and 2 in title order, and offset 1 skips "50 flaps".
        QCOMPARE(titles(t.logbook->page(filtered, 1, 5)), titlesOf({2}));
    }

    // The sort column is one of a fixed few, each with its index: a page of
    // ten thousand flights never sorts them all first.
    void everySortUsesAnIndex_data() {
        QTest::addColumn<FlightColumn>("column");
        QTest::addColumn<bool>("descending");
        for (const auto& [name, column] : {std::pair{"started", FlightColumn::Started},
                                           {"title", FlightColumn::Title},
                                           {"duration", FlightColumn::Duration},
                                           {"step", FlightColumn::Step},
                                           {"outcome", FlightColumn::Outcome},
                                           {"targets", FlightColumn::Targets}}) {
            QTest::addRow("%s ascending", name) << column << false;
            QTest::addRow("%s descending", name) << column << true;
        }
    }
    void everySortUsesAnIndex() {
        QFETCH(FlightColumn, column);
        QFETCH(bool, descending);
        TableLogbook t;
        QVERIFY(t.logbook);
        RawLogbook raw(t.dir.filePath(QStringLiteral("logbook.sqlite")));
        QSqlQuery plan(raw.db());
        QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") +
                             rec::pageStatement(FlightQuery{QString(), column, descending})));
        // These are values for the two placeholders of pageStatement; the plan needs them bound
        // before it can run.
        plan.addBindValue(50);
        plan.addBindValue(0);
        QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
        QStringList steps;
        while (plan.next()) steps << plan.value(3).toString();
        // A TEMP B-TREE step means SQLite would sort the rows itself, so this check fails for any
        // column whose index does not cover the ORDER BY clause.
        QVERIFY2(!steps.join('\n').contains(QLatin1String("TEMP B-TREE")), qPrintable(steps.join('\n')));
        QVERIFY2(steps.join('\n').contains(QLatin1String("USING INDEX")), qPrintable(steps.join('\n')));
    }

    void rename() {
        TableLogbook t;
        QVERIFY(t.logbook);
        // This is the id of row 1, found through a filter so the test does not depend on ids
        // starting at any particular number.
        const std::int64_t id = t.logbook->page(FlightQuery{QStringLiteral("morning")}, 0, 1).at(0).id;
        QString error;
        // The new name combines row 5's quoted SQL title with a non-ASCII word, testing the rename
        // path with both.
        const QString hostile = QString::fromUtf8(kTable[4].title) + QStringLiteral(" Ärger");
        QVERIFY2(t.logbook->rename(id, hostile, &error), qPrintable(error));
        QCOMPARE(t.logbook->info(id)->title, hostile);
        QCOMPARE(t.logbook->count(FlightQuery{QStringLiteral("morning")}), 0);
        // The filter and the sort follow the new title, case and all.
        QCOMPARE(t.logbook->count(FlightQuery{QStringLiteral("ärger")}), 1);
        // A rename changes only the title; the tape stored when the flight was added, "t", is
        // unchanged.
        QCOMPARE(t.logbook->load(id, &error)->tape, QByteArray("t"));
        QCOMPARE(t.logbook->count(FlightQuery{}), kRows);

        QVERIFY(!t.logbook->rename(9999, QStringLiteral("nobody"), &error));
        // A rename of an id that does not exist must fail, and the error text must name that id.
        QVERIFY2(error.contains(QLatin1String("9999")), qPrintable(error));
    }

    void removeTakesTheFlightAndItsTapeOnly() {
        TableLogbook t;
        QVERIFY(t.logbook);
        QString error;
        const FlightInfo parent = t.logbook->page(FlightQuery{QStringLiteral("morning")}, 0, 1).at(0);
        FlightInfo child = everyFactSet(QStringLiteral("taken over"));
        child.parentId = parent.id;
        const std::int64_t childId = t.logbook->add(FlightData{child, "cs", "ct"}, &error);
        QCOMPARE(t.logbook->info(childId)->parentId, parent.id);

        QVERIFY2(t.logbook->remove(parent.id, &error), qPrintable(error));
        QVERIFY(!t.logbook->info(parent.id));
        QVERIFY(!t.logbook->load(parent.id, &error));
        QVERIFY2(error.contains(QString::number(parent.id)), qPrintable(error));
        // There were 8 rows; the child makes 9 and removing the parent leaves 8 again.
        QCOMPARE(t.logbook->count(FlightQuery{}), kRows);  // less one, plus the child
        RawLogbook raw(t.dir.filePath(QStringLiteral("logbook.sqlite")));
        const QVariantList id{qint64(parent.id)};
        // The parent's tape chunks and start rows must go with it, checked with raw SQL because
        // Logbook cannot show orphan rows.
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM tape_chunks WHERE flight_id = ?"), id).toInt(), 0);
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM flight_starts WHERE flight_id = ?"), id).toInt(), 0);
        // The child keeps its flight but not a link to nothing.
        const auto kept = t.logbook->load(childId, &error);
        QVERIFY(kept);
        QCOMPARE(kept->info.parentId, std::int64_t(0));
        QCOMPARE(kept->tape, QByteArray("ct"));
        // The foreign key check must report nothing, so no row still points at the removed flight.
        QCOMPARE(raw.value(QStringLiteral("PRAGMA foreign_key_check")), QVariant());

        // A second remove of the same id must fail and must not touch the count.
        QVERIFY(!t.logbook->remove(parent.id, &error));
        QCOMPARE(t.logbook->count(FlightQuery{}), kRows);
    }

    void addKeepsAParentOnlyIfItIsHere_data() {
        QTest::addColumn<bool>("parentHere");
        QTest::addColumn<std::int64_t>("parentId");
        QTest::newRow("in this logbook") << true << std::int64_t(0);
        QTest::newRow("from another logbook") << false << std::int64_t(9999);
        QTest::newRow("none") << false << std::int64_t(0);
    }
    void addKeepsAParentOnlyIfItIsHere() {
        QFETCH(bool, parentHere);
        QFETCH(std::int64_t, parentId);
        TableLogbook t;
        QVERIFY(t.logbook);
        // A real id is taken from the table, the third row in the default order.
        if (parentHere) parentId = t.logbook->page(FlightQuery{}, 2, 1).at(0).id;
        FlightData imported{everyFactSet(), "start", "tape"};
        // The imported flight keeps its id from the other logbook here; add must give it a new
        // one, and a parent id the other logbook used must not attach it to an unrelated flight in
        // this one.
        imported.info.id = 4242;  // its number in the logbook it came from
        imported.info.parentId = parentId;
        QString error;
        const std::int64_t id = t.logbook->add(imported, &error);
        QVERIFY2(id > 0, qPrintable(error));
        QVERIFY(id != 4242);
        // A parent that is not in this logbook, or was never set, is stored as 0.
        QCOMPARE(t.logbook->info(id)->parentId, parentHere ? parentId : std::int64_t(0));
    }

    // Numbers are never given twice, even after the newest flight is deleted.
    void idsAreNotReused() {
        TableLogbook t;
        QVERIFY(t.logbook);
        QString error;
        const std::int64_t last = t.logbook->add(FlightData{everyFactSet(), {}, {}}, &error);
        QVERIFY(t.logbook->remove(last, &error));
        // A new id must be larger than the deleted one, so an old reference to that number cannot
        // come to name a different flight.
        QVERIFY(t.logbook->add(FlightData{everyFactSet(), {}, {}}, &error) > last);
    }

    // With the names the program sets, and with others, the logbook lives
    // in the same "aerovane" data folder.
    void defaultPath_data() {
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QString>("application");
        QTest::newRow("application aerovane") << QString() << QStringLiteral("aerovane");
        QTest::newRow("the program's own name") << QString() << QStringLiteral("Aerovane");
        QTest::newRow("organization and application") << QStringLiteral("aerovane") << QStringLiteral("aerovane");
    }
    void defaultPath() {
        QFETCH(QString, organization);
        QFETCH(QString, application);
        QTemporaryDir data;
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        const QString oldOrganization = QCoreApplication::organizationName();
        const QString oldApplication = QCoreApplication::applicationName();
        // The guard restores the environment and the application names even when a QCOMPARE
        // returns early, so later tests do not inherit this folder.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_DATA_HOME", oldData);
            QCoreApplication::setOrganizationName(oldOrganization);
            QCoreApplication::setApplicationName(oldApplication);
        });
        // QStandardPaths takes the data folder from XDG_DATA_HOME on Linux, so the expected path
        // can be built from the temporary folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);

        const QString path = rec::defaultLogbookPath();
        // With each of these organization and application names, the folder is always the
        // lowercase "aerovane" directly under the data folder.
        QCOMPARE(path, data.path() + QStringLiteral("/aerovane/logbook.sqlite"));
        // Opening makes the folder and the file.
        QString error;
        // The folder does not exist yet, so this checks that open creates it along with the file.
        QVERIFY2(Logbook::open(path, &error), qPrintable(error));
        QVERIFY(QFile::exists(path));
    }
};

// The tests only open logbooks and never show a window, so no GUI application object is needed.
QTEST_GUILESS_MAIN(TestLogbook)
#include "test_logbook.moc"
