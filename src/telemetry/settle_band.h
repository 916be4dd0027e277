#pragma once
// The band a step response must stay inside to count as settled: ±2 % of the
// step, but never narrower than a floor that the readouts can resolve
// (1 km/h for the speed, 10 m for the altitude). Shared by the scope's step
// figures and the gain map, so both call the same response settled.

#include <algorithm>
#include <cmath>

constexpr double kSettleBandShare = 0.02;
constexpr double kSpeedBandFloorKmh = 1.0;
constexpr double kAltitudeBandFloorMetres = 10.0;

// Half the width of the band around the new desired value.
inline double settleBandHalfWidth(double step, double floor) {
    return std::max(kSettleBandShare * std::abs(step), floor);
}
