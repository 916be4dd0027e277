// Lesson attempts in the logbook: which flight attempted which lesson and
// how it went. Written once, when an attempt ends; read by the lessons
// panel for its marks and its list of attempts.

#include "recorder/logbook.h"
#include "recorder/logbook_impl.h"
#include "recorder/logbook_sql.h"

#include <QSqlQuery>

namespace rec {

// The flight's existence is checked inside the same write transaction as the insert. When it is
// absent the callback returns false without setting an error, so the fault stays NoError and the
// message below becomes "no such flight" rather than a write error.
bool Logbook::recordAttempt(const LessonAttempt& attempt, QString* error) {
    if (d->refuseIfReadOnly(error)) return false;
    const QSqlDatabase& db = d->store->db();
    bool found = false;
    QSqlError fault;
    const bool done = sql::writeTransaction(db, [&](QSqlError* e) {
        QSqlQuery flight(db);
        flight.prepare(QStringLiteral("SELECT 1 FROM flights WHERE id = ?"));
        flight.addBindValue(qint64(attempt.flightId));
        if (!sql::exec(flight, e)) return false;
        found = flight.next();
        if (!found) return false;
        QSqlQuery insert(db);
        // A flight attempts one lesson: a second word on it replaces the first.
        insert.prepare(QStringLiteral("INSERT OR REPLACE INTO lesson_attempts"
                                      " (flight_id, lesson_id, passed, result, seconds) VALUES (?, ?, ?, ?, ?)"));
        insert.addBindValue(qint64(attempt.flightId));
        insert.addBindValue(attempt.lessonId);
        insert.addBindValue(attempt.passed ? 1 : 0);
        // A null QString would bind as SQL NULL; an empty string is stored instead.
        insert.addBindValue(attempt.result.isNull() ? QStringLiteral("") : attempt.result);
        insert.addBindValue(attempt.seconds);
        return sql::exec(insert, e);
    }, &fault);
    if (done) return true;
    // A real SQL fault wins; otherwise the only way to fail was a missing flight.
    if (error) *error = fault.type() != QSqlError::NoError ? d->writeError(fault) : noSuchFlight(attempt.flightId);
    return false;
}

// Each attempt is joined to its flight for the start time and ordered by flight id, highest first.
// A null started_ms leaves started invalid, and a failed query gives an empty list.
QList<LessonAttempt> Logbook::attempts(const QString& lessonId) {
    QList<LessonAttempt> out;
    QSqlQuery query(d->store->db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT a.flight_id, a.passed, a.result, a.seconds, f.started_ms FROM lesson_attempts a"
        " JOIN flights f ON f.id = a.flight_id WHERE a.lesson_id = ? ORDER BY a.flight_id DESC"));
    query.addBindValue(lessonId);
    if (!sql::exec(query, nullptr)) return out;
    while (query.next()) {
        LessonAttempt a;
        a.flightId = query.value(0).toLongLong();
        a.lessonId = lessonId;
        a.passed = query.value(1).toInt() != 0;
        a.result = query.value(2).toString();
        a.seconds = query.value(3).toDouble();
        if (!query.value(4).isNull()) a.started = QDateTime::fromMSecsSinceEpoch(query.value(4).toLongLong());
        out.append(a);
    }
    return out;
}

QStringList Logbook::passedLessons() {
    QStringList ids;
    QSqlQuery query(d->store->db());
    query.setForwardOnly(true);
    // DISTINCT lists a lesson passed several times once, sorted by id; a failed query gives an
    // empty list.
    if (!query.exec(QStringLiteral("SELECT DISTINCT lesson_id FROM lesson_attempts WHERE passed = 1 ORDER BY lesson_id")))
        return ids;
    while (query.next()) ids << query.value(0).toString();
    return ids;
}

}  // namespace rec
