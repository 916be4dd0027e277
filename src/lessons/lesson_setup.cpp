#include "lessons/lesson_setup.h"

#include "model/flight_step.h"
#include "model/sim.h"
#include "model/startup.h"
#include "toolkit/number_text.h"

namespace lessons {

namespace {

void type(tk::Item& box, const std::optional<QString>& text) {
    if (text) box.setText(*text);
}

// The reset brings the plane back to the runway's start, but one that faced
// home turns there for sixty ticks before it can move, and every U-turn
// leaves the plane's and the rocket's images wider than at start-up (the
// rocket's hit window follows the plane's image). So that every attempt at
// a lesson starts alike, whatever was flown before, the plane stands facing
// away with the images of start-up.
void standAsAtStartUp(Sim& sim) {
    completeUTurnInPlace(sim);
    static const MainForm startUp;
    MainForm& f = sim.f;
    for (int heading = 0; heading < 2; ++heading) {
        f.plane[heading].setWidth(startUp.plane[heading].width());
        f.Rocket[heading].setWidth(startUp.Rocket[heading].width());
    }
}

}  // namespace

void applySetUp(Sim& sim, const SetUp& setUp) {
    MainForm& f = sim.f;
    if (setUp.reset) {
        initialize(sim);
        standAsAtStartUp(sim);
    }
    if (setUp.calibrate) sampletime(sim);
    if (setUp.step) sim.s.sampleTime = *setUp.step;
    if (setUp.gains) {
        // As a pilot types them into Control Parameters and presses Apply.
        f.AngleGainTxtBox.setText(tk::numberText(setUp.gains->angle));
        f.ThrustGainTxtBox.setText(tk::numberText(setUp.gains->thrust));
        f.Command18.press();
    }
    type(f.Text3, setUp.boxes.speed);
    type(f.Text4, setUp.boxes.altitude);
    type(f.TargetIndex, setUp.boxes.target);
    // Shape7, the grey lamp, shows while the targets are hidden.
    if (setUp.targets && *setUp.targets == f.Shape7.visible()) f.Command9.press();
    // Shape5 shows while the autopilot is off.
    if (setUp.autopilot && *setUp.autopilot == f.Shape5.visible()) f.Command7.press();
}

SetUp asLeft(const SetUp& setUp, const Sim& sim) {
    SetUp s = setUp;
    s.gains = Gains{sim.s.angleGain, sim.s.thrustGain};
    s.boxes.speed = sim.f.Text3.text();
    s.boxes.altitude = sim.f.Text4.text();
    s.boxes.target = sim.f.TargetIndex.text();
    return s;
}

SetUp withSolution(const SetUp& setUp, const Solution& solution) {
    SetUp s = setUp;
    if (solution.gains) s.gains = solution.gains;
    if (solution.boxes.speed) s.boxes.speed = solution.boxes.speed;
    if (solution.boxes.altitude) s.boxes.altitude = solution.boxes.altitude;
    if (solution.boxes.target) s.boxes.target = solution.boxes.target;
    return s;
}

}  // namespace lessons
