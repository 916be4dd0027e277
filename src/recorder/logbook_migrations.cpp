// The one place the logbook's schema is written down: each step is the SQL
// that takes a file from the version before to its own. A step, once
// released, is never edited; a change is a new step.

#include "recorder/logbook_migrations.h"

#include "recorder/logbook_sql.h"

#include <QDateTime>
#include <QSqlQuery>

namespace rec {

const std::vector<MigrationStep>& migrationSteps() {
    static const std::vector<MigrationStep> steps = {
        // Version 1: a row per flight with its facts and whose program is
        // recording it, the starting state beside it, and the tape in chunks
        // appended as the flight grows, so that nothing written is rewritten.
        // The blobs live in tables of their own: a page of the table reads
        // only the small rows.
        {1, "flights and their tapes", {
            "CREATE TABLE applied_steps ("
            "  id INTEGER PRIMARY KEY,"     // the version the step led to
            "  name TEXT NOT NULL,"
            "  applied_at TEXT NOT NULL)",  // local time, ISO 8601
            "CREATE TABLE flights ("
            // AUTOINCREMENT: a number once given is never given again, so a
            // link or a stale panel row cannot land on another flight.
            "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
            "  title TEXT NOT NULL DEFAULT '',"
            // the title case-folded: SQLite's LIKE and sort fold ASCII only
            "  title_key TEXT NOT NULL DEFAULT '',"
            "  started TEXT NOT NULL DEFAULT '',"  // local time, ISO 8601 with ms: sorts as text
            "  started_ms INTEGER,"                // the same instant, ms since 1970 UTC
            "  wall_seconds REAL NOT NULL DEFAULT 0,"
            "  simulated_seconds REAL NOT NULL DEFAULT 0,"
            "  ticks INTEGER NOT NULL DEFAULT 0,"
            "  sample_time REAL NOT NULL DEFAULT 0,"
            "  angle_gain_start REAL NOT NULL DEFAULT 0,"
            "  thrust_gain_start REAL NOT NULL DEFAULT 0,"
            "  angle_gain_end REAL NOT NULL DEFAULT 0,"
            "  thrust_gain_end REAL NOT NULL DEFAULT 0,"
            "  outcome TEXT NOT NULL DEFAULT 'flying',"
            "  targets_destroyed INTEGER NOT NULL DEFAULT 0,"
            "  highest_altitude REAL NOT NULL DEFAULT 0,"
            "  top_speed REAL NOT NULL DEFAULT 0,"
            "  program_version TEXT NOT NULL DEFAULT '',"
            // the program recording it (see process_owner.h); NULL for an import
            "  owner_pid INTEGER,"
            "  owner_started INTEGER,"
            "  owner_machine TEXT,"
            "  owner_boot TEXT)",
            "CREATE TABLE flight_starts ("
            "  flight_id INTEGER PRIMARY KEY REFERENCES flights(id),"
            "  bytes BLOB NOT NULL)",
            "CREATE TABLE tape_chunks ("
            "  flight_id INTEGER NOT NULL REFERENCES flights(id),"
            "  seq INTEGER NOT NULL,"
            "  bytes BLOB NOT NULL,"
            "  UNIQUE (flight_id, seq))",
            "CREATE INDEX flights_by_started ON flights(started)",
        }},
        // Version 2: a flight taken over from a replay links to the flight
        // it came from, and the panel sorts by every column it shows. Each
        // index also orders ties by id, the order the panel breaks them in,
        // so no sort needs a pass of its own; the outcome's also finds the
        // flights still "flying" when the logbook opens.
        {2, "take-over links and the panel's sort orders", {
            "ALTER TABLE flights ADD COLUMN parent_id INTEGER REFERENCES flights(id)",
            "CREATE INDEX flights_by_parent ON flights(parent_id) WHERE parent_id IS NOT NULL",
            "CREATE INDEX flights_by_title ON flights(title_key)",
            "CREATE INDEX flights_by_duration ON flights(simulated_seconds)",
            "CREATE INDEX flights_by_step ON flights(sample_time)",
            "CREATE INDEX flights_by_outcome ON flights(outcome)",
            "CREATE INDEX flights_by_targets ON flights(targets_destroyed)",
        }},
        // Version 3: a flight flown as an attempt at a lesson names the
        // lesson, whether it passed and the line that says how it went. One
        // attempt per flight: Try Again flies a new one. The index finds a
        // lesson's attempts, and whether any passed, without a pass of its own.
        {3, "lesson attempts", {
            "CREATE TABLE lesson_attempts ("
            "  flight_id INTEGER PRIMARY KEY REFERENCES flights(id),"
            "  lesson_id TEXT NOT NULL,"
            "  passed INTEGER NOT NULL,"
            "  result TEXT NOT NULL DEFAULT '',"
            "  seconds REAL NOT NULL DEFAULT 0)",  // simulated seconds the attempt took
            "CREATE INDEX lesson_attempts_by_lesson ON lesson_attempts(lesson_id, passed)",
        }},
    };
    return steps;
}

bool applyMigrationSteps(const QSqlDatabase& db, int from, int to, QSqlError* error) {
    for (const MigrationStep& step : migrationSteps()) {
        if (step.version <= from || step.version > to) continue;
        for (const char* statement : step.statements)
            if (!sql::exec(db, QString::fromUtf8(statement), error)) return false;
        QSqlQuery applied(db);
        applied.prepare(QStringLiteral("INSERT INTO applied_steps (id, name, applied_at) VALUES (?, ?, ?)"));
        applied.addBindValue(step.version);
        applied.addBindValue(QString::fromUtf8(step.name));
        applied.addBindValue(QDateTime::currentDateTime().toString(Qt::ISODate));
        if (!sql::exec(applied, error)) return false;
        // A pragma takes no bound value; the version is our own number.
        if (!sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(step.version), error))
            return false;
    }
    return true;
}

}  // namespace rec
