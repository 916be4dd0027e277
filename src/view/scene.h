#pragma once
// The plane-centred scene. The airplane image never moves: every tick the
// world (targets, rocket, runway, cloud, desired-altitude line, ground line,
// trees) is placed around it at 10 twips per metre across and 1 twip per
// metre up. Nothing is clipped; an object outside the window is placed
// outside it.

struct Sim;

// Targets, rocket, runway, cloud, desired-altitude line and ground line, in
// that order. Refreshes targetDX/targetDY, which the radar reads.
void sceneStep(Sim& sim);
// The five trees, with their wrap-around; the last step of the tick.
void treeStep(Sim& sim);

namespace scene {
constexpr double kTwipsPerMetreAcross = 10;
constexpr double kTreeRowPeriod = 1600;  // m: a tree leaving one side comes back on the other
}  // namespace scene
