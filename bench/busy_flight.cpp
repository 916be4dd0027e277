#include "busy_flight.h"

#include "model/sim.h"

#include <cmath>

namespace bench {

namespace {

// Beyond these the plane has left any scene a user would fly in.
constexpr double kFarX = 1e7;         // m
constexpr double kHighAltitude = 1e5; // m

bool drifted(const FlightState& s) {
    return !std::isfinite(s.planeX) || !std::isfinite(s.altitude) || std::abs(s.planeX) > kFarX ||
           s.altitude > kHighAltitude;
}

bool allTargetsShown(const MainForm& f) {
    for (const auto& t : f.Tplane)
        if (!t.visible()) return false;
    return true;
}

}  // namespace

void engageAll(Sim& sim) {
    MainForm& f = sim.f;
    if (!f.Shape7.visible()) f.Command9.press();  // shown already: hide first, to start afresh
    f.Command9.press();                            // show the targets
    f.TargetIndex.setText(QStringLiteral("1"));
    if (f.Shape10.visible()) f.Command11.press();  // engage the lock
    f.Command12.press();                           // shoot
}

Kept due(const Sim& sim) {
    const MainForm& f = sim.f;
    // A crash stops the timer.
    if (f.Timer1.interval() == 0 || drifted(sim.s)) return Kept::Reset;
    if (!allTargetsShown(f) || f.Shape10.visible()) return Kept::Reshown;
    if (!sim.s.rocketFlying) return Kept::Reshot;
    return Kept::AsWas;
}

Kept keep(Sim& sim) {
    const Kept what = due(sim);
    switch (what) {
    case Kept::AsWas: break;
    case Kept::Reshot: sim.f.Command12.press(); break;
    case Kept::Reshown: engageAll(sim); break;
    case Kept::Reset:
        sim.f.Command1.press();  // also starts the timer again
        engageAll(sim);
        break;
    }
    return what;
}

void engageAutopilot(Sim& sim) {
    MainForm& f = sim.f;
    if (!f.Shape7.visible()) f.Command9.press();
    f.Command9.press();  // show the targets
    f.Text3.setText(QStringLiteral("300"));
    f.Text4.setText(QStringLiteral("1"));
    if (f.Shape5.visible()) f.Command7.press();  // the autopilot on
    f.Command12.press();                          // shoot
}

Kept keepAutopilot(Sim& sim) {
    MainForm& f = sim.f;
    if (f.Timer1.interval() == 0 || drifted(sim.s)) {
        f.Command1.press();
        engageAutopilot(sim);
        return Kept::Reset;
    }
    if (!allTargetsShown(f)) {
        engageAutopilot(sim);
        return Kept::Reshown;
    }
    if (!sim.s.rocketFlying) {
        f.Command12.press();
        return Kept::Reshot;
    }
    return Kept::AsWas;
}

}  // namespace bench
