#pragma once
// The autopilot's two step responses, speed and altitude, followed tick by
// tick from what the tick tells its observers. The scope's sampler owns one
// and a lesson in progress owns another: fed the same ticks, they measure
// the same figures.

#include "model/sim_observer.h"
#include "telemetry/step_response.h"

#include <cstdint>

struct AutopilotTerms;
struct Sim;

namespace telemetry {

class StepFollower {
public:
    StepFollower();

    void clear();
    // The autopilot step is about to apply these terms in this tick.
    void autopilotApplies(const AutopilotTerms& terms);
    // A command's or the flight's event since the last tick.
    void happened(SimEvent event);
    // Every step of the tick has run: the tick counts `tick` since the
    // watcher attached and ends at `time` simulated seconds.
    void tickDone(const Sim& sim, std::int64_t tick, double time);

    // The speed in km/h, the altitude in m.
    const StepFigures& speed() const { return speed_.figures(); }
    const StepFigures& altitude() const { return altitude_.figures(); }

private:
    StepResponse speed_;
    StepResponse altitude_;
    double desiredSpeedKmh_ = 0;
    double desiredAltitude_ = 0;
    bool appliedThisTick_ = false;
    bool switchedOn_ = false;  // since the last tick
};

}  // namespace telemetry
