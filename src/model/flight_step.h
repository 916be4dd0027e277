#pragma once
// The first step of every tick: the airplane as a point mass in a vertical
// plane, with the U-turn manoeuvre, the brakes, ground contact and the crash.

struct Sim;

void flightStep(Sim& sim);
// The images of the current heading as a completed U-turn leaves them
// (about 2066 and 795 twips), for a U-turn cut short by a reset.
void endUTurnImages(Sim& sim);
// Reverse: starts a U-turn, afresh if one is under way.
void startUTurn(Sim& sim);
// Runs the steps left of a U-turn with no time passing: the heading and
// images turn, the plane stays where it is. For a plane at rest, as the
// reset leaves one that faced home, this is the turn its ticks would make.
void completeUTurnInPlace(Sim& sim);
// Breaks: toggles the brakes, only on the ground.
void toggleBrakes(Sim& sim);

namespace flight {
constexpr double kRunwayStart = 100;  // m
constexpr double kRunwayEnd = 1100;   // m
constexpr double kWeight = 19.6;      // also the rocket's gravity
constexpr int kUTurnSteps = 60;
}  // namespace flight

// Installs the click handlers of Reverse (Command13; reverse_m, which presses
// it only while it is enabled) and Breaks (Command14).
void wireFlightCommands(Sim& sim);
