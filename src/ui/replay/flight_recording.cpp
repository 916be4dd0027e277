/*
 * Ties a Recorder of the cockpit's flight to a logbook writer and, on demand, to a replay engine
 * and tape player. While flying, tick() drives the recorder, and a one-second timer hands what it
 * gained to the writer unless setHeld holds it back. replay() loads and scans a flight, switches
 * the services to replay mode and blocks the recorder; tick() then steps the player instead.
 * leaveReplay undoes this; takeOver continues the replayed flight as a new one whose parent is the
 * replayed id, and exitReplay starts a fresh one. Flights reach a logbook only after keepIn.
 */
#include "ui/replay/flight_recording.h"

#include "cockpit/cockpit.h"
#include "recorder/flight_services.h"
#include "recorder/logbook.h"
#include "recorder/logbook_writer.h"
#include "recorder/recorder.h"
#include "recorder/tape_player.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {
// The logbook gets what the tape gained at least once a second.
constexpr int kFlushMs = 1000;
// Flights shorter than this open without a progress bar.
constexpr int kProgressAfterMs = 300;
}  // namespace

FlightRecording::FlightRecording(Cockpit& cockpit, rec::FlightServices& services, QObject* parent)
    : QObject(parent), cockpit_(cockpit), services_(services),
      recorder_(std::make_unique<rec::Recorder>(cockpit, services, nullptr)) {
    recorder_->setProgramVersion(QCoreApplication::applicationVersion());
    flushTimer_.setInterval(kFlushMs);
    // After a last flush the timer stops itself once no flight is flying; keepHandingOver starts
    // it again when one begins.
    connect(&flushTimer_, &QTimer::timeout, this, [this] {
        recorder_->flush();
        if (!recorder_->flying()) flushTimer_.stop();
    });
    recorder_->onEnded([this](const rec::FlightInfo&) {
        flushTimer_.stop();
        emit logbookChanged();
    });
}

FlightRecording::~FlightRecording() { close(); }

void FlightRecording::wire() { recorder_->wire(); }

void FlightRecording::keepIn(const QString& path) {
    logbookPath_ = path;
    // Opened once before the first flight: brought up to date if it is
    // older, and the flights of a program that died marked as interrupted.
    // Why it cannot be written the writer says once, below.
    QString error;
    // This logbook lives only for the if statement; one that cannot be opened, or is read-only,
    // gets no marking.
    if (std::unique_ptr<rec::Logbook> logbook = rec::Logbook::open(path, &error); logbook && !logbook->readOnly())
        logbook->markInterrupted();
    writer_ = std::make_unique<rec::LogbookWriter>(path);
    // Told on the writer's thread: the news comes over to ours.
    writer_->onFlightStored([this](int key, std::int64_t id) {
        // Queued so that ids_, which maps recorder keys to logbook ids, is only touched on this
        // object's thread, where flightId reads it.
        QMetaObject::invokeMethod(this, [this, key, id] {
            ids_.insert(key, id);
            emit logbookChanged();
        }, Qt::QueuedConnection);
    });
    writer_->onUnavailable([this](const QString& reason) {
        QMetaObject::invokeMethod(this, [this, reason] {
            // However often the writer reports, logbookUnavailable is emitted once.
            if (unavailable_) return;
            unavailable_ = true;
            emit logbookUnavailable(reason);
        }, Qt::QueuedConnection);
    });
    recorder_->setSink(writer_.get());
}

void FlightRecording::begin(const QString& title) {
    recorder_->begin(0, title);
    keepHandingOver();
}

void FlightRecording::keepHandingOver() {
    if (!held_ && recorder_->flying()) flushTimer_.start();
}

void FlightRecording::setHeld(bool held) {
    held_ = held;
    if (held) {
        // Flushing before stopping hands over everything gained so far before the hold begins.
        recorder_->flush();
        flushTimer_.stop();
    } else {
        keepHandingOver();
    }
}

void FlightRecording::close() {
    if (replaying()) leaveReplay();
    // Leaving a replay first restores Flying mode and unblocks the recorder before the flight is
    // ended as closed.
    recorder_->end(rec::outcome::kClosed);
    flushTimer_.stop();
    if (writer_) writer_->flush();
}

void FlightRecording::flush() {
    recorder_->flush();
    if (writer_) writer_->flush();
}

std::int64_t FlightRecording::flightId() const {
    // 0 also while the writer has not yet reported the id stored for this key.
    return recorder_->flying() ? ids_.value(recorder_->key(), 0) : 0;
}

int FlightRecording::flightKey() const { return recorder_->flying() ? recorder_->key() : 0; }

void FlightRecording::tick() {
    // A modal progress dialog processes events while a flight opens; ticks arriving then are
    // dropped.
    if (opening_) return;
    if (!player_) {
        const bool wasFlying = recorder_->flying();
        recorder_->tick();
        // A tick can start a flight, and the hand-over timer must then be started.
        if (!wasFlying && recorder_->flying()) keepHandingOver();
        return;
    }
    // After the end or a fault the player stands still, so each stop is signalled once.
    if (player_->atEnd() || !player_->fault().isEmpty()) return;
    if (!player_->step()) emit replayStopped(player_->fault());
    else if (player_->atEnd()) emit replayFinished();
}

