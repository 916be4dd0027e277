#pragma once
// The gain map, an instrument docked beside the cockpit (or floated to a
// window of its own): flies a grid of autopilot gain pairs from a copy of
// the present flight on a thread pool of its own, fills in the map as cells
// come back, and applies a clicked cell's gains as a pilot would. The
// window's own flight goes on untouched meanwhile.

#include "telemetry/gain_map.h"

#include <QDockWidget>
#include <QThreadPool>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GainMapView;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
struct Sim;

Q_DECLARE_METATYPE(gainmap::GainCell)

class GainMapWindow : public QDockWidget {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress)
    Q_PROPERTY(QVariantList cells READ cells)
public:
    // `randomNow` tells where the window's random sequence stands, so that a
    // cell draws the numbers the window's flight would draw.
    GainMapWindow(Sim& sim, std::function<tk::FixedSequenceRandom()> randomNow, QWidget* parent);
    ~GainMapWindow() override;

    void open();

    double progress() const;
    QVariantList cells() const;
    bool computing() const { return job_ != nullptr && done_ < job_->cellCount() && !job_->cancelled(); }
    // True while a worker still flies a cell (a cancelled one stops within a
    // fraction of a millisecond).
    bool workersBusy() const { return pool_.activeThreadCount() > 0; }
    int workerThreads() const { return pool_.maxThreadCount(); }
    const gainmap::GainMapJob* job() const { return job_.get(); }
    GainMapView* view() const { return view_; }
    QString note() const;

public slots:
    void start();
    void cancel();
    // What a click on that cell does: its gains into the gain boxes, then Apply.
    void applyCell(int index);

signals:
    // From a worker thread; the window takes it on its own thread.
    void cellFlown(quint64 run, int index, const gainmap::GainCell& cell);
    void progressChanged(double progress);
    // The map is complete or was cancelled.
    void finished();

private:
    void onCellFlown(quint64 run, int index, const gainmap::GainCell& cell);
    void showProgress();

    Sim& sim_;
    std::function<tk::FixedSequenceRandom()> randomNow_;
    QThreadPool pool_;
    std::shared_ptr<gainmap::GainMapJob> job_;
    std::vector<std::optional<gainmap::GainCell>> cells_;
    int done_ = 0;
    quint64 run_ = 0;
    GainMapView* view_;
    QComboBox* gridBox_;
    QSpinBox* secondsBox_;
    QPushButton* startButton_;
    QPushButton* cancelButton_;
    QProgressBar* progressBar_;
    QLabel* note_;
    QLabel* status_;
};
