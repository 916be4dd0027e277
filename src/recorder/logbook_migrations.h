#pragma once
// The logbook's schema, version by version. The version a file has is its
// PRAGMA user_version; the table applied_steps says which step made it so
// and when. A file of a version this program does not know yet is never
// migrated, only read.

#include <QSqlDatabase>
#include <QSqlError>

#include <vector>

namespace rec {

constexpr int kLogbookVersion = 3;

struct MigrationStep {
    int version;  // the schema this step leads to
    const char* name;
    std::vector<const char*> statements;
};

// Every step from an empty file, oldest first.
const std::vector<MigrationStep>& migrationSteps();

// Runs the steps after `from` up to `to` and records them, on a connection
// already inside a write transaction, so that a failure anywhere leaves the
// file as it was.
bool applyMigrationSteps(const QSqlDatabase& db, int from, int to, QSqlError* error);

}  // namespace rec
