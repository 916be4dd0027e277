/*
 * Records each tick it observes. The law callbacks set flags for the tick, and happened() queues
 * events. tickDone() then stamps the queued events, writes a log row, pushes a reading into every
 * strip and decides which law was in charge, clearing the flags for the next tick.
 */
#include "telemetry/sampler.h"

#include "model/sim.h"
#include "model/units.h"

#include <cmath>

namespace telemetry {

Sampler::Sampler()
    : strips_{Strip(kSpans[0]), Strip(kSpans[1]), Strip(kSpans[2])} {}

// Copies every field except sim_, which stays null.
Sampler::Sampler(const Sampler& other)
    : time_(other.time_),
      ticks_(other.ticks_),
      pending_(other.pending_),
      pendingCount_(other.pendingCount_),
      autopilotThisTick_(other.autopilotThisTick_),
      lockThisTick_(other.lockThisTick_),
      log_(other.log_),
      law_(other.law_),
      steps_(other.steps_),
      strips_(other.strips_),
      events_(other.events_) {}

Sampler::~Sampler() { detach(); }

// Unlike attach, keeps the time, tick count, log and strips, so a copied sampler's record runs on
// across the copy.
void Sampler::follow(Sim& sim) {
    detach();
    sim_ = &sim;
    sim.watch(this);
}

void Sampler::attach(Sim& sim) {
    detach();
    // clear() resets everything the tick feeds, the step follower and the law snapshot included,
    // so the new flight starts from tick 0.
    clear();
    sim_ = &sim;
    sim.watch(this);
}

void Sampler::detach() {
    // Unwatches only while attached, so a second detach, or the destructor's after an explicit
    // one, does nothing more.
    if (sim_) sim_->unwatch(this);
    sim_ = nullptr;
}

void Sampler::clear() {
    time_ = 0;
    ticks_ = 0;
    for (Strip& strip : strips_) strip.clear();
    events_.clear();
    pendingCount_ = 0;
    law_ = LawSnapshot();
    autopilotThisTick_ = lockThisTick_ = false;
    steps_.clear();
    log_.clear();
}

void Sampler::autopilotApplies(const Sim& sim, const AutopilotTerms& terms) {
    law_.autopilot = terms;
    law_.piValue = sim.s.piValue;
    autopilotThisTick_ = true;
    steps_.autopilotApplies(terms);
}

void Sampler::lockApplies(const Sim& sim, int k, const LockLaw& law) {
    law_.lock = law;
    law_.target = k;
    law_.piValue = sim.s.piValue;
    lockThisTick_ = true;
}

void Sampler::tickDone(const Sim& sim) {
    const FlightState& s = sim.s;
    ++ticks_;
    time_ += s.sampleTime;
    std::uint8_t marks = 0;
    // Each queued event becomes a mark with this tick's time and number, and sets its own bit in
    // the row's event mask.
    for (int i = 0; i < pendingCount_; ++i) {
        events_.push({time_, ticks_, pending_[i]});
        marks |= std::uint8_t(1u << unsigned(pending_[i]));
    }
    pendingCount_ = 0;
    // The autopilot holds the horizontal speed, so that is the one shown.
    const double speed = kmhFromMetresPerSecond(std::abs(s.speedX));
    const double desiredSpeed = kmhFromMetresPerSecond(law_.autopilot.desiredSpeed);
    // The step follower gets the same tick number and time as the event marks and the log row.
    steps_.tickDone(sim, ticks_, time_);

    log_.countTick();
    LogRow& row = log_.addRow();
    row.time = time_;
    row.x = s.planeX;
    row.altitude = float(s.altitude);
    row.speedX = float(s.speedX);
    row.speedY = float(s.speedY);
    row.thrust = float(s.thrust);
    row.wingAngle = float(s.wingAngle);
    // Without an autopilot step this tick the desired values go in as kNone, and the reading's
    // desired values are left unset, so no target shows for a tick in which the autopilot read
    // none.
    row.desiredSpeed = autopilotThisTick_ ? float(law_.autopilot.desiredSpeed) : kNone;
    row.desiredAltitude = autopilotThisTick_ ? float(law_.autopilot.desiredAltitude) : kNone;
    row.events = marks;
    row.autopilot = s.autoPilotOn;
    row.lock = !sim.f.Shape10.visible();

    Reading r;
    r.value[kSpeed] = float(speed);
    r.value[kAltitude] = float(kmFromMetres(s.altitude));
    r.value[kThrust] = float(s.thrust);
    // Degrees as the angle readout converts them, so the limits read 45.
    r.value[kWing] = float(degreesFromRadians(s.wingAngle, s.piValue));
    if (autopilotThisTick_) {
        r.desiredSpeed = float(desiredSpeed);
        r.desiredAltitude = float(kmFromMetres(law_.autopilot.desiredAltitude));
    }
    // Read once: the strips could change time_ for all the compiler knows.
    const double time = time_;
    for (Strip& strip : strips_) strip.add(time, r);

    // The lock, when both ran, wrote last: its commands are the ones flown.
    law_.inCharge = lockThisTick_        ? LawInCharge::Lock
                    : autopilotThisTick_ ? LawInCharge::Autopilot
                                         : LawInCharge::None;
    // Cleared so that the next tick's choice of the law in charge sees only that tick's callbacks.
    autopilotThisTick_ = lockThisTick_ = false;
}

void Sampler::happened(SimEvent event) {
    steps_.happened(event);
    // The step follower sees every event, even once the pending queue is full.
    if (pendingCount_ < kPendingCapacity) pending_[pendingCount_++] = event;
}

}  // namespace telemetry
