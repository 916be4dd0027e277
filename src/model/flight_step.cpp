#include "model/flight_step.h"

#include "model/sim.h"
#include "model/units.h"
#include "toolkit/number_text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMass = 1;
constexpr double kGroundDrag = 0.02;
constexpr double kAirDrag = 0.01;
constexpr double kVerticalDrag = 0.001;
constexpr double kLiftFactor = 0.1 * 4;
constexpr double kBrakeFactor = 0.4;
constexpr double kAccelerationCap = 20;
constexpr double kPlaneWidthAtFactor1 = 1300;  // twips
constexpr double kRocketWidthAtFactor1 = 1300 / 2.6;
constexpr double kSecondsPerDay = 86400;  // the clock counts seconds since midnight

// The U-turn's phase at a step, and its factor, which the speeds and the
// image widths follow.
double uTurnPhase(int step, float piValue) { return step * (double(piValue) / 50); }
double uTurnFactor(double phase) { return 1 - std::sin(phase); }

// Both images of the current heading, stored in single precision.
void setUTurnWidths(Sim& sim, double factor) {
    MainForm& f = sim.f;
    f.plane[sim.s.heading].setWidth(float(factor * kPlaneWidthAtFactor1));
    f.Rocket[sim.s.heading].setWidth(float(factor * kRocketWidthAtFactor1));
}

// One step of the U-turn: the plane slows to a stop while its image narrows,
// turns, and speeds up the other way while the image widens.
void uTurnStep(Sim& sim) {
    FlightState& s = sim.s;
    MainForm& f = sim.f;
    s.reverseStep += 1;
    if (s.reverseStep == 1) {
        s.reverseSpeedX = s.speedX;
        s.reverseSpeedY = s.speedY;
    }
    const double phase = uTurnPhase(s.reverseStep, s.piValue);
    if (s.reverseFlipped == 0 && std::cos(phase) < 0) {
        f.plane[s.heading].setVisible(false);
        f.Rocket[s.heading].setVisible(false);
        s.heading = s.heading == 0 ? 1 : 0;
        s.reverseFlipped = 1;
        f.plane[s.heading].setVisible(true);
        f.Rocket[s.heading].setVisible(true);
    }
    const double factor = uTurnFactor(phase);
    s.speedX = factor * s.reverseSpeedX;
    s.speedY = factor * s.reverseSpeedY;
    setUTurnWidths(sim, factor);
    if (s.reverseStep == flight::kUTurnSteps) s.reversing = false;
}

void forceStep(Sim& sim) {
    FlightState& s = sim.s;
    const double v = s.speedX, w = s.speedY, theta = s.wingAngle, p = s.pitch, T = s.thrust;
    const double dt = s.sampleTime;
    const bool onGround = s.altitude <= s.groundLevel;

    const double dragX = (onGround ? kGroundDrag : kAirDrag) * v * std::abs(v);
    const double dragY = kVerticalDrag * w * std::abs(w);
    const double lift = kLiftFactor * std::sin(theta - p) * (std::abs(v) * std::abs(v));
    double forceX = T * std::cos(p) - dragX;
    const bool brakesOn = !sim.f.Shape13.visible();
    if (brakesOn && onGround) forceX = v * (kBrakeFactor * (-kMass / dt));  // replaces thrust and drag
    const double forceY = ((lift * std::cos(theta) - flight::kWeight * kMass) + T * std::sin(p)) - dragY;

    const double ax = forceX * (dt / kMass);
    const double ay = forceY * (dt / kMass);
    s.speedX = v + dt * std::min(ax, kAccelerationCap);
    s.speedY = w + dt * std::min(ay, kAccelerationCap);
}

void groundContact(Sim& sim) {
    FlightState& s = sim.s;
    if (s.altitude > s.groundLevel) return;
    if (s.planeX < flight::kRunwayStart || s.planeX > flight::kRunwayEnd) {
        // Stop the ticks first, so that one crash gives one message; the
        // interval stays 0 after it until a reset.
        sim.f.Timer1.setInterval(0);
        sim.notify(SimEvent::Crash);
        sim.sys.message(QStringLiteral("You Crashed"), tk::Buttons::Ok, tk::Icon::Error);
        return;
    }
    s.speedY = 0;
    s.altitude = s.groundLevel;
}

void readouts(Sim& sim) {
    const FlightState& s = sim.s;
    const double speed = std::sqrt(s.speedX * s.speedX + s.speedY * s.speedY);
    sim.f.Label7.setNumber(tk::cutToHundredths(kmhFromMetresPerSecond(speed)));
    sim.f.Label5.setNumber(tk::cutToHundredths(kmFromMetres(s.planeX)));
    sim.f.Label6.setNumber(tk::cutToHundredths(kmFromMetres(s.altitude)));
}

}  // namespace

void flightStep(Sim& sim) {
    FlightState& s = sim.s;
    s.pitch = 0;
    double elapsed = double(float(sim.sys.clock())) - double(s.startTime);
    if (elapsed < 0) elapsed += kSecondsPerDay;  // the clock passed midnight since the reset
    const double minutes = elapsed / 60;
    sim.f.dispTime.setNumber(tk::cutToHundredths(minutes));

    if (s.reversing && s.reverseStep <= 2 * flight::kUTurnSteps)
        uTurnStep(sim);
    else
        forceStep(sim);

    const double direction = s.heading == 0 ? 1 : -1;
    s.planeX = s.planeX + (direction * s.sampleTime) * s.speedX;
    s.altitude = s.altitude + s.speedY * s.sampleTime;

    groundContact(sim);
    readouts(sim);
}

void endUTurnImages(Sim& sim) {
    setUTurnWidths(sim, uTurnFactor(uTurnPhase(flight::kUTurnSteps, sim.s.piValue)));
}

void completeUTurnInPlace(Sim& sim) {
    while (sim.s.reversing) uTurnStep(sim);
}

void startUTurn(Sim& sim) {
    sim.s.reverseStep = 0;
    sim.s.reverseFlipped = 0;
    sim.s.reversing = true;
    sim.notify(SimEvent::UTurn);
}

void toggleBrakes(Sim& sim) {
    if (sim.s.altitude > sim.s.groundLevel) return;
    MainForm& f = sim.f;
    const bool wereOn = f.Shape12.visible();
    f.Shape12.setVisible(!wereOn);
    f.Shape13.setVisible(wereOn);
}

void wireFlightCommands(Sim& sim) {
    MainForm& f = sim.f;
    f.Command13.onClick([&sim] { startUTurn(sim); });
    // While the lock keeps Reverse disabled, a U-turn would turn away from
    // the target it chases.
    f.reverse_m.onClick([&f] {
        if (f.Command13.enabled()) f.Command13.press();
    });
    f.Command14.onClick([&sim] { toggleBrakes(sim); });
}
