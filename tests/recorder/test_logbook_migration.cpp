// Schema versions: an older logbook is brought up to date only after a
// backup that is itself a whole logbook of the old version; a newer one is
// only read; a file that is not a logbook is refused and left as it was.

#include "recorder/logbook.h"
#include "recorder/logbook_migrations.h"
#include "support/logbook_fixture.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using rec::FlightInfo;
using rec::FlightQuery;
using rec::Logbook;

namespace {

// Contains an apostrophe and is passed as a bound value, so the quote never lands inside the SQL
// text; its case-folded form goes in as title_key beside it.
const QString kTitle = QStringLiteral("First release's flight");

// A logbook as the first release wrote it, by its own step, with one flight
// whose tape is in two chunks.
bool makeVersionOne(const QString& path) {
    // Builds the schema only through the real migration step 1, so the file matches what that step
    // alone creates; the rows are added after the COMMIT, outside the schema transaction.
    RawLogbook raw(path);
    QSqlError error;
    if (!raw.opened() || !raw.run(QStringLiteral("PRAGMA journal_mode = WAL")) ||
        !raw.run(QStringLiteral("BEGIN IMMEDIATE")) || !rec::applyMigrationSteps(raw.db(), 0, 1, &error) ||
        !raw.run(QStringLiteral("COMMIT")))
        return false;
    // The chunks go in as index 2 before index 1, yet the test expects "old tape and more", so
    // loading must join chunks by their index, not by row order; id 7 lets the test check that new
    // flights are numbered after it.
    return raw.run(QStringLiteral(
               "INSERT INTO flights (id, title, title_key, started, started_ms, ticks, outcome, program_version)"
               " VALUES (7, ?, ?, '2025-11-02T10:00:00.000', ?, 4200, 'landed', '1.0')"),
               {kTitle, kTitle.toCaseFolded(),
                QDateTime(QDate(2025, 11, 2), QTime(10, 0)).toMSecsSinceEpoch()}) &&
           raw.run(QStringLiteral("INSERT INTO flight_starts VALUES (7, 'old start')")) &&
           raw.run(QStringLiteral("INSERT INTO tape_chunks VALUES (7, 2, ' and more'), (7, 1, 'old tape')"));
}

// A logbook as the release before the lessons wrote it: a flight taken
// over from another, so both links of version 2 are there.
bool makeVersionTwo(const QString& path) {
    // Same pattern as makeVersionOne, with steps 0 to 2 applied.
    RawLogbook raw(path);
    QSqlError error;
    if (!raw.opened() || !raw.run(QStringLiteral("PRAGMA journal_mode = WAL")) ||
        !raw.run(QStringLiteral("BEGIN IMMEDIATE")) || !rec::applyMigrationSteps(raw.db(), 0, 2, &error) ||
        !raw.run(QStringLiteral("COMMIT")))
        return false;
    // Flight 4 names flight 3 in parent_id, a column that only exists from step 2 on, so the
    // migration to version 3 must carry the link across.
    return raw.run(QStringLiteral("INSERT INTO flights (id, title, title_key, ticks, outcome) VALUES (3, 'Before', 'before', 10, 'landed')")) &&
           raw.run(QStringLiteral("INSERT INTO flights (id, title, title_key, ticks, outcome, parent_id)"
                                  " VALUES (4, 'Taken over', 'taken over', 20, 'crashed', 3)"));
}

// Lists only files with "backup" in the name, sorted by name: "logbook.sqlite.v1-backup" is a
// prefix of "logbook.sqlite.v1-backup-20…", so a timestamped backup always sorts after the plain
// one.
QStringList backupsIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList({QStringLiteral("*backup*")}, QDir::Files, QDir::Name);
}

}  // namespace

class TestLogbookMigration : public QObject {
    Q_OBJECT
private slots:
    void versionOneIsBroughtUpToDateAfterABackup() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        QVERIFY(makeVersionOne(path));

