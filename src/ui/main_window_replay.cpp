// The window's side of the flight recorder: the replay bar, the cockpit in
// replay and back, and the notes in the menu bar's corner.

#include "ui/main_window.h"

#include "recorder/recorder.h"
#include "ui/peers.h"
#include "ui/logbook/flight_files.h"
#include "ui/logbook/logbook_panel.h"
#include "ui/replay/flight_recording.h"
#include "ui/replay/replay_bar.h"
#include "ui/scope/scope_window.h"

#include <QLabel>
#include <QMessageBox>

namespace {
// How long a note stays in the corner before the pace shows again.
constexpr double kNoticeSeconds = 8;
}  // namespace

void MainWindow::buildReplay() {
    form().logbook_m.onClick([this] { openLogbook(); });
    recording_ = new FlightRecording(*cockpit_, *flightServices_, this);
    // Every handler is wired by now: the recorder wraps them.
    recording_->wire();
    connect(recording_, &FlightRecording::replayStarted, this, &MainWindow::enterReplay);
    connect(recording_, &FlightRecording::replayEnded, this, &MainWindow::leaveReplay);
    connect(recording_, &FlightRecording::replayStopped, this, &MainWindow::replayStopped);
    connect(recording_, &FlightRecording::replayFinished, this, [this] {
        if (!pace_.paused()) form().pause_m.press();
        showReplay();
    });
    connect(recording_, &FlightRecording::logbookChanged, this, [this] {
        if (!logbook_) return;
        logbook_->setLiveFlight(recording_->flightId());
        logbook_->refresh();
    });
    connect(recording_, &FlightRecording::logbookUnavailable, this,
            [this](const QString& reason) { showNotice(tr("Logbook unavailable: %1").arg(reason)); });

    replayBar_ = new ReplayBar(this);
    addToolBar(Qt::BottomToolBarArea, replayBar_);
    replayBar_->hide();
    connect(replayBar_, &ReplayBar::playPressed, this, [this] {
        // At the end, Play starts the flight again from its beginning.
        if (pace_.paused() && recording_->replayTick() >= recording_->replayTicks()) replaySeek(0);
        form().pause_m.press();
        showReplay();
    });
    connect(replayBar_, &ReplayBar::stepPressed, this, [this] {
        if (!pace_.paused()) form().pause_m.press();
        form().step_m.press();
        showReplay();
    });
    connect(replayBar_, &ReplayBar::seekRequested, this, [this](qint64 tick) { replaySeek(int(tick)); });
    connect(replayBar_, &ReplayBar::takeOverPressed, this, &MainWindow::takeOver);
    connect(replayBar_, &ReplayBar::exitPressed, this, &MainWindow::exitReplay);
}

void MainWindow::keepFlightsIn(const QString& path) { recording_->keepIn(path); }

void MainWindow::openLogbook() {
    if (!logbook_) {
        logbook_ = new LogbookPanel(
            recording_->logbookPath(), [this](std::int64_t id) { return replayFromLogbook(id); },
            realFlightFiles(), this);
        logbook_->setLiveFlight(recording_->flightId());
    }
    showInstrument(logbook_);
    logbook_->open();
}

bool MainWindow::replayFromLogbook(std::int64_t id) {
    const QString error = recording_->replay(id);
    if (error.isEmpty()) return true;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Aerovane"), error, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
}

int MainWindow::flightId() const { return int(recording_->flightId()); }
bool MainWindow::replaying() const { return recording_ && recording_->replaying(); }
int MainWindow::replayTick() const { return int(recording_->replayTick()); }
int MainWindow::replayTicks() const { return int(recording_->replayTicks()); }

bool MainWindow::replaySeek(int tick) {
    if (!replaying()) return false;
    const bool sought = recording_->seek(tick);
    // The scope samples the replay on from the place sought.
    if (scope_) scope_->sampleAfresh();
    showReplay();
    return sought;
}

void MainWindow::takeOver() { recording_->takeOver(); }
void MainWindow::exitReplay() { recording_->exitReplay(); }

void MainWindow::enterReplay() {
    // A replay opens paused at its start; the pilot's boxes take no typing.
    if (!pace_.paused()) form().pause_m.press();
    for (auto* box : clientArea_->findChildren<TextBoxPeer*>()) box->setReadOnly(true);
    const rec::ReplayEngine& engine = *recording_->engine();
    replayBar_->setFlight(engine.ticks(), engine.flight().info.sampleTime, engine.marks());
    replayBar_->show();
    if (scope_) scope_->sampleAfresh();
    showReplay();
    showPace(true);
}

void MainWindow::leaveReplay() {
    for (auto* box : clientArea_->findChildren<TextBoxPeer*>()) box->setReadOnly(false);
    replayBar_->hide();
    // The rules see the window as it is again.
    recordOuterSize();
    if (pace_.paused()) form().pause_m.press();
    showPace(true);
}

void MainWindow::showReplay() {
    if (!replaying()) return;
    replayBar_->showPlace(recording_->replayTick(), !pace_.paused());
}

void MainWindow::replayStopped(const QString& why) {
    if (!pace_.paused()) form().pause_m.press();
    showReplay();
    showNotice(tr("Replay stopped"));
    // Said at once and plainly, without holding up the window.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Aerovane"), why, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("replayStoppedBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainWindow::showNotice(const QString& notice) {
    notice_ = notice;
    noticeUntil_ = wallSeconds() + kNoticeSeconds;
    showPace(true);
    QTimer::singleShot(int(kNoticeSeconds * 1000) + 50, this, [this] { showPace(true); });
}
