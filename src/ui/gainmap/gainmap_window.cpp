/*
 * Flies a grid of autopilot gain pairs on the window's own thread pool and paints each cell's
 * outcome into the map as it comes back. start() snapshots the present flight, builds a GainMapJob
 * around a centre pair and hands it to flyCells. Workers report through cellFlown, and the queued
 * connection delivers each cell to onCellFlown on the window's thread, which fills cells_, the
 * view and the progress. A run counter discards cells from an earlier start. cancel() and the
 * destructor stop the job before anything else.
 */
#include "ui/gainmap/gainmap_window.h"

#include "model/sim.h"
#include "toolkit/number_text.h"
#include "telemetry/gain_map_pool.h"
#include "ui/gainmap/gain_map_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

using gainmap::GainCell;
using gainmap::GainMapJob;

namespace {

// A cell flight keeps a core busy: the window's own thread keeps one to
// itself, so its ticks and its painting never wait for a cell.
int workerCount() { return std::max(1, QThread::idealThreadCount() - 1); }

// One entry of cells(): a cell not yet flown has an empty outcome and no figures, so it can be
// told apart from a flown one.
QVariantMap cellMap(double angleGain, double thrustGain, const std::optional<GainCell>& cell) {
    QVariantMap m{{QStringLiteral("angleGain"), angleGain}, {QStringLiteral("thrustGain"), thrustGain}};
    if (!cell) {
        m.insert(QStringLiteral("outcome"), QString());
        return m;
    }
    m.insert(QStringLiteral("outcome"), gainmap::outcomeName(cell->outcome));
    m.insert(QStringLiteral("settlingTime"), cell->settlingTime);
    m.insert(QStringLiteral("swing"), cell->swing);
    m.insert(QStringLiteral("limitShare"), cell->limitShare);
    return m;
}

}  // namespace

// Registering GainCell lets the queued cellFlown connection carry it from a worker thread to this
// one.
GainMapWindow::GainMapWindow(Sim& sim, std::function<tk::FixedSequenceRandom()> randomNow, QWidget* parent)
    : QDockWidget(QStringLiteral("Gain Map"), parent), sim_(sim), randomNow_(std::move(randomNow)) {
    qRegisterMetaType<GainCell>();
    setObjectName(QStringLiteral("gainmap"));
    pool_.setMaxThreadCount(workerCount());

    gridBox_ = new QComboBox;
    gridBox_->setObjectName(QStringLiteral("gainmapGrid"));
    // The item data holds the grid size that start() reads back through currentData().
    gridBox_->addItem(QStringLiteral("25 × 25"), gainmap::kCoarseGrid);
    gridBox_->addItem(QStringLiteral("41 × 41"), gainmap::kFineGrid);
    auto* gridLabel = new QLabel(QStringLiteral("&Grid:"));
    gridLabel->setBuddy(gridBox_);

    secondsBox_ = new QSpinBox;
    secondsBox_->setObjectName(QStringLiteral("gainmapSeconds"));
    secondsBox_->setRange(gainmap::kMinSeconds, gainmap::kMaxSeconds);
    secondsBox_->setValue(gainmap::kDefaultSeconds);
    secondsBox_->setSuffix(QStringLiteral(" s"));
    secondsBox_->setToolTip(QStringLiteral("Simulated time each cell flies"));
    auto* secondsLabel = new QLabel(QStringLiteral("&Each flight:"));
    secondsLabel->setBuddy(secondsBox_);

    startButton_ = new QPushButton(QStringLiteral("&Start"));
    startButton_->setObjectName(QStringLiteral("gainmapStart"));
    cancelButton_ = new QPushButton(QStringLiteral("&Cancel"));
    cancelButton_->setObjectName(QStringLiteral("gainmapCancel"));
    cancelButton_->setEnabled(false);
    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("gainmapProgress"));
    // Thousandths of the map: showProgress() scales the 0..1 fraction by 1000.
    progressBar_->setRange(0, 1000);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(gridLabel);
    top->addWidget(gridBox_);
    top->addSpacing(12);
    top->addWidget(secondsLabel);
    top->addWidget(secondsBox_);
    top->addSpacing(12);
    top->addWidget(startButton_);
    top->addWidget(cancelButton_);
    top->addStretch(1);

    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("gainmapNote"));
    note_->setWordWrap(true);
    status_ = new QLabel(QStringLiteral("Each cell flies the present flight on with its own gains."));
    status_->setObjectName(QStringLiteral("gainmapStatus"));
    status_->setWordWrap(true);
    view_ = new GainMapView;
    auto* legend = new QLabel(QStringLiteral(
        "<span style='color:#2eaa2e'>■</span> settled (brighter: sooner) &nbsp; "
        "<span style='color:#e08020'>■</span><span style='color:#8b1010'>■</span> still swinging "
        "(redder: wider) &nbsp; ■ crashed &nbsp; ▨ a limit held more than half the flight &nbsp; "
        "<span style='color:#1565c0'>○</span> the gains flown now. Hover a cell for its figures; "
        "click it to apply its gains."));
    legend->setWordWrap(true);

    // The progress has a line of its own: docked beside the cockpit, the
    // instrument may be narrow.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(top);
    layout->addWidget(progressBar_);
    layout->addWidget(status_);
    layout->addWidget(note_);
    layout->addWidget(view_, 1);
    layout->addWidget(legend);

    connect(startButton_, &QPushButton::clicked, this, &GainMapWindow::start);
    connect(cancelButton_, &QPushButton::clicked, this, &GainMapWindow::cancel);
    connect(view_, &GainMapView::cellClicked, this, &GainMapWindow::applyCell);
    // Queued, so onCellFlown always runs later from this window's event loop and never inside a
    // worker's call.
    connect(this, &GainMapWindow::cellFlown, this, &GainMapWindow::onCellFlown, Qt::QueuedConnection);
    setWidget(content);
}