        QString error;
        // Opening is what migrates: the version 1 file is backed up and then stepped up to
        // kLogbookVersion before open returns.
        auto logbook = Logbook::open(path, &error);
        QVERIFY2(logbook, qPrintable(error));
        QCOMPARE(logbook->schemaVersion(), rec::kLogbookVersion);
        QVERIFY(!logbook->readOnly());
        const auto flight = logbook->load(7, &error);
        QVERIFY2(flight, qPrintable(error));
        QCOMPARE(flight->info.title, kTitle);
        QCOMPARE(flight->info.ticks, std::int64_t(4200));
        QCOMPARE(flight->info.outcome, rec::outcome::kLanded);
        // The parent link arrives with step 2, and a migrated flight that had none reads back as
        // 0.
        QCOMPARE(flight->info.parentId, std::int64_t(0));
        QCOMPARE(flight->info.started, QDateTime(QDate(2025, 11, 2), QTime(10, 0)));
        QCOMPARE(flight->start, QByteArray("old start"));
        QCOMPARE(flight->tape, QByteArray("old tape and more"));
        // New flights take the new schema and number after the old ones.
        FlightInfo child = everyFactSet();
        child.parentId = 7;
        const std::int64_t childId = logbook->add(rec::FlightData{child, {}, {}}, &error);
        // The fresh id must exceed the 7 inserted by makeVersionOne, so numbering continues after
        // the old rows instead of reusing them.
        QVERIFY(childId > 7);
        QCOMPARE(logbook->info(childId)->parentId, std::int64_t(7));
        // Closes the logbook before RawLogbook opens the same file for direct inspection.
        logbook.reset();

