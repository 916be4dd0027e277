#pragma once
// Sets the flight up as a lesson asks, the way a pilot would before the
// first tick: the reset, the step, the gains typed and applied, the boxes
// typed, the targets shown and the autopilot switched with their buttons.
// The pace and the scope belong to the window, which reads them itself.

#include "lessons/lesson.h"

struct Sim;

namespace lessons {

void applySetUp(Sim& sim, const SetUp& setUp);

// The set-up with the gains and the boxes as the learner left them: what
// Try Again flies.
SetUp asLeft(const SetUp& setUp, const Sim& sim);
// The set-up with the solution's gains and boxes: what Show a Solution flies.
SetUp withSolution(const SetUp& setUp, const Solution& solution);

}  // namespace lessons
