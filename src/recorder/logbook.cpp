// Opening a logbook and reading it: the panel's table a page at a time, and
// whole flights for replay and export.

#include "recorder/logbook.h"

#include "recorder/flight_query_sql.h"
#include "recorder/flight_rows.h"
#include "recorder/logbook_impl.h"
#include "recorder/logbook_sql.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlQuery>

namespace rec {

QString noSuchFlight(std::int64_t id) {
    return QStringLiteral("There is no flight %1 in the logbook.").arg(id);
}

QString Logbook::Impl::writeError(const QSqlError& error) const {
    return QStringLiteral("The logbook cannot be written: %1.").arg(sql::reasonFor(error, store->path()));
}

// Returns true, with the store's notice as the error, when the logbook is read-only; callers then
// return before touching the database.
bool Logbook::Impl::refuseIfReadOnly(QString* error) const {
    if (!store->readOnly()) return false;
    if (error) *error = store->notice();
    return true;
}

std::unique_ptr<Logbook> Logbook::open(const QString& path, QString* error) {
    QString reason;
    // The store is opened with the panel's busy timeout; on failure the message names the path in
    // the platform's own separators.
    auto store = LogbookStore::open(path, kPanelBusyTimeoutMs, &reason);
    if (!store) {
        if (error)
            *error = QStringLiteral("The logbook %1 cannot be opened: %2.").arg(QDir::toNativeSeparators(path), reason);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->store = std::move(store);
    return std::unique_ptr<Logbook>(new Logbook(std::move(impl)));
}

Logbook::Logbook(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Logbook::~Logbook() = default;

bool Logbook::readOnly() const { return d->store->readOnly(); }
QString Logbook::notice() const { return d->store->notice(); }
int Logbook::schemaVersion() const { return d->store->version(); }

// A failed statement and a query matching nothing both give 0.
int Logbook::count(const FlightQuery& query) {
    QSqlQuery statement(d->store->db());
    statement.prepare(countStatement(query));
    bindFilter(statement, query);
    if (!sql::exec(statement, nullptr) || !statement.next()) return 0;
    return statement.value(0).toInt();
}

QList<FlightInfo> Logbook::page(const FlightQuery& query, int offset, int limit) {
    QList<FlightInfo> flights;
    // A zero or negative limit returns an empty list without running a query.
    if (limit <= 0) return flights;
    QSqlQuery statement(d->store->db());
    statement.setForwardOnly(true);
    statement.prepare(pageStatement(query));
    bindFilter(statement, query);
    // The limit and offset are bound after the filter's values, so they fill the statement's last
    // two placeholders in that order; a negative offset counts as 0, so offset -5 with limit 50
    // gives the first 50 rows.
    statement.addBindValue(limit);
    statement.addBindValue(std::max(offset, 0));
    if (!sql::exec(statement, nullptr)) return flights;
    flights.reserve(limit);
    while (statement.next()) flights.append(rows::infoFrom(statement));
    return flights;
}

// A missing id and a failed statement both give nullopt.
std::optional<FlightInfo> Logbook::info(std::int64_t id) {
    QSqlQuery statement(d->store->db());
    statement.prepare(QStringLiteral("SELECT ") + rows::infoColumns() + QStringLiteral(" FROM flights WHERE id = ?"));
    statement.addBindValue(qint64(id));
    if (!sql::exec(statement, nullptr) || !statement.next()) return std::nullopt;
    return rows::infoFrom(statement);
}

std::optional<FlightData> Logbook::load(std::int64_t id, QString* error) {
    const QSqlDatabase& db = d->store->db();
    QSqlError fault;
    // Turns the current fault into "cannot be read" with the store's path, for every failing step
    // below.
    const auto readError = [&]() -> std::optional<FlightData> {
        if (error)
            *error = QStringLiteral("The flight cannot be read: %1.").arg(sql::reasonFor(fault, d->store->path()));
        return std::nullopt;
    };
    // One read transaction: the row, the start and every chunk as of one
    // moment, however the writer appends meanwhile.
    if (!sql::exec(db, QStringLiteral("BEGIN"), &fault)) return readError();
    // Ends the read transaction on every return, the failing ones included.
    const auto end = qScopeGuard([&] { sql::exec(db, QStringLiteral("COMMIT"), nullptr); });

    FlightData flight;
    {
        QSqlQuery row(db);
        row.prepare(QStringLiteral("SELECT ") + rows::infoColumns() + QStringLiteral(" FROM flights WHERE id = ?"));
        row.addBindValue(qint64(id));
        if (!sql::exec(row, &fault)) return readError();
        // A false next() is either no such row or a failed step; the last error tells them apart,
        // so a read failure is not reported as a missing flight.
        if (!row.next()) {
            fault = row.lastError();
            if (fault.type() != QSqlError::NoError) return readError();
            if (error) *error = noSuchFlight(id);
            return std::nullopt;
        }
        flight.info = rows::infoFrom(row);
    }
    {
        QSqlQuery start(db);
        start.prepare(QStringLiteral("SELECT bytes FROM flight_starts WHERE flight_id = ?"));
        start.addBindValue(qint64(id));
        if (!sql::exec(start, &fault)) return readError();
        // A flight with no starting-state row loads with an empty start rather than failing.
        if (start.next()) flight.start = start.value(0).toByteArray();
    }
    {
        QSqlQuery chunks(db);
        chunks.setForwardOnly(true);
        chunks.prepare(QStringLiteral("SELECT bytes FROM tape_chunks WHERE flight_id = ? ORDER BY seq"));
        chunks.addBindValue(qint64(id));
        if (!sql::exec(chunks, &fault)) return readError();
        while (chunks.next()) flight.tape += chunks.value(0).toByteArray();
        // Checked after the loop, so a step that fails part-way reports an error instead of
        // returning a shortened tape.
        fault = chunks.lastError();
        if (fault.type() != QSqlError::NoError) return readError();
    }
    return flight;
}

}  // namespace rec
