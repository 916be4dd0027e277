#pragma once
// The target lock: while engaged, every target pass sets thrust and wing
// angle from the distance to an aim point 250 m behind and 400 m above the
// chosen target, with the autopilot's gains.

#include <QStringView>

#include <optional>

struct FlightState;
struct Sim;

// The terms of the lock laws for one target, before any limit.
struct LockLaw {
    double dx = 0;            // m to the aim point ahead; positive while behind it
    double dy = 0;            // m to the aim point above; positive while below it
    double sign = 1;          // -1 once past the aim point
    double distanceTerm = 0;  // sign x ln(|dx| + 0.01)
    double thrustWeight = 0;  // 500 x thrustGain
    double wingWeight = 0;    // 10 x angleGain
    double thrust = 0;        // (thrustWeight x sign) x ln(|dx| + 0.01), before the 0..800 limit
    double wingAngle = 0;     // wingWeight x dy, before the +-piValue/4 limit
};

LockLaw lockLaw(const FlightState& s, int k);

// The target index that the text of TargetIndex names (the number minus 1,
// halves to the even neighbour), or nothing when the text is not a number or
// names no target.
std::optional<int> chosenTarget(QStringView text);
// The same for the number the text reads as (tk::parseNumber).
std::optional<int> chosenTarget(std::optional<double> number);

// The last step of the target pass; acts only while the lock is engaged
// (Shape10 hidden) and TargetIndex names a target.
void lockPass(Sim& sim);

// Engages the lock when Shape10 (grey lamp) is visible, the plane faces
// heading 0 and no U-turn is in progress; releases it when engaged.
void Command11_Click(Sim& sim);
// F5: presses Command11 only while it is enabled and the plane faces heading 0.
void lock_m_Click(Sim& sim);

// Installs the click handlers of Command11 and lock_m.
void wireLock(Sim& sim);
