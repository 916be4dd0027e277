#pragma once
// What an attempt has done so far, kept up tick by tick: the quantities of
// the flight as the panel shows them, what the attempt has achieved (how
// far it went, whether it left the ground, its hits), and the autopilot's
// step responses measured as the scope measures them. Fixed size: a tick
// writes numbers into place and allocates nothing.

#include "lessons/quantity.h"
#include "model/sim_observer.h"
#include "telemetry/step_follower.h"

#include <cstdint>

struct Sim;

namespace lessons {

class FlightWatch {
public:
    // The attempt starts from the flight as it stands.
    void start(const Sim& sim);
    void autopilotApplies(const AutopilotTerms& terms) { steps_.autopilotApplies(terms); }
    void happened(SimEvent event);
    // After every step of a tick.
    void tickDone(const Sim& sim);

    const Readings& readings() const { return readings_; }
    double time() const { return time_; }
    std::int64_t ticks() const { return ticks_; }
    const telemetry::StepFollower& steps() const { return steps_; }

private:
    void read(const Sim& sim);

    Readings readings_{};
    telemetry::StepFollower steps_;
    double time_ = 0;
    std::int64_t ticks_ = 0;
    double startX_ = 0;
    double farthest_ = 0;
    bool airborne_ = false;
    bool crashed_ = false;
    int targetsSeen_ = 0;  // target sprites shown after the last tick
    int destroyed_ = 0;
};

}  // namespace lessons
