#pragma once
// What the law in charge did in one tick, term by term: the numbers the
// autopilot step or the lock pass computed, put in rows for a display.

#include "model/autopilot.h"
#include "targets/lock.h"

#include <array>
#include <cstdint>

namespace telemetry {

enum class LawInCharge : std::uint8_t { None, Autopilot, Lock };

// The last law each controller applied, as the sampler keeps it.
struct LawSnapshot {
    LawInCharge inCharge = LawInCharge::None;  // in the last tick
    AutopilotTerms autopilot;
    LockLaw lock;
    int target = 0;     // index of the chased target
    float piValue = 0;  // for the lock's limits and the degree conversion
};

enum class Term : std::uint8_t {
    SpeedError,          // weight x (desired speed - |speedX|)
    VerticalSpeedError,  // weight x (0 - speedY)
    AltitudeError,       // weight x (desired altitude - altitude)
    LockDistance,        // sign x ln(|dx| + 0.01)
    LockHeight,          // dy
};

struct WeightedTerm {
    Term term = Term::SpeedError;
    double weight = 1;  // for the label: 0.5, 1.2, ...
    double value = 0;   // weight x error, as the law computed it
};

// One law: command = base + gain x sum, then the limits.
struct LawRows {
    std::array<WeightedTerm, 3> terms;
    int termCount = 0;
    double sum = 0;
    double gain = 0;
    double base = 0;  // the thrust the autopilot adds to; 0 elsewhere
    double command = 0;
    double limited = 0;
    LimitSide side = LimitSide::None;
};

struct Breakdown {
    LawInCharge law = LawInCharge::None;
    LawRows thrust;
    LawRows wing;  // radians
    LimitedCommands limits;
    float piValue = 0;
    // Autopilot: the desired values (m/s, m). Lock: the target and the
    // distances to its aim point (m).
    double desiredSpeed = 0;
    double desiredAltitude = 0;
    int target = 0;
    double dx = 0;
    double dy = 0;
};

Breakdown breakdownOf(const LawSnapshot& snapshot);

}  // namespace telemetry