// The order matters: cancel the job, drop tasks not yet begun, then wait for the running ones.
// Without the wait a worker could emit into a destroyed window.
GainMapWindow::~GainMapWindow() {
    // The workers emit into this window: none may be left running.
    if (job_) job_->cancel();
    pool_.clear();
    pool_.waitForDone();
}

void GainMapWindow::open() {
    view_->setPresentGains(sim_.s.angleGain, sim_.s.thrustGain);
    show();
    raise();
}

// The previous job is cancelled and its waiting cells are dropped before any check. A refused
// start still ends the earlier map, and job_ is then left cancelled, so computing() is false.
void GainMapWindow::start() {
    if (job_) job_->cancel();
    pool_.clear();
    note_->clear();

    // A zero timer interval is taken as a crashed flight, and no map is drawn of it.
    if (sim_.f.Timer1.interval() == 0) {
        note_->setText(QStringLiteral("The flight has crashed: reset it (F8) before drawing a map of it."));
        return;
    }
    const int grid = gridBox_->currentData().toInt();
    const int seconds = secondsBox_->value();
    // Returns without a note.
    if (!gainmap::validGrid(grid) || !gainmap::validSeconds(seconds)) return;  // the boxes allow no other
    const gainmap::MapCentre centre = gainmap::mapCentre(sim_);
    gainmap::FlightSnapshot snapshot =
        gainmap::takeSnapshot(sim_, sim_.sys.clock(), randomNow_ ? randomNow_() : tk::FixedSequenceRandom());
    if (!gainmap::desiredValuesReadable(snapshot)) {
        note_->setText(QStringLiteral("The desired speed or altitude box holds no number: the autopilot "
                                      "would have nothing to fly to."));
        return;
    }
    note_->setText(centre.note);

    job_ = std::make_shared<GainMapJob>(std::move(snapshot), centre.angleGain, centre.thrustGain, grid, seconds);
    // One empty slot per cell; cells() reports those slots as unflown.
    cells_.assign(std::size_t(job_->cellCount()), std::nullopt);
    done_ = 0;
    // Each start stamps its cells with a fresh run number. Cells of run 3 still queued after run 4
    // began fail the check in onCellFlown and are dropped.
    const quint64 run = ++run_;
    view_->setAxes(job_->angleGains(), job_->thrustGains(), seconds);
    view_->setPresentGains(sim_.s.angleGain, sim_.s.thrustGain);
    status_->setText(QStringLiteral("Flying %1 cells of %2 s each (%3 ticks at a step of %4 s) around the gains %5 and %6…")
                         .arg(job_->cellCount())
                         .arg(seconds)
                         .arg(job_->ticksPerCell())
                         .arg(tk::numberText(job_->snapshot().s.sampleTime), tk::numberText(centre.angleGain),
                              tk::numberText(centre.thrustGain)));
    cancelButton_->setEnabled(true);
    showProgress();

    // Each cell comes back by signal as soon as it is flown.
    gainmap::flyCells(job_, pool_, [this, run](int index, const GainCell& cell) { emit cellFlown(run, index, cell); });
}

