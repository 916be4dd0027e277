// The pilot's changes to the logbook (import, rename, delete) and the
// clean-up of flights whose program died while recording them. Each is one
// transaction: it happens whole or not at all.

#include "recorder/flight_rows.h"
#include "recorder/logbook.h"
#include "recorder/logbook_impl.h"
#include "recorder/logbook_sql.h"
#include "recorder/process_owner.h"

#include <QSqlQuery>

namespace rec {

// The row, its starting state and the whole tape go in one write transaction. The tape is stored
// as a single chunk with seq 1, and an empty tape stores no chunk. Returns the new id, or 0 with a
// write error or the read-only notice.
std::int64_t Logbook::add(const FlightData& flight, QString* error) {
    if (d->refuseIfReadOnly(error)) return 0;
    std::int64_t id = 0;
    QSqlError fault;
    const QSqlDatabase& db = d->store->db();
    const bool added = sql::writeTransaction(db, [&](QSqlError* e) {
        // An imported flight is recorded by nobody here: no owner.
        return rows::insertFlight(db, flight.info, flight.start, nullptr, &id, e) &&
               (flight.tape.isEmpty() || rows::appendTape(db, id, 1, flight.tape, e));
    }, &fault);
    if (added) return id;
    if (error) *error = d->writeError(fault);
    return 0;
}

bool Logbook::rename(std::int64_t id, const QString& title, QString* error) {
    if (d->refuseIfReadOnly(error)) return false;
    const QSqlDatabase& db = d->store->db();
    QSqlQuery statement(db);
    // title_key holds the case-folded title and is kept in step with title here; a null title
    // stores empty strings in both.
    statement.prepare(QStringLiteral("UPDATE flights SET title = ?, title_key = ? WHERE id = ?"));
    statement.addBindValue(title.isNull() ? QStringLiteral("") : title);
    statement.addBindValue(title.isNull() ? QStringLiteral("") : title.toCaseFolded());
    statement.addBindValue(qint64(id));
    QSqlError fault;
    // The statement is prepared outside the transaction and run inside it, so its affected-row
    // count can be read after the commit.
    if (!sql::writeTransaction(db, [&](QSqlError* e) { return sql::exec(statement, e); }, &fault)) {
        if (error) *error = d->writeError(fault);
        return false;
    }
    // A committed update that touched no row means the id was not there.
    if (statement.numRowsAffected() > 0) return true;
    if (error) *error = noSuchFlight(id);
    return false;
}

bool Logbook::remove(std::int64_t id, QString* error) {
    if (d->refuseIfReadOnly(error)) return false;
    const QSqlDatabase& db = d->store->db();
    bool found = false;
    QSqlError fault;
    // Runs one statement bound to the id; `hit` reports whether it changed any row.
    const auto statement = [&](const QString& text, QSqlError* e, bool* hit = nullptr) {
        QSqlQuery q(db);
        q.prepare(text);
        q.addBindValue(qint64(id));
        if (!sql::exec(q, e)) return false;
        if (hit) *hit = q.numRowsAffected() > 0;
        return true;
    };
    // Rows pointing at the flight are deleted or unlinked before the flight's own row. If that
    // last delete finds nothing, `found` stays false and the callback fails with no SQL error,
    // which becomes "no such flight" below.
    const bool done = sql::writeTransaction(db, [&](QSqlError* e) {
        // A flight taken over from this one keeps its tape but no longer
        // its link: a link always names a flight that is there.
        return statement(QStringLiteral("DELETE FROM tape_chunks WHERE flight_id = ?"), e) &&
               statement(QStringLiteral("DELETE FROM lesson_attempts WHERE flight_id = ?"), e) &&
               statement(QStringLiteral("DELETE FROM flight_starts WHERE flight_id = ?"), e) &&
               statement(QStringLiteral("UPDATE flights SET parent_id = NULL WHERE parent_id = ?"), e) &&
               statement(QStringLiteral("DELETE FROM flights WHERE id = ?"), e, &found) && found;
    }, &fault);
    if (done) return true;
    if (error) *error = fault.type() != QSqlError::NoError ? d->writeError(fault) : noSuchFlight(id);
    return false;
}

// Reads every "flying" row first, outside a write transaction, and keeps those whose recorded
// owner ownerHasEnded judges gone compared with this process. It then updates them all in one
// write transaction. A read-only logbook, a failed read or no orphans give 0 without writing.
int Logbook::markInterrupted() {
    if (d->store->readOnly()) return 0;
    const QSqlDatabase& db = d->store->db();
    QList<std::int64_t> orphans;
    {
        QSqlQuery flying(db);
        flying.prepare(QStringLiteral(
            "SELECT id, owner_pid, owner_started, owner_machine, owner_boot FROM flights WHERE outcome = ?"));
        flying.addBindValue(outcome::kFlying);
        if (!sql::exec(flying, nullptr)) return 0;
        const ProcessOwner here = thisProcess();
        while (flying.next()) {
            ProcessOwner owner;
            owner.pid = flying.value(1).toLongLong();
            owner.startTicks = flying.value(2).toLongLong();
            owner.machine = flying.value(3).toString();
            owner.boot = flying.value(4).toString();
            if (ownerHasEnded(owner, here)) orphans.append(flying.value(0).toLongLong());
        }
    }
    if (orphans.isEmpty()) return 0;
    int marked = 0;
    const bool done = sql::writeTransaction(db, [&](QSqlError* e) {
        QSqlQuery mark(db);
        // Another program's panel may have marked some since we looked:
        // only our own changes count.
        mark.prepare(QStringLiteral("UPDATE flights SET outcome = ? WHERE id = ? AND outcome = ?"));
        for (const std::int64_t id : orphans) {
            mark.addBindValue(outcome::kInterrupted);
            mark.addBindValue(qint64(id));
            mark.addBindValue(outcome::kFlying);
            if (!sql::exec(mark, e)) return false;
            // Each update also requires the outcome still to be "flying", so a row already changed
            // since the read adds 0.
            marked += mark.numRowsAffected();
        }
        return true;
    }, nullptr);
    // If the transaction does not finish, 0 is returned whatever `marked` had counted.
    return done ? marked : 0;
}

}  // namespace rec
