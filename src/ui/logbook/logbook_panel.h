#pragma once
// The logbook, an instrument docked beside the cockpit (or floated to a
// window of its own): every recorded flight in a table to sort and filter,
// with Replay, Export…, Import…, Rename and Delete. The panel keeps its own
// connection to the logbook and asks it for every row it shows; the main
// window starts a replay when asked and says which flight is being flown.

#include "ui/logbook/flight_files.h"
#include "ui/logbook/logbook_dialogs.h"

#include <QDockWidget>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>

class FlightTableModel;
class FlightTableView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace rec {
class Logbook;
}

class LogbookPanel : public QDockWidget {
    Q_OBJECT
    // Every flight, newest in the logbook first, whatever the table shows:
    // maps of id, title, started, ticks, simulatedSeconds, sampleTime,
    // outcome, targetsDestroyed and parentId.
    Q_PROPERTY(QVariantList flights READ flights)
public:
    // Starts the replay of a logged flight; false when it could not.
    using ReplayRequest = std::function<bool(std::int64_t id)>;

    // Opens its own connection to the logbook at `logbookPath`. When that
    // fails the panel says why and stays an empty list with nothing to press.
    // Export and import go through `files` (the program: realFlightFiles()).
    LogbookPanel(const QString& logbookPath, ReplayRequest replay, FlightFiles files, QWidget* parent = nullptr);
    ~LogbookPanel() override;

    // Shows the panel and brings it to the front (the window places its
    // dock first), with the table up to date.
    void open();
    // Reads the logbook again: a flight was stored, changed or ended. A
    // hidden panel only notes it and reads once it shows again.
    void refresh();
    // The flight being flown, 0 while none is: its outcome reads "flying",
    // and it can be replayed but not renamed, exported or deleted while the
    // recorder still writes to it.
    void setLiveFlight(std::int64_t id);
    std::int64_t liveFlight() const { return liveId_; }

    QVariantList flights() const;
    // Whether the logbook opened, and whether it may be written.
    bool available() const { return logbook_ != nullptr; }
    bool readOnly() const;
    // What the panel says about the logbook ("" when all is well).
    QString notice() const;

    // Tests answer the panel's questions themselves.
    void setDialogs(LogbookDialogs dialogs) { dialogs_ = std::move(dialogs); }
    FlightTableModel* model() const { return model_; }
    QTableView* table() const;

public slots:
    // Each as the buttons do it, without asking: the automation surface's
    // calls. The QString ones return "" on success, else the message the
    // pilot would see.
    bool replay(int id);
    QString exportFlight(int id, const QString& path);
    // The imported flight is the newest in the logbook: first in `flights`.
    QString importFlight(const QString& path);
    // The title without the blanks around it; an empty one is refused.
    bool renameFlight(int id, const QString& title);
    bool deleteFlight(int id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The buttons: each works on the selected flight and tells the pilot
    // what went wrong.
    void replaySelected();
    void exportSelected();
    void importChosen();
    void renameSelected();
    void deleteSelected();

    // "" when done, else why not, in the pilot's words.
    QString rename(std::int64_t id, const QString& title);
    QString remove(std::int64_t id);
    // Why the logbook may not be written now ("" when it may).
    QString whyNotWritable() const;
    // Why that flight may not be changed or exported now ("" when it may).
    QString whyNotLive(std::int64_t id) const;

    void reload();
    std::int64_t selectedId() const;
    QString selectedTitle() const;
    void select(std::int64_t id);
    void updateActions();
    void showCount();

    std::unique_ptr<rec::Logbook> logbook_;
    QString openError_;
    ReplayRequest replay_;
    FlightFiles files_;
    LogbookDialogs dialogs_;
    std::int64_t liveId_ = 0;
    bool stale_ = true;  // the table has not read the logbook since it last changed
    FlightTableModel* model_;
    QLineEdit* filter_;
    FlightTableView* table_;
    QPushButton* replayButton_;
    QPushButton* exportButton_;
    QPushButton* importButton_;
    QPushButton* renameButton_;
    QPushButton* deleteButton_;
    QLabel* notice_;
    QLabel* status_;
};
