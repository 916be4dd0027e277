#pragma once
// Start-up, the reset and the user's change of the integration step.

#include <optional>

class QString;

struct Sim;

// Measures how fast a fixed loop runs and derives the integration step.
void sampletime(Sim& sim);
// The reset: the plane at rest at the runway's start, gains and desired
// values back to their defaults, the ticks running again.
void initialize(Sim& sim);
// The two widgets every reset lays out afresh for the window's size: the
// control panel near the bottom edge, and the desired-altitude line across
// the whole width. A change of zoom lays them out the same way.
struct MainForm;
void placeControlPanel(MainForm& f);
void stretchDesiredAltitudeLine(MainForm& f);
// The window's load event: calibrate, reset, start the 1 ms timer.
void formLoad(Sim& sim);
// "Change Sample Time": asks for a new step and takes it when reasonable.
void changeSampleTime(Sim& sim);
// The step an answer to Change Sample Time gives (its number in single
// precision), or nothing when the answer is not reasonable. Empty text
// (a cancelled box) is not reasonable either: it leaves the step alone.
std::optional<double> sampleTimeAnswer(const QString& answer);

// Installs the click handlers of Reset (Command1, Engine_ON_M) and
// "Change Sample Time" (sampletime_m).
void wireStartupCommands(Sim& sim);
