#pragma once
// The airplane's one rocket: Shoot arms a launch, the rocket step of the tick
// launches it from under the plane, flies it under push and gravity, ends the
// flight on the ground or in a target, and otherwise keeps it parked under
// the plane's belly.

struct Sim;

void stepRocket(Sim& sim);

// Shoot: arms a launch for the next tick, abandoning any rocket in flight.
void Command12_Click(Sim& sim);
void shoot_m_Click(Sim& sim);

// Installs the click handlers of Command12 and shoot_m.
void wireRocket(Sim& sim);
