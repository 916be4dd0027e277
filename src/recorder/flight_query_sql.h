#pragma once
// The panel's queries as SQL: the filter always a bound value, the sort
// column always one of a fixed few. Apart so that a test can ask SQLite how
// it plans them.

#include "recorder/logbook.h"

#include <QString>

class QSqlQuery;

namespace rec {

// The filter as a LIKE pattern: trimmed, case-folded like the stored title
// key, its %, _ and \ taken literally (ESCAPE '\'), and wrapped in %…%.
// "" for no filter.
QString likePattern(const QString& filter);

// SELECT of the page's columns, with one placeholder per filtered column
// (bindFilter) and then LIMIT ? OFFSET ?.
QString pageStatement(const FlightQuery& query);
QString countStatement(const FlightQuery& query);

// Binds the filter's placeholders, if the query has a filter.
void bindFilter(QSqlQuery& statement, const FlightQuery& query);

}  // namespace rec
