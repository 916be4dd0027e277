#pragma once
// How the logbook runs its statements: every failure kept for the caller,
// told in a few words a user can act on, and write transactions that wait
// their turn behind another writer instead of failing.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QSqlQuery;

namespace rec::sql {

// A writer that finds the logbook busy waits up to the busy timeout, and
// tries that many times before it calls the logbook locked.
constexpr int kBusyAttempts = 3;

// What went wrong, as far as it changes what we do or say.
enum class Fault { None, Busy, ReadOnly, CannotOpen, Full, Damaged, InputOutput, Other };
Fault faultOf(const QSqlError& error);

// Runs a prepared query (values bound, never pasted into the text).
bool exec(QSqlQuery& query, QSqlError* error);
// Runs a statement whose whole text is ours.
bool exec(const QSqlDatabase& db, const QString& statement, QSqlError* error);
// The first column of the first row of a statement whose whole text is ours.
std::optional<QVariant> scalar(const QSqlDatabase& db, const QString& statement, QSqlError* error);

// The short reason for a fault on the logbook file at `path`, e.g. "the
// disk is full".
QString reasonFor(const QSqlError& error, const QString& path);

// BEGIN IMMEDIATE takes the write lock at the start, where SQLite waits for
// it under the busy timeout; a deferred transaction that only later turns
// into a writer may be refused at once instead.
bool beginWrite(const QSqlDatabase& db, QSqlError* error);
// Runs `work` between beginWrite and COMMIT; rolls back if it fails. `work`
// returning false with no error set rolls back without a fault (a row that
// is not there).
bool writeTransaction(const QSqlDatabase& db, const std::function<bool(QSqlError*)>& work,
                      QSqlError* error);

}  // namespace rec::sql
