#pragma once
// The logbook's table view, which can say whether a title is being typed:
// the panel holds its reloads back until the editor closes.

#include <QTableView>

class FlightTableView : public QTableView {
public:
    using QTableView::QTableView;
    bool editing() const { return state() == QAbstractItemView::EditingState; }
};
