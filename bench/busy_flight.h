#pragma once
// Keeps a started cockpit doing all it can in a tick: the target planes
// shown, the lock engaged on target 1, and the rocket in flight. Benchmarks
// call keep() between ticks; it presses the buttons a user would press, and
// resets the scene when the flight has stopped being representative.

struct Sim;

namespace bench {

enum class Kept {
    AsWas,     // nothing to do
    Reshot,    // the rocket's flight ended: shot again (one press)
    Reshown,   // a target was destroyed: targets shown afresh, lock engaged again
    Reset,     // crashed or drifted off: reset, then all of the above
};

// Shows the targets, engages the lock on target 1 and shoots.
void engageAll(Sim& sim);

// What keep() would do now; reads only.
Kept due(const Sim& sim);
// Restores what engageAll set up, doing as little as it can.
Kept keep(Sim& sim);

// The other busy flight: the targets shown and the rocket in flight as
// above, but the autopilot flying to 300 km/h and 1 km instead of the lock,
// as a pilot would fly while watching the telemetry scope.
void engageAutopilot(Sim& sim);
// Restores what engageAutopilot set up.
Kept keepAutopilot(Sim& sim);

}  // namespace bench
