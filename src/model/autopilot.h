#pragma once
// The autopilot: a state-feedback controller that flies to the desired speed
// (Text3, km/h) and altitude (Text4, km). The thrust law adds a correction to
// the current thrust; the wing law sets the wing angle outright. Both act in
// the next tick's flight step.

#include "model/limits.h"

#include <optional>

struct FlightState;
struct Sim;

// One law: its weighted error terms, their sum, the gain and the command.
struct ControlLaw {
    double speedTerm = 0;          // weight x (desired speed - |speedX|)
    double verticalSpeedTerm = 0;  // weight x (0 - speedY)
    double altitudeTerm = 0;       // weight x (desired altitude - altitude)
    double sum = 0;                // the terms added in the law's own order
    double gain = 0;
    double base = 0;               // what gain x sum is added to: the thrust, or 0
    double command = 0;            // the law's thrust or wing angle, before the limits
};

// Everything one autopilot step computes, for the step and for displays.
struct AutopilotTerms {
    double desiredSpeed = 0;     // m/s
    double desiredAltitude = 0;  // m
    // thrust: 0.5 speed, 1.2 vertical speed, 0.1 altitude, summed in that
    // order; command = thrust + thrustGain x sum.
    ControlLaw thrust;
    // wing: 1 altitude, 0.5 speed, 0.5 vertical speed, summed in that order;
    // command = angleGain x sum (the previous angle takes no part: base 0).
    ControlLaw wing;
    LimitedCommands limited;  // both commands after the limits, with the note
};

AutopilotTerms autopilotTerms(const FlightState& s, double desiredSpeed, double desiredAltitude);

// The desired speed and altitude as the step reads them from Text3 and Text4.
struct DesiredValues {
    double speed = 0;     // m/s: the box's single-precision number / 3.6
    double altitude = 0;  // m: the box's number x 1000, in single precision
};
// The two boxes' numbers; nullopt while either holds text that is not a
// number, or an altitude beyond single precision. An empty box reads 0.
std::optional<DesiredValues> readDesiredValues(const Sim& sim);

// One autopilot step; the tick runs it only while autoPilotOn. An empty
// Text3 is filled with "0" first. While a box holds text that is not a
// number the step leaves thrust, wing angle and readouts alone.
void autopilotStep(Sim& sim);

// Auto-Pilot (Command7): switches the autopilot on while Shape5 shows,
// otherwise off, with the lamps, dispAuto, the lock button Command11 and the
// caption of AutoActivate_m. Thrust and wing angle stay as they are.
void toggleAutopilot(Sim& sim);
// F3 (AutoActivate_m): presses Command7 unless the lock keeps it disabled.
void autoActivateMenu(Sim& sim);
// "Control Parameters": shows the gains dialog with the current gains.
void openControlParameters(Sim& sim);
// Apply (Command18): takes the angle gain, then the thrust gain; stops
// silently at the first text that is not a number. The dialog stays open.
void applyControlParameters(Sim& sim);
// Cancel (Command19): hides the dialog; gains already applied stay.
void closeControlParameters(Sim& sim);

// Installs the click handlers of Command7, AutoActivate_m, contparam,
// Command18 and Command19.
void wireAutopilot(Sim& sim);
