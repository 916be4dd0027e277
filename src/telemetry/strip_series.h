#pragma once
// Turns a strip into the points a chart draws for one signal over a time
// window: the min/max envelope (each bin's extremes in the order they came,
// at its first and last tick), the desired value in pieces (it exists only
// while the autopilot flies), and the value range they need.

#include "telemetry/strip.h"

#include <QList>
#include <QPointF>

namespace telemetry {

struct StripSeries {
    QList<QPointF> envelope;
    QList<QList<QPointF>> desired;  // one piece per stretch of autopilot flight
    double lo = 0;                  // over the envelope and the desired values
    double hi = 0;
    bool empty() const { return envelope.isEmpty(); }
};

// A bin whose spread is below 1/kUnseenParts of the shown range is drawn
// as one point.
constexpr double kUnseenParts = 2000;

// The points of signal at times from `from` on. The desired pieces exist for
// the speed and the altitude only.
StripSeries stripSeries(const Strip& strip, Signal signal, double from);

}  // namespace telemetry
