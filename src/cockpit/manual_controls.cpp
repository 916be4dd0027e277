/*
 * Handles flying by hand. Each step changes thrust or wing angle in the flight state, asks the
 * limits module whether the new value had to be cut, shows the limit note if so, and refreshes the
 * matching readout. wireManualControls installs these on the buttons, and the menu entries only
 * press those buttons, so both routes run the same code.
 */
#include "cockpit/manual_controls.h"

#include "model/limits.h"
#include "model/sim.h"
#include "toolkit/number_text.h"

namespace {

constexpr double kThrustStep = 5;
// 0.01 rad a press is about 0.57 degrees.
constexpr double kWingStep = 0.01;  // rad

// The readout comes from wingAngleReadout using the state's own piValue.
void showAngle(Sim& sim) { sim.f.dispAngle.setNumber(wingAngleReadout(sim.s.wingAngle, sim.s.piValue)); }

}  // namespace

void thrustUp(Sim& sim) {
    FlightState& s = sim.s;
    s.thrust = s.thrust + kThrustStep;
    // The note appears only when cutThrustAbove reports true for the new sum.
    if (limits::cutThrustAbove(s.thrust)) noteLimit(sim, limits::thrustMessage());
    // The readout is cut to hundredths here, while thrustDown shows every digit.
    sim.f.dispThrust.setNumber(tk::cutToHundredths(s.thrust));
}

void thrustDown(Sim& sim) {
    FlightState& s = sim.s;
    s.thrust = s.thrust - kThrustStep;
    if (limits::cutThrustBelow(s.thrust)) noteLimit(sim, limits::thrustMessage());
    // Uncut: a fraction left by the autopilot shows with all its digits.
    sim.f.dispThrust.setNumber(s.thrust);
}

void wingUp(Sim& sim) {
    FlightState& s = sim.s;
    s.wingAngle = s.wingAngle + kWingStep;
    if (limits::cutWingAbove(s.wingAngle, s.piValue)) noteLimit(sim, limits::upperAngleMessage());
    showAngle(sim);
}

void wingDown(Sim& sim) {
    FlightState& s = sim.s;
    s.wingAngle = s.wingAngle - kWingStep;
    if (limits::cutWingBelow(s.wingAngle, s.piValue)) noteLimit(sim, limits::lowerAngleMessage());
    showAngle(sim);
}

void turnOffEngine(Sim& sim) {
    // Only the thrust is zeroed, so the next thrustUp starts again from 0.
    sim.s.thrust = 0;
    sim.f.dispThrust.setNumber(tk::cutToHundredths(sim.s.thrust));
}

void askToExit(Sim& sim) {
    const tk::Answer answer = sim.sys.message(QStringLiteral("Are sure your want to Exit?"),
                                              tk::Buttons::YesNo, tk::Icon::None);
    // Any answer other than No, Ok included, quits.
    if (answer != tk::Answer::No) sim.sys.quit();
}

void wireManualControls(Sim& sim) {
    MainForm& f = sim.f;
    f.Command4.onClick([&sim] { thrustUp(sim); });
    f.Command5.onClick([&sim] { thrustDown(sim); });
    f.Command3.onClick([&sim] { wingUp(sim); });
    f.Command2.onClick([&sim] { wingDown(sim); });
    f.Command15.onClick([&sim] { turnOffEngine(sim); });
    f.Command6.onClick([&sim] { askToExit(sim); });

    // Menu entries press the buttons instead of calling the functions, so whatever handler a
    // button holds is also what its menu entry runs.
    f.thrustup_m.onClick([&f] { f.Command4.press(); });
    f.thrustdown_m.onClick([&f] { f.Command5.press(); });
    f.angleup_m.onClick([&f] { f.Command3.press(); });
    f.angledown_m.onClick([&f] { f.Command2.press(); });
    f.exitting.onClick([&f] { f.Command6.press(); });
}
