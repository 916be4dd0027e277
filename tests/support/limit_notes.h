#pragma once
// The limit notes and the wing limit as the tests expect them, written out
// rather than taken from the program, so that a changed text is caught.

#include <QString>

namespace expected {
const QString kUpperAngleNote = QStringLiteral("Angle limit was reached!");
const QString kLowerAngleNote = QStringLiteral("angle limit was reached!");
const QString kThrustNote = QStringLiteral("Thrust limit was reached!");
// piValue/4 with piValue = 22/7 in single precision.
inline double wingLimit() { return double(22.0f / 7.0f / 4.0f); }
}  // namespace expected
