#pragma once
// A flight's row, its starting state and its tape chunks in SQL: the one
// place that knows which column holds which fact. Shared by the panel's
// Logbook (import, reading) and the writer thread (recording).

#include "recorder/flight_info.h"
#include "recorder/process_owner.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <cstdint>
#include <optional>

class QSqlQuery;

namespace rec::rows {

// The columns a FlightInfo is read from, in the order infoFrom() reads them.
// No blob among them: a page of the table never touches a tape.
QString infoColumns();
FlightInfo infoFrom(const QSqlQuery& query);

// How `started` is stored: local time, ISO 8601 with milliseconds, which
// sorts as text; "" for a flight with no start time.
QString startedText(const QDateTime& started);

// Inserts the row and the starting state; sets `id`. The parent link is kept
// only if that flight is in this logbook. `owner` is the program recording
// the flight, or null for one that nobody records (an import).
bool insertFlight(const QSqlDatabase& db, const FlightInfo& info, const QByteArray& start,
                  const ProcessOwner* owner, std::int64_t* id, QSqlError* error);

// The facts that change while a flight is flown. The title is not among
// them: once a flight is in the logbook the pilot may rename it.
// `found` is false when the flight is no longer there.
bool updateFacts(const QSqlDatabase& db, std::int64_t id, const FlightInfo& info, bool* found,
                 QSqlError* error);

bool appendTape(const QSqlDatabase& db, std::int64_t id, std::int64_t seq, const QByteArray& bytes,
                QSqlError* error);

}  // namespace rec::rows
