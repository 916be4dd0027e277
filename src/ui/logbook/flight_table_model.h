#pragma once
// The logbook's flights as a table, fetched a page at a time: a logbook of
// ten thousand flights opens as fast as one of ten, and a page more comes
// only when the view scrolls to the end of what it has. Sorting and
// filtering ask the logbook afresh; nothing here sorts or matches itself.

#include "recorder/logbook.h"

#include <QAbstractTableModel>
#include <QList>

#include <cstdint>
#include <functional>

class FlightTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // In the order of rec::FlightColumn, which the logbook sorts by.
    enum Column { Date, Title, Duration, Step, Outcome, Targets, ColumnCount };
    // The flight's logbook id (qlonglong), in every column.
    static constexpr int IdRole = Qt::UserRole;
    // Enough rows to fill the tallest screen a few times over; more come
    // as the view scrolls.
    static constexpr int kPageSize = 200;

    // `logbook` may be null (it could not be opened): the table stays empty.
    explicit FlightTableModel(rec::Logbook* logbook, QObject* parent = nullptr);

    // Asks the logbook again, keeping as many rows as were fetched, so
    // that a view scrolled far down stays where it was.
    void reload();
    void setFilter(const QString& filter);
    const rec::FlightQuery& query() const { return query_; }
    // How many flights the filter matches, fetched or not.
    int matching() const { return total_; }

    // The flight being flown: its outcome reads "flying" and it cannot be
    // renamed, whatever the logbook holds for it yet. 0: none.
    void setLiveFlight(std::int64_t id);
    std::int64_t liveFlight() const { return liveId_; }
    // Read-only: no title can be edited.
    void setWritable(bool writable) { writable_ = writable; }
    // What an edited title does: renames the flight (the panel tells the
    // pilot when it cannot) and says whether it did.
    void setRenamer(std::function<bool(std::int64_t id, const QString& title)> rename) { rename_ = std::move(rename); }
    // A flight renamed in the logbook: the row shows its new title where it
    // is, even when sorted by title, since a row jumping away under the
    // pilot's eyes would look lost. The next reload puts it in its place.
    void setTitle(std::int64_t id, const QString& title);

    std::int64_t idAt(int row) const;
    // The row of that flight among those fetched, or -1.
    int rowOf(std::int64_t id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Editing the title renames the flight in the logbook.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;

private:
    // Re-reads the count and the first `rows` rows, at least a page.
    void load(int rows);

    rec::Logbook* logbook_;
    rec::FlightQuery query_;
    QList<rec::FlightInfo> rows_;
    int total_ = 0;
    std::int64_t liveId_ = 0;
    bool writable_ = true;
    std::function<bool(std::int64_t, const QString&)> rename_;
};
