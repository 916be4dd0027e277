#include "recorder/recorder.h"

#include "cockpit/cockpit.h"
#include "model/limits.h"
#include "model/startup.h"
#include "recorder/flight_services.h"
#include "recorder/flight_sink.h"
#include "recorder/start_state.h"
#include "recorder/state_hash.h"
#include "recorder/view_records.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <cmath>

namespace rec {

namespace {

int visibleTargets(const MainForm& f) {
    int n = 0;
    for (const tk::Item& plane : f.Tplane) n += plane.visible();
    return n;
}

}  // namespace

Recorder::Recorder(Cockpit& cockpit, FlightServices& services, FlightSink* sink)
    : cockpit_(cockpit), services_(services), sink_(sink) {
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    wallSeconds_ = [since] { return double(since->nsecsElapsed()) * 1e-9; };
    now_ = [] { return QDateTime::currentDateTime(); };
}

void Recorder::wire() {
    items_ = cockpit_.sim.f.all();
    handlers_.assign(items_.size(), {});
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        tk::Item& item = *items_[i];
        if (item.kind() == tk::Kind::TextBox) textBoxes_.push_back(i);
        if (!item.clickHandler() || isViewRecord(item)) continue;
        handlers_[i] = item.clickHandler();
        item.onClick([this, i] { press(i); });
    }
    seenTextChanges_.assign(textBoxes_.size(), 0);
    seeOutsideState();
}

void Recorder::press(std::uint32_t index) {
    const std::function<void()>& handler = handlers_[index];
    // A handler's own presses and the tick's are part of what they do.
    if (depth_ > 0 || inTick_) {
        handler();
        return;
    }
    if (blocked_) return;
    ++depth_;
    if (&cockpit_.sim.f.Command1 == items_[index]) {
        // Reset ends a flight and starts the next from the state it leaves.
        end(outcome::kReset);
        handler();
        begin();
    } else if (flying_) {
        noteOutsideChanges();
        tape_.press(ticks_, index);
        const double noteShownAt = cockpit_.sim.limitNoteShownAt;
        services_.setContext(FlightServices::Context::Input);
        handler();
        services_.setContext(FlightServices::Context::Idle);
        // The window may have changed while a box of the handler waited: it
        // goes on the tape after the handler and its answers.
        if (flying_) noteWindowChange();
        if (flying_ && placedWithinHandler_) notePlacement();
        placedWithinHandler_ = false;
        if (flying_) seeOutsideState();
        // A handler's readings are all kept: a note it shows has the exact time.
        if (cockpit_.sim.limitNoteShownAt != noteShownAt) replayNoteTime_ = cockpit_.sim.limitNoteShownAt;
    } else {
        handler();
    }
    --depth_;
}

void Recorder::runHandler(std::uint32_t index) {
    ++depth_;
    if (index < handlers_.size() && handlers_[index]) handlers_[index]();
    else items_[index]->press();
    --depth_;
}

void Recorder::noteOutsideChanges() {
    for (std::size_t k = 0; k < textBoxes_.size(); ++k) {
        const tk::Item& box = *items_[textBoxes_[k]];
        if (box.textChanges() == seenTextChanges_[k]) continue;
        seenTextChanges_[k] = box.textChanges();
        tape_.text(ticks_, textBoxes_[k], box.text());
    }
    noteWindowChange();
}

void Recorder::noteWindowChange() {
    const tk::Item& main = cockpit_.sim.f.main;
    if (float(main.width()) == seenWidth_ && float(main.height()) == seenHeight_ && main.visible() == seenVisible_)
        return;
    seenWidth_ = float(main.width());
    seenHeight_ = float(main.height());
    seenVisible_ = main.visible();
    tape_.window(ticks_, seenWidth_, seenHeight_, seenVisible_);
}

void Recorder::seeOutsideState() {
    for (std::size_t k = 0; k < textBoxes_.size(); ++k) seenTextChanges_[k] = items_[textBoxes_[k]]->textChanges();
    const tk::Item& main = cockpit_.sim.f.main;
    seenWidth_ = float(main.width());
    seenHeight_ = float(main.height());
    seenVisible_ = main.visible();
}

void Recorder::tick() {
    Sim& sim = cockpit_.sim;
    if (!flying_) {
        inTick_ = true;
        cockpit_.Timer1_Timer();
        inTick_ = false;
        return;
    }
    noteOutsideChanges();
    // What the flight reads of the clock: the minutes shown and the note's age.
    const double minutesShown = sim.f.dispTime.shownNumber();
    const double noteShownAt = sim.limitNoteShownAt;
    const bool noteUp = sim.f.limitWarning.visible();
    const bool targetsShown = !sim.f.Shape7.visible();
    const int targetsBefore = visibleTargets(sim.f);
    const double step = sim.s.sampleTime;

    services_.setContext(FlightServices::Context::Tick);
    inTick_ = true;
    cockpit_.Timer1_Timer();
    inTick_ = false;
    services_.setContext(FlightServices::Context::Idle);
    keepWhatTheClockDecided(minutesShown, noteShownAt, noteUp);
    ++ticks_;

    info_.simulatedSeconds += step;
    info_.highestAltitude = std::max(info_.highestAltitude, sim.s.altitude);
    topSpeedSquared_ = std::max(topSpeedSquared_, sim.s.speedX * sim.s.speedX + sim.s.speedY * sim.s.speedY);
    if (targetsShown && !sim.f.Shape7.visible()) info_.targetsDestroyed += std::max(0, targetsBefore - visibleTargets(sim.f));
    if (sim.s.altitude > sim.s.groundLevel) airborne_ = true;
    seeOutsideState();
    if (ticks_ % kHashEvery == 0) tape_.hash(ticks_, stateHash(sim));
    // A crash stops the ticks: the flight ends with it.
    if (sim.f.Timer1.interval() == 0) end(outcome::kCrashed);
}

