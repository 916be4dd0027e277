#include "telemetry/sampler.h"

#include "model/sim.h"
#include "model/units.h"

#include <cmath>

namespace telemetry {

Sampler::Sampler() : strips_{Strip(kSpans[0]), Strip(kSpans[1]), Strip(kSpans[2])} {}

Sampler::~Sampler() { detach(); }

void Sampler::attach(Sim& sim) {
    detach();
    clear();
    sim_ = &sim;
    sim.observer = this;
}

void Sampler::detach() {
    if (sim_ && sim_->observer == this) sim_->observer = nullptr;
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
}

void Sampler::autopilotApplies(const Sim& sim, const AutopilotTerms& terms) {
    law_.autopilot = terms;
    law_.piValue = sim.s.piValue;
    autopilotThisTick_ = true;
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
    for (int i = 0; i < pendingCount_; ++i) events_.push({time_, ticks_, pending_[i]});
    pendingCount_ = 0;

    Reading r;
    // The autopilot holds the horizontal speed, so that is the one shown.
    r.value[kSpeed] = float(kmhFromMetresPerSecond(std::abs(s.speedX)));
    r.value[kAltitude] = float(kmFromMetres(s.altitude));
    r.value[kThrust] = float(s.thrust);
    // Degrees as the angle readout converts them, so the limits read 45.
    r.value[kWing] = float(degreesFromRadians(s.wingAngle, s.piValue));
    if (autopilotThisTick_) {
        r.desiredSpeed = float(kmhFromMetresPerSecond(law_.autopilot.desiredSpeed));
        r.desiredAltitude = float(kmFromMetres(law_.autopilot.desiredAltitude));
    }
    for (Strip& strip : strips_) strip.add(time_, r);

    // The lock, when both ran, wrote last: its commands are the ones flown.
    law_.inCharge = lockThisTick_        ? LawInCharge::Lock
                    : autopilotThisTick_ ? LawInCharge::Autopilot
                                         : LawInCharge::None;
    autopilotThisTick_ = lockThisTick_ = false;
}

void Sampler::happened(SimEvent event) {
    if (pendingCount_ < kPendingCapacity) pending_[pendingCount_++] = event;
}

}  // namespace telemetry
