/*
 * Keeps the readings of one attempt current as the flight runs. start resets the watch, records
 * where the plane began and how many target sprites show, then takes a first reading. Each
 * tickDone advances the tick count and time, feeds the step follower, updates the farthest
 * distance, takeoff and hit count, and then rewrites every reading in place through read. happened
 * passes events on to the step follower and latches a crash. start must come before the first
 * tickDone, because distance and hits are measured against what it records.
 */
#include "lessons/flight_watch.h"

#include "model/flight_step.h"
#include "model/sim.h"
#include "model/units.h"
#include "targets/target_planes.h"

#include <algorithm>
#include <cmath>

namespace lessons {

namespace {

// visible() adds 0 or 1 per sprite, so three shown out of kCount gives 3.
int targetsOnScreen(const Sim& sim) {
    int n = 0;
    for (int i = 0; i < targets::kCount; ++i) n += sim.f.Tplane[i].visible();
    return n;
}

// The code takes the targets as shown exactly when Shape7 is not visible.
bool targetsShown(const Sim& sim) { return !sim.f.Shape7.visible(); }

void put(Readings& r, Quantity q, double v) { r[std::size_t(q)] = v; }

// The figures as a lesson reads them: NaN until the response has done what
// the figure measures; an overshoot of 0 while the response has not passed
// its target, so that one that never does meets any limit on it.
void putStep(Readings& r, const telemetry::StepFigures& f, Quantity rise, Quantity overshoot, Quantity peak,
             Quantity settling, Quantity error) {
    constexpr double nan = telemetry::kNotYet;
    put(r, rise, f.measuring ? f.riseTime : nan);
    // If measuring has begun but the overshoot has not been reached, the value is 0, so a leaf
    // "atMost 40" passes. Before measuring it is NaN, which meets no threshold.
    put(r, overshoot, !f.measuring ? nan : telemetry::StepFigures::reached(f.overshootPercent) ? f.overshootPercent : 0);
    put(r, peak, f.measuring ? f.peakTime : nan);
    put(r, settling, f.measuring ? f.settlingTime : nan);
    put(r, error, f.measuring ? f.error : nan);
}

}  // namespace

void FlightWatch::start(const Sim& sim) {
    *this = FlightWatch();
    startX_ = sim.s.planeX;
    targetsSeen_ = targetsOnScreen(sim);
    read(sim);
}

void FlightWatch::happened(SimEvent event) {
    steps_.happened(event);
    if (event == SimEvent::Crash) crashed_ = true;
}

void FlightWatch::tickDone(const Sim& sim) {
    ++ticks_;
    time_ += sim.s.sampleTime;
    steps_.tickDone(sim, ticks_, time_);
    const FlightState& s = sim.s;
    // The distance counts on either side of the start, so a flight of 500 m to the left counts as
    // 500.
    farthest_ = std::max(farthest_, std::abs(s.planeX - startX_));
    // Once true it stays true, which lets Landed below tell a touchdown from a plane that has not
    // yet taken off.
    if (s.altitude > s.groundLevel) airborne_ = true;
    // A hit hides its sprite within the tick; hiding the targets hides them
    // all, but then they are no longer shown.
    const int onScreen = targetsOnScreen(sim);
    // Example: 5 seen last tick and 3 now adds 2. max(0, ...) keeps a sprite that reappears from
    // lowering the count. While the targets are hidden no hits are counted, but targetsSeen_ is
    // still updated so that showing them again is not scored as hits.
    if (targetsShown(sim)) destroyed_ += std::max(0, targetsSeen_ - onScreen);
    targetsSeen_ = onScreen;
    read(sim);
}

void FlightWatch::read(const Sim& sim) {
    const FlightState& s = sim.s;
    Readings& r = readings_;
    const bool onGround = s.altitude <= s.groundLevel;
    put(r, Quantity::Time, time_);
    put(r, Quantity::X, kmFromMetres(s.planeX));
    put(r, Quantity::Distance, kmFromMetres(std::abs(s.planeX - startX_)));
    put(r, Quantity::Farthest, kmFromMetres(farthest_));
    put(r, Quantity::Altitude, kmFromMetres(s.altitude));
    put(r, Quantity::Height, s.altitude - s.groundLevel);
    put(r, Quantity::Speed, kmhFromMetresPerSecond(std::sqrt(s.speedX * s.speedX + s.speedY * s.speedY)));
    put(r, Quantity::VerticalSpeed, s.speedY);
    put(r, Quantity::Thrust, s.thrust);
    put(r, Quantity::WingAngle, degreesFromRadians(s.wingAngle, s.piValue));
    put(r, Quantity::Heading, s.heading);
    put(r, Quantity::OnGround, onGround);
    put(r, Quantity::OnRunway, s.planeX >= flight::kRunwayStart && s.planeX <= flight::kRunwayEnd);
    put(r, Quantity::Airborne, airborne_);
    // It needs airborne_, so a plane still sitting where it started never reads as landed, and a
    // crash rules it out for the rest of the attempt.
    put(r, Quantity::Landed, airborne_ && onGround && !crashed_);
    put(r, Quantity::Crashed, crashed_);
    put(r, Quantity::Autopilot, s.autoPilotOn);
    put(r, Quantity::Locked, !sim.f.Shape10.visible());
    put(r, Quantity::TargetsShown, targetsShown(sim));
    // This is 0 while the targets are hidden, even though targetsSeen_ may still hold a count.
    put(r, Quantity::TargetsLeft, targetsShown(sim) ? targetsSeen_ : 0);
    put(r, Quantity::TargetsDestroyed, destroyed_);
    putStep(r, steps_.speed(), Quantity::SpeedRiseTime, Quantity::SpeedOvershoot, Quantity::SpeedPeakTime,
            Quantity::SpeedSettlingTime, Quantity::SpeedError);
    putStep(r, steps_.altitude(), Quantity::AltitudeRiseTime, Quantity::AltitudeOvershoot,
            Quantity::AltitudePeakTime, Quantity::AltitudeSettlingTime, Quantity::AltitudeError);
}

}  // namespace lessons
