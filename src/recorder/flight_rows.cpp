/*
 * Moves one flight's facts between FlightInfo and rows of the flights, flight_starts and
 * tape_chunks tables. infoColumns lists the columns a SELECT must name, in the order that infoFrom
 * reads them by position. insertFlight creates a flight's row and then its starting-state row;
 * updateFacts rewrites the facts that change as the flight runs; appendTape adds one numbered
 * chunk of tape. Each write returns false when sql::exec fails, passing the QSqlError out through
 * `error`.
 */
#include "recorder/flight_rows.h"

#include "recorder/logbook_sql.h"

#include <QSqlQuery>

namespace rec::rows {

// infoFrom reads these by index, so adding, removing or moving a column here needs the same change
// there.
QString infoColumns() {
    return QStringLiteral(
        "id, title, started_ms, wall_seconds, simulated_seconds, ticks, sample_time,"
        " angle_gain_start, thrust_gain_start, angle_gain_end, thrust_gain_end, outcome,"
        " targets_destroyed, highest_altitude, top_speed, parent_id, program_version");
}

// Reads column by column with a running index c that starts at 0 and follows infoColumns exactly.
FlightInfo infoFrom(const QSqlQuery& q) {
    FlightInfo info;
    int c = 0;
    info.id = q.value(c++).toLongLong();
    info.title = q.value(c++).toString();
    const QVariant startedMs = q.value(c++);
    // A NULL started_ms, as insertFlight stores for an invalid start, leaves `started` invalid;
    // the row keeps no UTC offset, so the time comes back in the machine's local zone.
    if (!startedMs.isNull()) info.started = QDateTime::fromMSecsSinceEpoch(startedMs.toLongLong());
    info.wallSeconds = q.value(c++).toDouble();
    info.simulatedSeconds = q.value(c++).toDouble();
    info.ticks = q.value(c++).toLongLong();
    info.sampleTime = q.value(c++).toDouble();
    info.angleGainStart = q.value(c++).toDouble();
    info.thrustGainStart = q.value(c++).toDouble();
    info.angleGainEnd = q.value(c++).toDouble();
    info.thrustGainEnd = q.value(c++).toDouble();
    info.outcome = q.value(c++).toString();
    info.targetsDestroyed = q.value(c++).toInt();
    info.highestAltitude = q.value(c++).toDouble();
    info.topSpeed = q.value(c++).toDouble();
    info.parentId = q.value(c++).toLongLong();  // NULL reads as 0
    info.programVersion = q.value(c++).toString();
    return info;
}

// Gives the text kept in the `started` column, which the panel's queries sort by and match with
// LIKE; an invalid time gives a null QString, which text() stores as "".
QString startedText(const QDateTime& started) {
    return started.isValid() ? started.toLocalTime().toString(Qt::ISODateWithMs) : QString();
}

namespace {

// A QString that is null binds as SQL NULL, which a NOT NULL column refuses.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

}  // namespace

// The last placeholder is a subquery, so parent_id holds the parent's id only when such a flight
// exists and NULL otherwise; infoFrom reads that NULL back as 0. `id` is set only when both
// inserts succeed.
bool insertFlight(const QSqlDatabase& db, const FlightInfo& info, const QByteArray& start,
                  const ProcessOwner* owner, std::int64_t* id, QSqlError* error) {
    QSqlQuery row(db);
    row.prepare(QStringLiteral(
        "INSERT INTO flights (title, title_key, started, started_ms, wall_seconds, simulated_seconds,"
        " ticks, sample_time, angle_gain_start, thrust_gain_start, angle_gain_end, thrust_gain_end,"
        " outcome, targets_destroyed, highest_altitude, top_speed, program_version,"
        " owner_pid, owner_started, owner_machine, owner_boot, parent_id)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " (SELECT id FROM flights WHERE id = ?))"));
    row.addBindValue(text(info.title));
    // Folded the same way likePattern folds the filter, so a title matches its filter whatever its
    // case.
    row.addBindValue(text(info.title.toCaseFolded()));
    row.addBindValue(text(startedText(info.started)));
    // A null QVariant of type qint64 binds as SQL NULL, marking a flight with no start time.
    row.addBindValue(info.started.isValid() ? QVariant(qint64(info.started.toMSecsSinceEpoch()))
                                            : QVariant(QMetaType::fromType<qint64>()));
    row.addBindValue(info.wallSeconds);
    row.addBindValue(info.simulatedSeconds);
    row.addBindValue(qint64(info.ticks));
    row.addBindValue(info.sampleTime);
    row.addBindValue(info.angleGainStart);
    row.addBindValue(info.thrustGainStart);
    row.addBindValue(info.angleGainEnd);
    row.addBindValue(info.thrustGainEnd);
    row.addBindValue(text(info.outcome));
    row.addBindValue(info.targetsDestroyed);
    row.addBindValue(info.highestAltitude);
    row.addBindValue(info.topSpeed);
    row.addBindValue(text(info.programVersion));
    // With no owner, all four owner columns are bound as NULL.
    const QVariant none(QMetaType::fromType<qint64>());
    row.addBindValue(owner ? QVariant(qint64(owner->pid)) : none);
    row.addBindValue(owner ? QVariant(qint64(owner->startTicks)) : none);
    row.addBindValue(owner ? QVariant(owner->machine) : QVariant(QMetaType::fromType<QString>()));
    row.addBindValue(owner ? QVariant(owner->boot) : QVariant(QMetaType::fromType<QString>()));
    row.addBindValue(qint64(info.parentId));
    if (!sql::exec(row, error)) return false;
    const std::int64_t newId = row.lastInsertId().toLongLong();

    QSqlQuery startRow(db);
    startRow.prepare(QStringLiteral("INSERT INTO flight_starts (flight_id, bytes) VALUES (?, ?)"));
    startRow.addBindValue(qint64(newId));
    // An empty QByteArray may be null, which would bind as NULL.
    startRow.addBindValue(start.isNull() ? QByteArray("") : start);
    if (!sql::exec(startRow, error)) return false;
    if (id) *id = newId;
    return true;
}

// Rewrites only the facts that change while a flight runs; its title, start, step, starting gains
// and parent stay as inserted.
bool updateFacts(const QSqlDatabase& db, std::int64_t id, const FlightInfo& info, bool* found,
                 QSqlError* error) {
    QSqlQuery row(db);
    row.prepare(QStringLiteral(
        "UPDATE flights SET wall_seconds = ?, simulated_seconds = ?, ticks = ?, angle_gain_end = ?,"
        " thrust_gain_end = ?, outcome = ?, targets_destroyed = ?, highest_altitude = ?, top_speed = ?"
        " WHERE id = ?"));
    row.addBindValue(info.wallSeconds);
    row.addBindValue(info.simulatedSeconds);
    row.addBindValue(qint64(info.ticks));
    row.addBindValue(info.angleGainEnd);
    row.addBindValue(info.thrustGainEnd);
    row.addBindValue(text(info.outcome));
    row.addBindValue(info.targetsDestroyed);
    row.addBindValue(info.highestAltitude);
    row.addBindValue(info.topSpeed);
    row.addBindValue(qint64(id));
    if (!sql::exec(row, error)) return false;
    // No row changed means no flight has this id; that still returns true, with `found` false.
    if (found) *found = row.numRowsAffected() > 0;
    return true;
}

// One row per chunk, keyed by the flight and its sequence number `seq`.
bool appendTape(const QSqlDatabase& db, std::int64_t id, std::int64_t seq, const QByteArray& bytes,
                QSqlError* error) {
    QSqlQuery chunk(db);
    chunk.prepare(QStringLiteral("INSERT INTO tape_chunks (flight_id, seq, bytes) VALUES (?, ?, ?)"));
    chunk.addBindValue(qint64(id));
    chunk.addBindValue(qint64(seq));
    chunk.addBindValue(bytes);
    return sql::exec(chunk, error);
}

}  // namespace rec::rows