        RawLogbook raw(path);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), rec::kLogbookVersion);
        // Every step is recorded once in applied_steps; the ids come back as strings, hence the
        // QStringList.
        QCOMPARE(raw.column(QStringLiteral("SELECT id FROM applied_steps ORDER BY id")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

        QCOMPARE(backupsIn(dir), QStringList{QStringLiteral("logbook.sqlite.v1-backup")});
        const QString backup = dir.filePath(QStringLiteral("logbook.sqlite.v1-backup"));
        {
            RawLogbook old(backup, 1000, true);
            QVERIFY(old.opened());
            // An "ok" integrity check shows the backup is a consistent database rather than a copy
            // caught halfway through a write.
            QCOMPARE(old.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            QCOMPARE(old.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
            QCOMPARE(old.column(QStringLiteral("SELECT id FROM applied_steps")), QStringList{QStringLiteral("1")});
            QCOMPARE(old.column(QStringLiteral("SELECT title FROM flights")), QStringList{kTitle});
            // The query fails because parent_id is missing, which proves the copy was taken before
            // step 2 ran.
            QVERIFY(!old.run(QStringLiteral("SELECT parent_id FROM flights")));
        }
        // The backup is a logbook the program can take up again.
        const QString restored = dir.filePath(QStringLiteral("restored.sqlite"));
        // Opens a copy so that migrating it touches restored.sqlite, never the backup file itself.
        QVERIFY(QFile::copy(backup, restored));
        auto again = Logbook::open(restored, &error);
        QVERIFY2(again, qPrintable(error));
        QCOMPARE(again->load(7, &error)->tape, QByteArray("old tape and more"));
    }

    // Version 2 gains the table of lesson attempts, and its flights can be
    // linked to lessons at once; a deleted flight takes its attempt along.
    void versionTwoGainsLessonAttempts() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        QVERIFY(makeVersionTwo(path));
        QString error;
        auto logbook = Logbook::open(path, &error);
        QVERIFY2(logbook, qPrintable(error));
        QCOMPARE(logbook->schemaVersion(), 3);
        QCOMPARE(logbook->info(4)->parentId, std::int64_t(3));
        QVERIFY(logbook->attempts(QStringLiteral("first-landing")).isEmpty());
        QVERIFY(logbook->passedLessons().isEmpty());

        // The braces fill LessonAttempt in order: flight id, lesson name, passed, result text and
        // seconds, followed by a last member left empty.
        QVERIFY2(logbook->recordAttempt({3, QStringLiteral("first-landing"), true, QStringLiteral("passed in 80.0 s"), 80, {}}, &error),
                 qPrintable(error));
        QVERIFY(logbook->recordAttempt({4, QStringLiteral("first-landing"), false, QStringLiteral("crashed at 9.0 s"), 9, {}}, &error));
        // Flight 5 was never inserted, so the attempt is refused with the message checked below.
        QVERIFY(!logbook->recordAttempt({5, QStringLiteral("first-landing"), true, QString(), 1, {}}, &error));
        QCOMPARE(error, QStringLiteral("There is no flight 5 in the logbook."));
        const QList<rec::LessonAttempt> attempts = logbook->attempts(QStringLiteral("first-landing"));
        QCOMPARE(attempts.size(), 2);
        // Flight 4's attempt was recorded second, so a newest-first order puts it at index 0.
        QCOMPARE(attempts[0].flightId, std::int64_t(4));  // newest first
        QVERIFY(!attempts[0].passed);
        QCOMPARE(attempts[1].result, QStringLiteral("passed in 80.0 s"));
        QCOMPARE(attempts[1].seconds, 80.0);
        QCOMPARE(logbook->passedLessons(), QStringList{QStringLiteral("first-landing")});

        // The passing attempt belonged to flight 3, so removing that flight leaves one failed
        // attempt and no passed lesson.
        QVERIFY2(logbook->remove(3, &error), qPrintable(error));
        QCOMPARE(logbook->attempts(QStringLiteral("first-landing")).size(), 1);
        QVERIFY(logbook->passedLessons().isEmpty());
        logbook.reset();

        RawLogbook raw(path);
        QCOMPARE(raw.column(QStringLiteral("SELECT name FROM applied_steps WHERE id = 3")),
                 QStringList{QStringLiteral("lesson attempts")});
        QCOMPARE(backupsIn(dir), QStringList{QStringLiteral("logbook.sqlite.v2-backup")});
        RawLogbook old(dir.filePath(QStringLiteral("logbook.sqlite.v2-backup")), 1000, true);
        QVERIFY(old.opened());
        QCOMPARE(old.value(QStringLiteral("PRAGMA user_version")).toInt(), 2);
        // The backup was taken before step 3, so the lesson_attempts table does not exist there.
        QVERIFY(!old.run(QStringLiteral("SELECT * FROM lesson_attempts")));
    }

    // An old backup is never replaced: the next one gets the time in its name.
    void anEarlierBackupIsKept() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        QVERIFY(makeVersionOne(path));
        const QString earlier = dir.filePath(QStringLiteral("logbook.sqlite.v1-backup"));
        // The existing file is not a logbook at all; open must leave it byte for byte as it was
        // and write its own backup under another name.
        QVERIFY(writeFile(earlier, "an earlier backup"));
        QString error;
        QVERIFY2(Logbook::open(path, &error), qPrintable(error));
        QCOMPARE(fileBytes(earlier), QByteArray("an earlier backup"));
        const QStringList backups = backupsIn(dir);
        QCOMPARE(backups.size(), 2);
        // The second backup sorts after the first because it extends that name with a timestamp,
        // whose leading digits are checked here.
        QVERIFY2(backups[1].startsWith(QLatin1String("logbook.sqlite.v1-backup-20")), qPrintable(backups[1]));
    }

    // The panel and the writer open the logbook at the same moment: it is
    // migrated once, with one backup.
    void twoOpeningAtOnceMigrateOnce() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        QVERIFY(makeVersionOne(path));
        QString errors[2];
        bool opened[2] = {false, false};
        // Each thread writes only its own slot of opened and errors, and both are read only after
        // the joins.
        std::thread first([&] { opened[0] = Logbook::open(path, &errors[0]) != nullptr; });
        std::thread second([&] { opened[1] = Logbook::open(path, &errors[1]) != nullptr; });
        first.join();
        second.join();
        QVERIFY2(opened[0], qPrintable(errors[0]));
        QVERIFY2(opened[1], qPrintable(errors[1]));
        // One backup means exactly one opener migrated the file, and the other found it already up
        // to date.
        QCOMPARE(backupsIn(dir).size(), 1);
        RawLogbook raw(path);
        // A second migration would record its steps twice, so the count is exactly
        // kLogbookVersion.
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM applied_steps")).toInt(), rec::kLogbookVersion);
    }

    void aNewerLogbookIsOnlyRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        QString error;
        std::int64_t id = 0;
        {
            auto logbook = Logbook::open(path, &error);
            QVERIFY(logbook);
            id = logbook->add(rec::FlightData{everyFactSet(), "s", "t"}, &error);
            // The flight is left in the flying state, so markInterrupted would find work to do if
            // the logbook could write.
            FlightInfo flying = everyFactSet(QStringLiteral("left flying"));
            flying.outcome = rec::outcome::kFlying;
            QVERIFY(logbook->add(rec::FlightData{flying, {}, {}}, &error));
        }
        {
            RawLogbook raw(path);
            // A version number above any known step makes the next open treat the file as written
            // by a newer program.
            QVERIFY(raw.run(QStringLiteral("PRAGMA user_version = 99")));
        }
        // Snapshot of the whole file, compared at the end to prove that the read-only open changed
        // nothing on disk.
        const QByteArray before = fileBytes(path);
        QVERIFY(!before.isEmpty());

        auto logbook = Logbook::open(path, &error);
        QVERIFY2(logbook, qPrintable(error));
        QVERIFY(logbook->readOnly());
        QCOMPARE(logbook->notice(), QStringLiteral("The logbook was written by a newer Aerovane; it is open read-only."));
        QCOMPARE(logbook->schemaVersion(), 99);
        QCOMPARE(logbook->count(FlightQuery{}), 2);
        QCOMPARE(logbook->load(id, &error)->tape, QByteArray("t"));

        error.clear();
        // Each refused write returns its failure value and reports the notice text as its error.
        QCOMPARE(logbook->add(rec::FlightData{everyFactSet(), {}, {}}, &error), std::int64_t(0));
        QCOMPARE(error, logbook->notice());
        error.clear();
        QVERIFY(!logbook->rename(id, QStringLiteral("new title"), &error));
        QCOMPARE(error, logbook->notice());
        error.clear();
        QVERIFY(!logbook->remove(id, &error));
        QCOMPARE(error, logbook->notice());
        // The flying flight stays untouched, so 0 flights are marked interrupted.
        QCOMPARE(logbook->markInterrupted(), 0);
        logbook.reset();

        QCOMPARE(fileBytes(path), before);
        QVERIFY(backupsIn(dir).isEmpty());
    }

    void notALogbookIsRefusedAndLeftAlone_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QString damaged = QStringLiteral("the logbook file is damaged");
        // The text repeats 100 times, so the file is several kilobytes of readable text with no
        // database header.
        QTest::newRow("text") << QByteArray("These are not the flights you are looking for.\n").repeated(100)
                              << damaged;
        QByteArray noise(8192, 0);
        // A fixed seed makes the same noise on every run, so a failure can be repeated.
        QRandomGenerator random(1234);
        for (char& c : noise) c = char(random.bounded(256));
        QTest::newRow("random bytes") << noise << damaged;

        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.sqlite"));
        {
            QString error;
            auto logbook = Logbook::open(real, &error);
            logbook->add(rec::FlightData{everyFactSet(), "s", "t"}, &error);
        }
        QByteArray scrambled = fileBytes(real);
        // Bytes 0 to 99 are the SQLite file header and stay intact; the rest of the first 4096
        // bytes, where the schema table lies, is overwritten, and the size check covers a file
        // shorter than that.
        for (int i = 100; i < 4096 && i < scrambled.size(); ++i) scrambled[i] = char(0xa5);
        QTest::newRow("a logbook whose table list is scrambled") << scrambled << damaged;
        QByteArray noMagic = fileBytes(real);
        // Altering the first byte breaks the fixed string that opens every SQLite file.
        noMagic[0] = 'X';
        QTest::newRow("a logbook whose header is damaged") << noMagic << damaged;

        const QString other = dir.filePath(QStringLiteral("other.sqlite"));
        {
            // A valid SQLite database without the logbook tables, which must give a different
            // reason than a damaged file.
            RawLogbook raw(other);
            raw.run(QStringLiteral("CREATE TABLE notes (text TEXT)"));
            raw.run(QStringLiteral("INSERT INTO notes VALUES ('shopping list')"));
        }
        QTest::newRow("another program's database") << fileBytes(other)
                                                    << QStringLiteral("the file is not an Aerovane logbook");
    }
    void notALogbookIsRefusedAndLeftAlone() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        QVERIFY(writeFile(path, bytes));
        QString error;
        QVERIFY(!Logbook::open(path, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // The message must name the file in the platform's own separators.
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QCOMPARE(fileBytes(path), bytes);
        // No backup, no copy; a header that says WAL has SQLite make its
        // index file beside it as it looks, but nothing is logged.
        QStringList others = QDir(dir.path()).entryList(QDir::Files);
        // The logbook itself and SQLite's -shm index file may remain; a -wal file is allowed only
        // if empty, and anything else is a stray backup or copy.
        others.removeOne(QStringLiteral("logbook.sqlite"));
        others.removeOne(QStringLiteral("logbook.sqlite-shm"));
        if (others.removeOne(QStringLiteral("logbook.sqlite-wal")))
            QCOMPARE(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
        QCOMPARE(others, QStringList());
    }
};

// Runs the test slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestLogbookMigration)
#include "test_logbook_migration.moc"
