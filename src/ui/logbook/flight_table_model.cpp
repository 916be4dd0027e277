/*
 * Keeps a window onto the logbook's flights for the current query_. rows_ holds the rows fetched
 * so far from the start of the query, and total_ holds the count the logbook gave for it. Any
 * change of filter or sort goes through load, which resets the model and fetches the first page
 * again. fetchMore then appends a page each time the view asks, and reload refetches as many rows
 * as were held. liveId_ marks one row, which changes its outcome text, its font and whether it can
 * be edited. An edited title goes to the rename_ callback, and the row only changes when setTitle
 * is called.
 */
#include "ui/logbook/flight_table_model.h"

#include "ui/logbook/flight_text.h"

#include <QFont>

#include <algorithm>

FlightTableModel::FlightTableModel(rec::Logbook* logbook, QObject* parent)
    : QAbstractTableModel(parent), logbook_(logbook) {}

// load makes this at least a page and at most total_. For example, with 450 rows held and 1000
// matching, 450 are refetched; if a deletion has left 300, all 300 are.
void FlightTableModel::reload() { load(int(rows_.size())); }

// Everything happens between beginResetModel and endResetModel, so views drop their indexes and
// selection and ask again.
void FlightTableModel::load(int rows) {
    beginResetModel();
    rows_.clear();
    // A null logbook gives a count of 0, so rows_ stays empty and canFetchMore stays false. For
    // example, with 50 matching and rows 0, min(50, max(0, 200)) fetches 50.
    total_ = logbook_ ? logbook_->count(query_) : 0;
    // The first page at once, so the view shows flights as soon as it shows.
    if (total_ > 0) rows_ = logbook_->page(query_, 0, std::min(total_, std::max(rows, kPageSize)));
    endResetModel();
}

// Unchanged text returns early, so the reset does not throw away the view's scroll position and
// selection. A new filter starts again from the first page.
void FlightTableModel::setFilter(const QString& filter) {
    if (filter == query_.filter) return;
    query_.filter = filter;
    load(0);
}

void FlightTableModel::sort(int column, Qt::SortOrder order) {
    // The column number is cast straight to rec::FlightColumn, which relies on Column listing the
    // same order. A request for the order already in force does nothing.
    if (column < 0 || column >= ColumnCount) return;
    const auto by = rec::FlightColumn(column);
    const bool descending = order == Qt::DescendingOrder;
    if (by == query_.sortBy && descending == query_.descending) return;
    query_.sortBy = by;
    query_.descending = descending;
    load(0);
}

// Both the old live row and the new one are repainted, since both change outcome text and font.
// rowOf returns -1 for 0 or for an unfetched flight, and that row is skipped.
void FlightTableModel::setLiveFlight(std::int64_t id) {
    if (id == liveId_) return;
    const int before = rowOf(liveId_);
    liveId_ = id;
    for (int row : {before, rowOf(id)})
        if (row >= 0) emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

std::int64_t FlightTableModel::idAt(int row) const {
    // A row out of range gives 0, the id that rowOf and the live checks treat as no flight.
    return row >= 0 && row < rows_.size() ? rows_[row].id : 0;
}

// The search is linear and covers only the fetched rows. Id 0 never matches, so "no flight" never
// finds a row.
int FlightTableModel::rowOf(std::int64_t id) const {
    if (id == 0) return -1;
    const auto it = std::find_if(rows_.cbegin(), rows_.cend(), [id](const rec::FlightInfo& f) { return f.id == id; });
    return it == rows_.cend() ? -1 : int(it - rows_.cbegin());
}

int FlightTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int FlightTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant FlightTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const rec::FlightInfo& flight = rows_[index.row()];
    const bool live = flight.id == liveId_;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Date: return logbook::dateText(flight.started);
        case Title: return flight.title;
        case Duration: return logbook::durationText(flight.simulatedSeconds);
        case Step: return logbook::stepText(flight.sampleTime);
        case Outcome: return live ? rec::outcome::kFlying : flight.outcome;
        case Targets: return flight.targetsDestroyed;
        }
        return {};
    // The editor opens holding the current title.
    case Qt::EditRole:
        return index.column() == Title ? QVariant(flight.title) : QVariant();
    case Qt::ToolTipRole:
        // A long title is cut by its column: the whole of it on hovering.
        return index.column() == Title ? QVariant(flight.title) : QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == Duration || index.column() == Step || index.column() == Targets)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::FontRole:
        if (live) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    // Returns the same id whichever column is asked.
    case IdRole:
        return qlonglong(flight.id);
    }
    return {};
}

QVariant FlightTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::InitialSortOrderRole) {
        // A first click shows what a pilot looks for first: the latest, the
        // longest, the most targets; titles and outcomes from A.
        const bool mostFirst = section == Date || section == Duration || section == Targets;
        return int(mostFirst ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    if (role != Qt::DisplayRole) return {};
    switch (section) {
    case Date: return QStringLiteral("Date");
    case Title: return QStringLiteral("Title");
    case Duration: return QStringLiteral("Duration");
    case Step: return QStringLiteral("Step");
    case Outcome: return QStringLiteral("Outcome");
    case Targets: return QStringLiteral("Targets");
    }
    return {};
}

// The title is editable only when the model is writable and the row is not the live flight.
Qt::ItemFlags FlightTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Title && writable_ && idAt(index.row()) != liveId_)
        f |= Qt::ItemIsEditable;
    return f;
}

bool FlightTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // flags is checked again so that a programmatic setData cannot bypass the read-only and live
    // rules. rows_ is left as it is, and the renamer's result is returned.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !rename_) return false;
    return rename_(rows_[index.row()].id, value.toString());
}

// A flight not among the fetched rows is ignored, and only its Title cell is signalled.
void FlightTableModel::setTitle(std::int64_t id, const QString& title) {
    const int row = rowOf(id);
    if (row < 0) return;
    rows_[row].title = title;
    emit dataChanged(index(row, Title), index(row, Title));
}

// Only the top level has rows to fetch. Once rows_ reaches total_, the view stops asking.
bool FlightTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && rows_.size() < total_;
}

void FlightTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    // The fetch starts at the end of what is held and asks for no more than the count says
    // remains. For example, with 400 held of 450, it asks for rows 400 to 449.
    const int from = int(rows_.size());
    const QList<rec::FlightInfo> more = logbook_->page(query_, from, std::min(kPageSize, total_ - from));
    if (more.isEmpty()) {
        // Flights went since the count (deleted by another window): what is
        // fetched is all there is.
        total_ = from;
        return;
    }
    // The range comes from what actually arrived, which may be fewer rows than were asked for.
    beginInsertRows({}, from, from + int(more.size()) - 1);
    rows_ += more;
    endInsertRows();
}