// A replay reads the last kept clock reading where this tick's are not kept.
// They are kept when the minutes shown changed, and when the note would go
// at another tick than it went: then the note's time goes on the tape too.
void Recorder::keepWhatTheClockDecided(double minutesShown, double noteShownAt, bool noteUp) {
    Sim& sim = cockpit_.sim;
    bool keep = sim.f.dispTime.shownNumber() != minutesShown;
    const bool noted = sim.limitNoteShownAt != noteShownAt;
    if (noted || noteUp) {
        // The note's last reading in the tick is the one its age was told by.
        const std::vector<double>& readings = services_.tickReadings();
        const double replayed = keep && !readings.empty() ? readings.back() : services_.keptClock();
        const double replayedNote = noted ? (keep ? sim.limitNoteShownAt : replayed) : replayNoteTime_;
        const double age = replayed - replayedNote;
        const bool replayHides = age > limits::kNoteSeconds || age < 0;
        if (replayHides == sim.f.limitWarning.visible()) {
            tape_.noteTime(ticks_, noteShownAt);
            keep = true;
            replayNoteTime_ = sim.limitNoteShownAt;
        } else {
            replayNoteTime_ = replayedNote;
        }
    }
    services_.endTick(keep);
}

void Recorder::placePanel() {
    MainForm& f = cockpit_.sim.f;
    if (blocked_) return;  // a replay shows the panel where the flight had it
    placeControlPanel(f);
    stretchDesiredAltitudeLine(f);
    if (!flying_) return;
    // Within a handler (the window laid out anew while a box of its waits
    // for an answer) the placement goes on the tape after the handler and
    // its answers: a handler's answers follow it, and no handler reads the
    // panel's place after its box.
    if (depth_ > 0) {
        placedWithinHandler_ = true;
        return;
    }
    notePlacement();
}

void Recorder::notePlacement() {
    // The size the placement saw comes first, then the placement itself.
    noteOutsideChanges();
    tape_.placePanel(ticks_);
    seeOutsideState();
}

void Recorder::calibrate() {
    if (blocked_) return;
    if (flying_) {
        noteOutsideChanges();
        tape_.calibrate(ticks_);
        services_.setContext(FlightServices::Context::Input);
    }
    sampletime(cockpit_.sim);
    services_.setContext(FlightServices::Context::Idle);
    if (flying_) seeOutsideState();
}

void Recorder::begin(std::int64_t parentId, const QString& title) {
    const Sim& sim = cockpit_.sim;
    flying_ = true;
    ++key_;
    ticks_ = 0;
    tape_ = TapeWriter();
    flushedBytes_ = 0;
    start_ = encodeStart(StartState::of(sim, services_.lastClock()));
    info_ = FlightInfo();
    info_.started = now_();
    // The date has a column of its own: the title waits for the pilot's.
    info_.title = title.isEmpty() ? QStringLiteral("Untitled flight") : title;
    info_.sampleTime = sim.s.sampleTime;
    info_.angleGainStart = info_.angleGainEnd = sim.s.angleGain;
    info_.thrustGainStart = info_.thrustGainEnd = sim.s.thrustGain;
    info_.highestAltitude = sim.s.altitude;
    info_.parentId = parentId;
    info_.programVersion = version_;
    topSpeedSquared_ = sim.s.speedX * sim.s.speedX + sim.s.speedY * sim.s.speedY;
    airborne_ = false;
    wallStart_ = wallSeconds_();
    services_.recordInto(&tape_, &ticks_);
    services_.setKeptClock(services_.lastClock());
    replayNoteTime_ = sim.limitNoteShownAt;
    handedOver_ = false;
    seeOutsideState();
}

bool Recorder::handOver() {
    if (handedOver_) return true;
    if (ticks_ == 0 || !sink_) return false;
    sink_->flightBegan(key_, info_, start_);
    handedOver_ = true;
    return true;
}

bool Recorder::landed() const {
    const FlightState& s = cockpit_.sim.s;
    return airborne_ && s.altitude <= s.groundLevel && cockpit_.sim.f.Timer1.interval() > 0;
}

void Recorder::updateFacts() {
    info_.ticks = ticks_;
    info_.wallSeconds = wallSeconds_() - wallStart_;
    info_.angleGainEnd = cockpit_.sim.s.angleGain;
    info_.thrustGainEnd = cockpit_.sim.s.thrustGain;
    info_.topSpeed = std::sqrt(topSpeedSquared_);
}

void Recorder::flush() {
    if (!flying_) return;
    // Nothing flown or done since the last hand-over: nothing to hand over.
    if (handedOver_ && tape_.bytes().size() == flushedBytes_ && info_.ticks == ticks_) return;
    updateFacts();
    if (!handOver()) return;
    const QByteArray more = tape_.bytes().mid(flushedBytes_);
    flushedBytes_ = tape_.bytes().size();
    sink_->flightGrew(key_, info_, more);
}

void Recorder::end(const QString& outcome) {
    if (!flying_) return;
    updateFacts();
    const bool quiet = outcome == outcome::kReset || outcome == outcome::kClosed;
    info_.outcome = quiet && landed() ? outcome::kLanded : outcome;
    flying_ = false;
    services_.recordInto(nullptr, nullptr);
    if (handOver()) {
        const QByteArray more = tape_.bytes().mid(flushedBytes_);
        flushedBytes_ = tape_.bytes().size();
        sink_->flightEnded(key_, info_, more);
    }
    if (ended_) ended_(info_);
}

}  // namespace rec
