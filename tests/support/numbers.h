#pragma once
// Numbers as the tests expect them: a value as a record keeps it, and a
// closeness for results that go through sin, cos or a logarithm.

#include <cmath>

// A double as a widget record stores it: in single precision.
inline double stored(double v) { return double(float(v)); }

inline bool near(double a, double b, double tolerance = 1e-9) { return std::abs(a - b) <= tolerance; }
