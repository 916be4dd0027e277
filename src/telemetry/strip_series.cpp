#include "telemetry/strip_series.h"

#include <algorithm>
#include <cmath>

namespace telemetry {

namespace {

float desiredOf(const StripPoint& p, Signal signal) {
    if (signal == kSpeed) return p.desiredSpeed;
    if (signal == kAltitude) return p.desiredAltitude;
    return kNone;
}

}  // namespace

StripSeries stripSeries(const Strip& strip, Signal signal, double from) {
    StripSeries out;
    // The first point before the window too, so the line reaches its edge.
    std::size_t first = 0;
    while (first + 1 < strip.size() && strip[first + 1].time < from) ++first;
    if (first >= strip.size()) return out;

    out.lo = strip[first].lo[signal];
    out.hi = strip[first].hi[signal];
    for (std::size_t i = first; i < strip.size(); ++i) {
        out.lo = std::min<double>(out.lo, strip[i].lo[signal]);
        out.hi = std::max<double>(out.hi, strip[i].hi[signal]);
        const float desired = desiredOf(strip[i], signal);
        if (std::isnan(desired)) continue;
        out.lo = std::min<double>(out.lo, desired);
        out.hi = std::max<double>(out.hi, desired);
    }
    // A bin's spread below this would not show on any screen: one point
    // stands for it, which halves what the chart draws for smooth signals.
    const double unseen = (out.hi - out.lo) / kUnseenParts;

    out.envelope.reserve(qsizetype(2 * (strip.size() - first)));
    bool inPiece = false;
    for (std::size_t i = first; i < strip.size(); ++i) {
        const StripPoint& p = strip[i];
        const double lo = p.lo[signal], hi = p.hi[signal];
        if (hi - lo <= unseen) {
            out.envelope.append(QPointF(p.time, (lo + hi) / 2));
        } else {
            // The two extremes in the order they came, across the bin's
            // time, so a ramp stays a straight line.
            out.envelope.append(QPointF(p.start, p.lowLast[signal] ? hi : lo));
            out.envelope.append(QPointF(p.time, p.lowLast[signal] ? lo : hi));
        }

        const float desired = desiredOf(p, signal);
        if (std::isnan(desired)) {
            inPiece = false;
            continue;
        }
        if (!inPiece) out.desired.append(QList<QPointF>());
        inPiece = true;
        out.desired.back().append(QPointF(p.time, desired));
    }
    return out;
}

}  // namespace telemetry
