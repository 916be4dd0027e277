// The writer thread: pieces kept in order and on disk within a second, the
// pilot's renames and deletes respected while a flight is flown, flights
// left flying by a program that has gone, and every way the logbook can be
// unwritable told once, without harm to what it already holds.

#include "recorder/logbook.h"
#include "recorder/logbook_writer.h"
#include "recorder/process_owner.h"
#include "support/logbook_fixture.h"
#include "recorder/synthetic_flight.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using rec::FlightInfo;
using rec::FlightQuery;
using rec::Logbook;
using rec::LogbookWriter;

namespace {

// What a writer told, and on which thread.
struct Told {
    // The callbacks run on the writer's own thread, as the checks on `thread` show, so each one
    // takes this lock before it writes a field.
    std::mutex mutex;
    // Each entry is a (key, id) pair in the order the writer reported it. The key is the caller's
    // handle for a flight; the id is what `Logbook::load`, `info`, `rename` and `remove` take.
    QList<std::pair<int, std::int64_t>> stored;
    QStringList reasons;
    // Holds the thread of whichever callback ran last. If neither ran, it stays a default id,
    // which also differs from the test thread's.
    std::thread::id thread;

    // The lambdas capture `this`, so a Told must outlive the writer it listens to. Every test
    // declares it before the writer for that reason.
    void listen(LogbookWriter& writer) {
        writer.onFlightStored([this](int key, std::int64_t id) {
            const std::lock_guard lock(mutex);
            stored.append({key, id});
            thread = std::this_thread::get_id();
        });
        writer.onUnavailable([this](const QString& reason) {
            const std::lock_guard lock(mutex);
            reasons << reason;
            thread = std::this_thread::get_id();
        });
    }
};

// Records flight `flight` of `tag` whole: began, `pieces` pieces, ended.
void recordWhole(LogbookWriter& writer, int key, const QString& tag, int flight, int pieces) {
    // The pieces are numbered 0 to pieces-1, and each comes with facts claiming i+1 pieces. The
    // end brings no piece of its own, so with pieces = 3 the tape is `synthetic::tape(tag, flight,
    // 3)`.
    writer.flightBegan(key, synthetic::info(tag, flight, 0), synthetic::start(tag, flight));
    for (int i = 0; i < pieces; ++i)
        writer.flightGrew(key, synthetic::info(tag, flight, i + 1), synthetic::piece(tag, flight, i));
    FlightInfo last = synthetic::info(tag, flight, pieces);
    last.outcome = rec::outcome::kLanded;
    writer.flightEnded(key, last, QByteArray());
}

// Each row of `unavailable_data` names one of these. `unavailable` branches on it to spoil the
// logbook before the writer starts.
enum class Unwritable { Damaged, Newer, NotALogbook, ReadOnlyFolder, ReadOnlyFolderWithLogbook, ReadOnlyFile, Locked };

}  // namespace

class TestLogbookWriter : public QObject {
    Q_OBJECT
private slots:
    // Two flights at once (a replay taken over beside the one flown), their
    // pieces interleaved: each tape is its own pieces, in order.
    void piecesArriveInOrder() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        Told told;
        {
            LogbookWriter writer(path);
            told.listen(writer);
            const QString tag = QStringLiteral("w");
            // Keys 3 and 4 are the caller's choice. The writer hands them back in `stored` beside
            // the ids it gave the flights.
            writer.flightBegan(3, synthetic::info(tag, 0, 0), synthetic::start(tag, 0));
            writer.flightBegan(4, synthetic::info(tag, 1, 0), synthetic::start(tag, 1));
            for (int i = 0; i < 30; ++i) {
                writer.flightGrew(3, synthetic::info(tag, 0, i + 1), synthetic::piece(tag, 0, i));
                // For i from 0 to 29, ten pieces are empty and twenty are real. The facts still
                // count i+1 pieces, so the ticks reach 30 pieces' worth even though the tape has
                // fewer.
                if (i % 3 != 0)  // flight 1 grows less often, with empty pieces between
                    writer.flightGrew(4, synthetic::info(tag, 1, i + 1), synthetic::piece(tag, 1, i));
                else
                    writer.flightGrew(4, synthetic::info(tag, 1, i + 1), QByteArray());
            }
            // Flight 3 ends with a last piece 30 of its own, so its tape runs from piece 0 to
            // piece 30, 31 pieces. Flight 4 never ends and should stay flying.
            FlightInfo ended = synthetic::info(tag, 0, 30);
            ended.outcome = rec::outcome::kCrashed;
            ended.targetsDestroyed = 3;
            writer.flightEnded(3, ended, synthetic::piece(tag, 0, 30));
        }  // the destructor writes out what is queued
        QCOMPARE(told.reasons, QStringList());
        QCOMPARE(told.stored.size(), 2);
        // Flights are stored in the order `flightBegan` was called, not by key value or by which
        // one ended.
        QCOMPARE(told.stored[0].first, 3);
        QCOMPARE(told.stored[1].first, 4);
        QVERIFY(told.thread != std::this_thread::get_id());

