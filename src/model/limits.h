#pragma once
// The ranges every writer of the two flight commands keeps: thrust within
// 0..800 and the wing angle within +-piValue/4, with the notes left in the
// hidden status label dispWarn when a command is cut to its limit.

#include <QString>

#include <cstdint>

struct Sim;

namespace limits {

constexpr double kThrustMax = 800;
constexpr double kThrustMin = 0;
// How long the pilot's view of a limit note stays up, in clock seconds.
constexpr double kNoteSeconds = 3;

// piValue/4 in single precision (0.7857143 rad); the lower limit is its negative.
inline double wingLimit(float piValue) { return double(piValue / 4.0f); }

// The four cuts, one limit each, every one a strict comparison: a command
// exactly at its limit stays as it is. Each returns whether it cut.
inline bool cutThrustAbove(double& thrust) {
    if (!(thrust > kThrustMax)) return false;
    thrust = kThrustMax;
    return true;
}
inline bool cutThrustBelow(double& thrust) {
    if (!(thrust < kThrustMin)) return false;
    thrust = kThrustMin;
    return true;
}
inline bool cutWingAbove(double& wingAngle, float piValue) {
    if (!(wingAngle > wingLimit(piValue))) return false;
    wingAngle = wingLimit(piValue);
    return true;
}
inline bool cutWingBelow(double& wingAngle, float piValue) {
    if (!(wingAngle < -wingLimit(piValue))) return false;
    wingAngle = -wingLimit(piValue);
    return true;
}

inline QString upperAngleMessage() { return QStringLiteral("Angle limit was reached!"); }
inline QString lowerAngleMessage() { return QStringLiteral("angle limit was reached!"); }
inline QString thrustMessage() { return QStringLiteral("Thrust limit was reached!"); }

}  // namespace limits

enum class LimitSide : std::uint8_t { None, Upper, Lower };

// Both commands after the four limits, tested in the order upper wing, lower
// wing, upper thrust, lower thrust, each with a strict comparison.
struct LimitedCommands {
    double thrust = 0;
    double wingAngle = 0;
    LimitSide wingSide = LimitSide::None;
    LimitSide thrustSide = LimitSide::None;

    // The note of the wing limit that was met, or empty.
    QString wingMessage() const;
    // The note of the thrust limit that was met, or empty.
    QString thrustMessage() const;
    // What dispWarn shows afterwards: the last note written, or empty when
    // no limit was met (dispWarn then keeps its text).
    QString message() const;
};

LimitedCommands limitCommands(double thrust, double wingAngle, float piValue);

// The wing angle as dispAngle shows it: degrees converted with piValue (so
// the limits read 45 and -45), cut to two decimals.
double wingAngleReadout(double wingAngle, float piValue);

// Writes a limit note into dispWarn, which nobody sees, and shows it to the
// pilot in the panel's limitWarning label for a few seconds.
void noteLimit(Sim& sim, const QString& note);
// Hides the shown note once it is older than that; run once per tick.
void expireLimitNote(Sim& sim);

// Cuts the state's thrust and wing angle to their limits and writes the
// note of each limit met into dispWarn, wing first.
void clampCommands(Sim& sim);

// The readouts of the two commands: dispAngle as above and dispThrust cut
// to two decimals.
void showCommandReadouts(Sim& sim);

// A controller's two commands, as they fly: written into the state, cut to
// their limits with the notes, and shown. The autopilot's commands take this
// path, and so do those of a controller that stands in for it.
void flyCommands(Sim& sim, double thrust, double wingAngle);