void FlightRecording::placePanel() { recorder_->placePanel(); }
void FlightRecording::calibrate() { recorder_->calibrate(); }

QString FlightRecording::replay(std::int64_t id) {
    if (logbookPath_.isEmpty()) return tr("No logbook is kept.");
    QString error;
    std::unique_ptr<rec::Logbook> logbook = rec::Logbook::open(logbookPath_, &error);
    if (!logbook) return error;
    std::optional<rec::FlightData> flight = logbook->load(id, &error);
    if (!flight) return error;
    // The loaded data gets its logbook id, which becomes replayedId_ and later the parent of a
    // taken-over flight.
    flight->info.id = id;
    return replay(*flight);
}

QString FlightRecording::replay(const rec::FlightData& flight) {
    QString error;
    std::unique_ptr<rec::ReplayEngine> engine = rec::ReplayEngine::open(flight, &error);
    if (!engine) return error;
    // The flight being flown ends as a reset would end it.
    if (replaying()) leaveReplay();
    // Ended before scanning, so a cancelled scan falls back to begin() with a new flight.
    recorder_->end(rec::outcome::kReset);
    opening_ = true;
    QProgressDialog progress(tr("Opening the flight…"), tr("Cancel"), 0, 1000);
    progress.setWindowTitle(QStringLiteral("Aerovane"));
    progress.setMinimumDuration(kProgressAfterMs);
    progress.setWindowModality(Qt::ApplicationModal);
    // done runs from 0 to 1 and maps onto 0..1000; 0.25 shows 250. Returning false cancels the
    // scan.
    engine->scan([&progress](double done) {
        progress.setValue(int(done * 1000));
        return !progress.wasCanceled();
    });
    progress.reset();
    opening_ = false;
    // Cancellation is recognised only by this exact fault text.
    if (engine->fault() == QStringLiteral("Opening the flight was cancelled.")) {
        begin();
        return engine->fault();
    }

    engine_ = std::move(engine);
    replayedId_ = flight.info.id;
    services_.setMode(rec::FlightServices::Mode::Replaying);
    recorder_->setBlocked(true);
    Sim& sim = cockpit_.sim;
    rec::Recorder* recorder = recorder_.get();
    player_ = std::make_unique<rec::TapePlayer>(
        sim, services_,
        rec::TapePlayer::Drive{[recorder] { recorder->tick(); },
                               [recorder](std::uint32_t i) { recorder->runHandler(i); }},
        engine_->flight().tape, engine_->ticks());
    // Applies the state at tick 0 to the sim and resets the service queues before the first step.
    seek(0);
    emit replayStarted();
    // A flight that replays only in part says so now, and plays up to there.
    if (!engine_->fault().isEmpty()) emit replayStopped(engine_->fault());
    return QString();
}

std::int64_t FlightRecording::replayTick() const { return player_ ? player_->ticksRun() : 0; }
std::int64_t FlightRecording::replayTicks() const { return engine_ ? engine_->ticks() : 0; }

bool FlightRecording::seek(std::int64_t tick) {
    // Accepts 0 through ticks() inclusive; returns false when the snapshot's position is not
    // exactly the tick asked for.
    if (!engine_ || tick < 0 || tick > engine_->ticks()) return false;
    const rec::ReplaySnapshot snapshot = engine_->snapshotAt(tick);
    snapshot.state.applyTo(cockpit_.sim);
    services_.resetQueues(snapshot.state.clock);
    player_->setPosition(snapshot.position);
    return snapshot.position.ticksRun == tick;
}

void FlightRecording::leaveReplay() {
    player_.reset();
    engine_.reset();
    services_.setMode(rec::FlightServices::Mode::Flying);
    recorder_->setBlocked(false);
    emit replayEnded();
}

void FlightRecording::takeOver() {
    if (!engine_) return;
    const std::int64_t parent = replayedId_;
    const QString title = tr("Taken over from %1").arg(engine_->flight().info.title);
    // Read before leaveReplay switches the services back to Flying mode. For example, replayed
    // clock 100 s and today's 5000 s give shift 4900, so startTime 40 becomes 4940 and 60 s of
    // flight remain elapsed.
    const double replayedClock = services_.lastClock();
    leaveReplay();
    // The flight goes on from the moment shown, on today's clock: its
    // minutes and its limit note keep their ages.
    Sim& sim = cockpit_.sim;
    const double shift = services_.clock() - replayedClock;
    sim.s.startTime = float(double(sim.s.startTime) + shift);
    sim.limitNoteShownAt += shift;
    recorder_->begin(parent, title);
    keepHandingOver();
}

void FlightRecording::exitReplay() {
    if (!engine_) return;
    leaveReplay();
    // A new flight as Reset starts one.
    cockpit_.sim.f.Command1.press();
    // Starts the hand-over timer if the press began a flight.
    keepHandingOver();
}