        QString error;
        auto logbook = Logbook::open(path, &error);
        QVERIFY2(logbook, qPrintable(error));
        const auto first = logbook->load(told.stored[0].second, &error);
        QVERIFY2(first, qPrintable(error));
        QCOMPARE(first->start, synthetic::start(QStringLiteral("w"), 0));
        QCOMPARE(first->tape, synthetic::tape(QStringLiteral("w"), 0, 31));
        QCOMPARE(first->info.title, QStringLiteral("w flight 0"));
        QCOMPARE(first->info.outcome, rec::outcome::kCrashed);
        QCOMPARE(first->info.targetsDestroyed, 3);
        // Ticks come from the last facts given, which claim 30 pieces, not from the 31 pieces
        // written.
        QCOMPARE(first->info.ticks, std::int64_t(30 * synthetic::kTicksPerPiece));

        // An empty piece adds nothing to a tape, so the expected tape is only the real pieces,
        // joined in order.
        QByteArray expected;
        for (int i = 0; i < 30; ++i)
            if (i % 3 != 0) expected += synthetic::piece(QStringLiteral("w"), 1, i);
        const auto second = logbook->load(told.stored[1].second, &error);
        QCOMPARE(second->tape, expected);
        QCOMPARE(second->info.outcome, rec::outcome::kFlying);
        QCOMPARE(second->info.ticks, std::int64_t(30 * synthetic::kTicksPerPiece));
        // `QCOMPARE_EXACT` drops the fuzzy float compare: the highest altitude of the last facts
        // must come through bit for bit.
        QCOMPARE_EXACT(second->info.highestAltitude, synthetic::info(QStringLiteral("w"), 1, 30).highestAltitude);
    }

    // Each piece is committed as it comes, not when the writer is flushed
    // or stops: another connection sees it within a second.
    void eachPieceIsOnDiskWithinASecond() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        LogbookWriter writer(path);
        const QString tag = QStringLiteral("d");
        writer.flightBegan(1, synthetic::info(tag, 0, 0), synthetic::start(tag, 0));
        // This flush ensures the flight's row exists before the raw connection opens and before
        // the loop starts counting chunks.
        writer.flush();
        RawLogbook raw(path);
        for (int i = 0; i < 5; ++i) {
            writer.flightGrew(1, synthetic::info(tag, 0, i + 1), synthetic::piece(tag, 0, i));
            // There is no flush inside the loop, so this passes only if the writer commits each
            // piece by itself. The macro polls for up to 1000 ms until the count is i+1.
            QTRY_COMPARE_WITH_TIMEOUT(raw.value(QStringLiteral("SELECT count(*) FROM tape_chunks")).toInt(), i + 1, 1000);
            // The flight's ticks are updated along with the chunk. After piece i they are i+1
            // pieces' worth.
            QCOMPARE(raw.value(QStringLiteral("SELECT ticks FROM flights")).toLongLong(),
                     qint64(i + 1) * synthetic::kTicksPerPiece);
        }
    }

    // Once the flight is in the logbook its title is the pilot's: the
    // writer's later facts do not put the old one back.
    void aRenameWhileFlownStays() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        Told told;
        LogbookWriter writer(path);
        told.listen(writer);
        const QString tag = QStringLiteral("r");
        writer.flightBegan(1, synthetic::info(tag, 0, 0), synthetic::start(tag, 0));
        writer.flush();
        QString error;
        auto logbook = Logbook::open(path, &error);
        // The id is there only because the flush returned after the writer had reported the stored
        // flight.
        const std::int64_t id = told.stored.at(0).second;
        // The rename goes through a second connection, between the writer's own writes to the same
        // row.
        QVERIFY(logbook->rename(id, QStringLiteral("Named in flight"), &error));
        writer.flightGrew(1, synthetic::info(tag, 0, 1), synthetic::piece(tag, 0, 0));
        // These facts still carry the synthetic title. The check below shows the writer does not
        // write it back, while the ticks show the rest of the facts were written.
        writer.flightEnded(1, synthetic::info(tag, 0, 1), QByteArray());
        writer.flush();
        QCOMPARE(logbook->info(id)->title, QStringLiteral("Named in flight"));
        QCOMPARE(logbook->info(id)->ticks, std::int64_t(synthetic::kTicksPerPiece));
    }

    // A flight deleted from the panel while flown is let go; it is not a
    // fault of the logbook, and the next flight is kept as usual.
    void aFlightDeletedWhileFlownIsLetGo() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        Told told;
        LogbookWriter writer(path);
        told.listen(writer);
        const QString tag = QStringLiteral("x");
        writer.flightBegan(1, synthetic::info(tag, 0, 0), synthetic::start(tag, 0));
        writer.flush();
        QString error;
        auto logbook = Logbook::open(path, &error);
        // The row is removed while the writer still holds key 1 open. Its later growth and end
        // must go nowhere.
        QVERIFY(logbook->remove(told.stored.at(0).second, &error));
        writer.flightGrew(1, synthetic::info(tag, 0, 1), synthetic::piece(tag, 0, 0));
        // The final piece 1 given here is dropped along with the removed flight.
        writer.flightEnded(1, synthetic::info(tag, 0, 1), synthetic::piece(tag, 0, 1));
        recordWhole(writer, 2, tag, 1, 3);
        writer.flush();
        // Losing a removed flight must not be told as a fault of the logbook.
        QCOMPARE(told.reasons, QStringList());
        QCOMPARE(logbook->count(FlightQuery{}), 1);
        // Index 1 is flight key 2. The removed flight's entry stays at index 0.
        QCOMPARE(logbook->load(told.stored.at(1).second, &error)->tape, synthetic::tape(tag, 1, 3));
        RawLogbook raw(path);
        // Only flight 2's three pieces remain. None of the removed flight's pieces, including its
        // late ones, were kept.
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM tape_chunks")).toInt(), 3);
    }

    // Each row pairs a way of spoiling the logbook with the one reason the writer must give for
    // it.
    void unavailable_data() {
        QTest::addColumn<Unwritable>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("damaged file") << Unwritable::Damaged << QStringLiteral("the logbook file is damaged");
        QTest::newRow("newer logbook") << Unwritable::Newer << QStringLiteral("the logbook was written by a newer Aerovane");
        QTest::newRow("another program's database") << Unwritable::NotALogbook
                                                    << QStringLiteral("the file is not an Aerovane logbook");
        QTest::newRow("read-only folder") << Unwritable::ReadOnlyFolder << QStringLiteral("the folder is read-only");
        QTest::newRow("read-only folder with a logbook")
            << Unwritable::ReadOnlyFolderWithLogbook << QStringLiteral("the folder is read-only");
        QTest::newRow("read-only file") << Unwritable::ReadOnlyFile << QStringLiteral("the logbook file is read-only");
        QTest::newRow("locked past the busy timeout")
            << Unwritable::Locked << QStringLiteral("the logbook is locked by another program");
    }
    void unavailable() {
        QFETCH(Unwritable, kind);
        QFETCH(QString, reason);
        const bool readOnlyFolder = kind == Unwritable::ReadOnlyFolder || kind == Unwritable::ReadOnlyFolderWithLogbook;
        // Root ignores permission bits, so in these three cases the writer would succeed and the
        // test would mean nothing.
        if ((readOnlyFolder || kind == Unwritable::ReadOnlyFile) && ::geteuid() == 0)
            QSKIP("root writes where permissions forbid it: run the tests as a user to see this case");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/logbook.sqlite");
        QString error;
        // `kept` stays 0 for Damaged and ReadOnlyFolder, which start without a good logbook. A 0
        // makes the test end before the survival checks.
        std::int64_t kept = 0;
        // Every other kind first creates a sound logbook holding one flight, so the test can show
        // afterwards that it was left unharmed.
        if (kind != Unwritable::Damaged && kind != Unwritable::ReadOnlyFolder) {
            auto logbook = Logbook::open(path, &error);
            QVERIFY(logbook);
            kept = logbook->add(rec::FlightData{everyFactSet(), "kept start", "kept tape"}, &error);
        }
        // The repeated text gives a file of 50 copies that is not an SQLite database.
        if (kind == Unwritable::Damaged) QVERIFY(writeFile(path, QByteArray("not a database at all").repeated(50)));
        if (kind == Unwritable::Newer) QVERIFY(RawLogbook(path).run(QStringLiteral("PRAGMA user_version = 99")));
        if (kind == Unwritable::NotALogbook) {
            // The good logbook is swapped for another SQLite database that has only a notes table.
            QVERIFY(QFile::remove(path));
            QVERIFY(RawLogbook(path).run(QStringLiteral("CREATE TABLE notes (text TEXT)")));
        }
        // The guard puts write permission back on any early return from a failed check, so
        // `QTemporaryDir` can still delete the folder.
        const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0700); });
        // 0555 leaves the folder readable and searchable but not writable. In the "with a logbook"
        // case, the file already there keeps its own permissions.
        if (readOnlyFolder) QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        if (kind == Unwritable::ReadOnlyFile) QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        // A second connection is opened in every case. Only Locked uses it, to hold an exclusive
        // transaction while the writer tries to write.
        RawLogbook holder(path);
        if (kind == Unwritable::Locked) QVERIFY(holder.run(QStringLiteral("BEGIN EXCLUSIVE")));
        // This snapshot is compared after the writer is gone; the Locked case is not compared.
        const QByteArray before = fileBytes(path);

        Told told;
        {
            LogbookWriter writer(path, 50);
            told.listen(writer);
            recordWhole(writer, 1, QStringLiteral("u"), 0, 5);
            writer.flush();
            // The lock is released once the first flight has met it. The second flight then shows
            // the writer does not try again after it is unavailable.
            if (kind == Unwritable::Locked) QVERIFY(holder.run(QStringLiteral("ROLLBACK")));
            // Once unavailable, it stays so: later flights are dropped.
            recordWhole(writer, 2, QStringLiteral("u"), 1, 5);
        }
        // Two flights were recorded, yet exactly one reason must be told.
        QCOMPARE(told.reasons, QStringList{reason});
        QVERIFY(told.stored.isEmpty());
        QVERIFY(told.thread != std::this_thread::get_id());
        if (kind != Unwritable::Locked) QCOMPARE(fileBytes(path), before);

        ::chmod(QFile::encodeName(folder).constData(), 0700);
        if (kept == 0) return;
        auto logbook = Logbook::open(path, &error);
        // For another program's database, the test makes no claim about whether it opens.
        if (kind == Unwritable::NotALogbook) return;
        QVERIFY2(logbook, qPrintable(error));
        QCOMPARE(logbook->count(FlightQuery{}), 1);
        const auto flight = logbook->load(kept, &error);
        QVERIFY2(flight, qPrintable(error));
        // Every fact and the tape of the flight added at the start must be as they were.
        compareFacts(flight->info, everyFactSet());
        QCOMPARE(flight->tape, QByteArray("kept tape"));
    }

    // The writer may find the logbook unwritable before anyone listens:
    // whoever listens later is still told, once.
    void aFaultFoundBeforeAnyoneListenedIsStillTold() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        // The file is garbage from the start, so the writer may find the fault before any callback
        // is registered.
        QVERIFY(writeFile(path, QByteArray("garbage").repeated(100)));
        Told told;
        LogbookWriter writer(path);
        recordWhole(writer, 1, QStringLiteral("l"), 0, 2);
        writer.flush();
        // Listening after the first flush means the reason must be held and delivered late. The
        // flight recorded after it must not produce a second reason.
        told.listen(writer);
        writer.flush();
        recordWhole(writer, 2, QStringLiteral("l"), 1, 2);
        writer.flush();
        QCOMPARE(told.reasons, QStringList{QStringLiteral("the logbook file is damaged")});
    }

    // Which flights left "flying" become "interrupted": those whose program
    // has gone, judged by process id, start time, boot and machine.
    void flightsLeftFlyingByAProgramThatHasGone_data() {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("outcome");
        // `owner` picks how the flight's four owner columns are rewritten before the logbook is
        // reopened.
        QTest::newRow("this program, still recording") << "self" << rec::outcome::kFlying;
        QTest::newRow("this id, another start time") << "reused id" << rec::outcome::kInterrupted;
        QTest::newRow("a program that has ended") << "ended" << rec::outcome::kInterrupted;
        QTest::newRow("this machine, an earlier boot") << "earlier boot" << rec::outcome::kInterrupted;
        QTest::newRow("another machine") << "other machine" << rec::outcome::kFlying;
        QTest::newRow("nobody: an imported flight") << "none" << rec::outcome::kInterrupted;
        QTest::newRow("ended flight of a program that has ended") << "ended, landed" << rec::outcome::kLanded;
    }
    void flightsLeftFlyingByAProgramThatHasGone() {
        QFETCH(QString, owner);
        QFETCH(QString, outcome);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logbook.sqlite"));
        Told told;
        LogbookWriter writer(path);
        told.listen(writer);
        writer.flightBegan(1, synthetic::info(QStringLiteral("o"), 0, 0), synthetic::start(QStringLiteral("o"), 0));
        writer.flightGrew(1, synthetic::info(QStringLiteral("o"), 0, 1), synthetic::piece(QStringLiteral("o"), 0, 0));
        // This flight has already ended as landed, so rewriting its owner to a dead process must
        // leave it landed.
        if (owner == QLatin1String("ended, landed")) {
            FlightInfo landed = synthetic::info(QStringLiteral("o"), 0, 1);
            landed.outcome = rec::outcome::kLanded;
            writer.flightEnded(1, landed, {});
        }
        writer.flush();
        QCOMPARE(told.stored.size(), 1);
        const qint64 id = told.stored[0].second;

        const rec::ProcessOwner self = rec::thisProcess();
        // A positive start time is checked because the "reused id" row subtracts one from it.
        QVERIFY(self.startTicks > 0);
        RawLogbook raw(path);
        // `setOwner` rewrites the pid, start time, machine and boot of this one row through bound
        // values.
        const auto setOwner = [&](const QVariant& pid, const QVariant& started, const QVariant& machine,
                                  const QVariant& boot) {
            return raw.run(QStringLiteral("UPDATE flights SET owner_pid = ?, owner_started = ?, owner_machine = ?,"
                                          " owner_boot = ? WHERE id = ?"),
                           {pid, started, machine, boot, id});
        };
        if (owner == QLatin1String("self")) {
            // In the "self" row nothing is rewritten; this confirms the writer stored this
            // process's own id as the owner.
            QCOMPARE(raw.value(QStringLiteral("SELECT owner_pid FROM flights")).toLongLong(), qint64(::getpid()));
        } else if (owner == QLatin1String("reused id")) {
            // The same pid with a start time one tick earlier stands for another process that once
            // held this id.
            QVERIFY(setOwner(qint64(self.pid), qint64(self.startTicks - 1), self.machine, self.boot));
        } else if (owner.startsWith(QLatin1String("ended"))) {
            // `/bin/true` is run and waited for, so its pid names no running process. The check
            // just after confirms no start time is found for it.
            QProcess ended;
            ended.start(QStringLiteral("/bin/true"));
            QVERIFY(ended.waitForStarted());
            const qint64 pid = ended.processId();
            QVERIFY(ended.waitForFinished());
            QVERIFY(!rec::processStartTicks(pid));
            QVERIFY(setOwner(pid, qint64(1), self.machine, self.boot));
        } else if (owner == QLatin1String("earlier boot")) {
            // The pid and start time match this process, but the boot differs, so the owner cannot
            // be this program.
            QVERIFY(setOwner(qint64(self.pid), qint64(self.startTicks), self.machine, QStringLiteral("an earlier boot")));
        } else if (owner == QLatin1String("other machine")) {
            // On another machine the owner cannot be checked, so the flight is left flying.
            QVERIFY(setOwner(qint64(999999), qint64(1), QStringLiteral("another machine"), self.boot));
        } else if (owner == QLatin1String("none")) {
            // All four owner columns are NULL, as for an imported flight, which counts as gone.
            QVERIFY(setOwner(QVariant(), QVariant(), QVariant(), QVariant()));
        }

        QString error;
        auto logbook = Logbook::open(path, &error);
        // `markInterrupted` returns how many flights it changed: 1 only when this row expects
        // "interrupted".
        QCOMPARE(logbook->markInterrupted(), outcome == rec::outcome::kInterrupted ? 1 : 0);
        QCOMPARE(logbook->info(id)->outcome, outcome);
        // A second call finds nothing left to change, so repeating it is harmless.
        QCOMPARE(logbook->markInterrupted(), 0);
    }
};

// The tests need no GUI, so this runs them without a GUI application.
QTEST_GUILESS_MAIN(TestLogbookWriter)
#include "test_logbook_writer.moc"
