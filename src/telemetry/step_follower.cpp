#include "telemetry/step_follower.h"

#include "model/autopilot.h"
#include "model/sim.h"
#include "model/units.h"
#include "telemetry/settle_band.h"

#include <cmath>

namespace telemetry {

StepFollower::StepFollower() : speed_(kSpeedBandFloorKmh), altitude_(kAltitudeBandFloorMetres) {}

void StepFollower::clear() { *this = StepFollower(); }

void StepFollower::autopilotApplies(const AutopilotTerms& terms) {
    desiredSpeedKmh_ = kmhFromMetresPerSecond(terms.desiredSpeed);
    desiredAltitude_ = terms.desiredAltitude;
    appliedThisTick_ = true;
}

void StepFollower::happened(SimEvent event) {
    if (event == SimEvent::AutopilotOn) switchedOn_ = true;
}

void StepFollower::tickDone(const Sim& sim, std::int64_t tick, double time) {
    // The autopilot holds the horizontal speed, so that is the one measured.
    const double speed = kmhFromMetresPerSecond(std::abs(sim.s.speedX));
    const double altitude = sim.s.altitude;
    if (appliedThisTick_) {
        // A step begins when the autopilot is switched on, or when a desired
        // value it reads changes while it flies.
        auto follow = [&](StepResponse& loop, double value, double desired) {
            const StepFigures& f = loop.figures();
            if (switchedOn_ || !f.measuring || f.frozen || f.target != desired)
                loop.start(tick, time, value, desired);
            else
                loop.add(time, value);
        };
        follow(speed_, speed, desiredSpeedKmh_);
        follow(altitude_, altitude, desiredAltitude_);
    } else if (sim.s.autoPilotOn) {
        // On, but a box holds no number this tick: the airplane flies on with
        // the last commands toward the same targets.
        speed_.add(time, speed);
        altitude_.add(time, altitude);
    } else {
        speed_.freeze();
        altitude_.freeze();
    }
    appliedThisTick_ = false;
    switchedOn_ = false;
}

}  // namespace telemetry
