#include "recorder/flight_query_sql.h"

#include "recorder/flight_rows.h"

#include <QSqlQuery>

namespace rec {

namespace {

// The only texts that ever stand after ORDER BY.
QString sortColumn(FlightColumn column) {
    switch (column) {
    case FlightColumn::Started: return QStringLiteral("started");
    case FlightColumn::Title: return QStringLiteral("title_key");
    case FlightColumn::Duration: return QStringLiteral("simulated_seconds");
    case FlightColumn::Step: return QStringLiteral("sample_time");
    case FlightColumn::Outcome: return QStringLiteral("outcome");
    case FlightColumn::Targets: return QStringLiteral("targets_destroyed");
    }
    return QStringLiteral("started");
}

// The title key is folded by us; outcome and date are ASCII, which LIKE
// itself compares without case.
constexpr int kFilteredColumns = 3;

QString whereClause(const FlightQuery& query) {
    if (likePattern(query.filter).isEmpty()) return QString();
    return QStringLiteral(
        " WHERE title_key LIKE ? ESCAPE '\\' OR outcome LIKE ? ESCAPE '\\' OR started LIKE ? ESCAPE '\\'");
}

}  // namespace

QString likePattern(const QString& filter) {
    const QString folded = filter.trimmed().toCaseFolded();
    if (folded.isEmpty()) return QString();
    QString pattern = QStringLiteral("%");
    for (const QChar c : folded) {
        if (c == u'\\' || c == u'%' || c == u'_') pattern += u'\\';
        pattern += c;
    }
    return pattern + u'%';
}

QString pageStatement(const FlightQuery& query) {
    // Ties fall to the id, in the same direction, so that pages never
    // overlap or skip a row.
    const QString direction = query.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    return QStringLiteral("SELECT ") + rows::infoColumns() + QStringLiteral(" FROM flights") +
           whereClause(query) + QStringLiteral(" ORDER BY ") + sortColumn(query.sortBy) + direction +
           QStringLiteral(", id") + direction + QStringLiteral(" LIMIT ? OFFSET ?");
}

QString countStatement(const FlightQuery& query) {
    return QStringLiteral("SELECT count(*) FROM flights") + whereClause(query);
}

void bindFilter(QSqlQuery& statement, const FlightQuery& query) {
    const QString pattern = likePattern(query.filter);
    if (pattern.isEmpty()) return;
    for (int i = 0; i < kFilteredColumns; ++i) statement.addBindValue(pattern);
}

}  // namespace rec
