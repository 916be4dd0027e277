#pragma once
// Unit conversions shared by the tick, the autopilot and the telemetry scope.
// Each is written the one way the readouts compute it, so that every place
// that shows a speed or an angle shows the same number.

#include <cmath>
#include <cstdint>

// Metres per second as the speed readout shows them: (v / 1000) * 3600 km/h.
inline double kmhFromMetresPerSecond(double metresPerSecond) {
    return (metresPerSecond / 1000) * 3600;
}

// A typed desired speed in km/h as the autopilot reads it: km/h / 3.6.
inline double metresPerSecondFromKmh(double kmh) { return kmh / 3.6; }

// Metres in kilometres as the coordinate readouts show them, and typed
// kilometres in metres as the autopilot reads them.
inline double kmFromMetres(double metres) { return metres / 1000; }
inline double metresFromKm(double km) { return km * 1000; }

// Radians in degrees, converted with the program's own piValue (single
// precision), as the wing readout does.
inline double degreesFromRadians(double radians, float piValue) {
    return radians * 180 / double(piValue);
}

// The whole ticks nearest to a span of simulated seconds at a step.
inline std::int64_t ticksFor(double seconds, double step) { return std::llround(seconds / step); }
