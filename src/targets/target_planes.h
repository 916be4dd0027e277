#pragma once
// The three target planes: their closed-form flight while shown, showing and
// hiding them, and the difficulty level that scales their speed.

struct Sim;

namespace targets {
constexpr int kCount = 3;                // slots of the per-target arrays
constexpr double kStartAhead = 1000;     // m ahead of the plane at the show
}  // namespace targets

// The target pass of the tick, run while the targets are shown (Shape7
// hidden), destroyed ones included: every target's
// position for the current targetClock, the clock advanced, then the lock pass.
void targetPass(Sim& sim);

// Shows the targets when Shape7 (grey lamp) is visible, hides them otherwise.
void Command9_Click(Sim& sim);
void show_m_Click(Sim& sim);
void Level1_Click(Sim& sim);
void level2_Click(Sim& sim);
void level3_Click(Sim& sim);

// Installs the click handlers of Command9, show_m, Level1, level2 and level3.
void wireTargetPlanes(Sim& sim);