// Does nothing unless a map is in progress. done_ is left as it stands, so the status can say how
// far the map got.
void GainMapWindow::cancel() {
    if (!job_ || !computing()) return;
    job_->cancel();
    pool_.clear();
    cancelButton_->setEnabled(false);
    status_->setText(QStringLiteral("Cancelled after %1 of %2 cells.").arg(done_).arg(job_->cellCount()));
    emit finished();
}

void GainMapWindow::onCellFlown(quint64 run, int index, const GainCell& cell) {
    // Drops cells of an earlier run, and any that arrive after a cancel, so done_ stops counting
    // once cancelled.
    if (run != run_ || !job_ || job_->cancelled()) return;
    cells_[std::size_t(index)] = cell;
    ++done_;
    view_->setCell(index, cell);
    showProgress();
    // The map is complete once done_ reaches the cell count. The tally below dereferences every
    // slot and counts on each index having been reported.
    if (done_ < job_->cellCount()) return;
    int settled = 0, crashed = 0;
    for (const auto& c : cells_) {
        // A bool adds 0 or 1; the cells that neither settled nor crashed are counted as still
        // swinging.
        settled += c->outcome == gainmap::Outcome::Settled;
        crashed += c->outcome == gainmap::Outcome::Crashed;
    }
    status_->setText(QStringLiteral("%1 cells: %2 settled, %3 still swinging, %4 crashed (step %5 s, %6 ticks a cell).")
                         .arg(job_->cellCount())
                         .arg(settled)
                         .arg(job_->cellCount() - settled - crashed)
                         .arg(crashed)
                         .arg(tk::numberText(job_->snapshot().s.sampleTime))
                         .arg(job_->ticksPerCell()));
    cancelButton_->setEnabled(false);
    emit finished();
}

void GainMapWindow::showProgress() {
    // For example, 313 of 625 cells gives 0.5008, and the bar is set to 500.
    progressBar_->setValue(int(progress() * 1000));
    emit progressChanged(progress());
}

// 0 before any start; otherwise the share of cells flown.
double GainMapWindow::progress() const {
    if (!job_) return 0;
    return double(done_) / double(job_->cellCount());
}

// One map per cell in the job's order, including cells not yet flown. The list is empty before the
// first start.
QVariantList GainMapWindow::cells() const {
    QVariantList out;
    if (!job_) return out;
    for (int i = 0; i < job_->cellCount(); ++i)
        out << cellMap(job_->angleGain(i), job_->thrustGain(i), cells_[std::size_t(i)]);
    return out;
}

QString GainMapWindow::note() const { return note_->text(); }

// An index with no job, or outside the grid, is ignored. The gains go through the form's own
// controls, so they take effect as the form's Apply handles them.
void GainMapWindow::applyCell(int index) {
    if (!job_ || index < 0 || index >= job_->cellCount()) return;
    MainForm& f = sim_.f;
    // As a pilot would: open Control Parameters, type both gains, press Apply.
    if (!f.ControlParametersFrame.visible()) f.contparam.press();
    f.AngleGainTxtBox.setText(tk::numberText(job_->angleGain(index)));
    f.ThrustGainTxtBox.setText(tk::numberText(job_->thrustGain(index)));
    f.Command18.press();
    // The marker reads the gains back from the sim after Apply, so it shows what Apply accepted.
    view_->setPresentGains(sim_.s.angleGain, sim_.s.thrustGain);
}
