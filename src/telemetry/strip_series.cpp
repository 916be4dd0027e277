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
    out.envelope.reserve(int(2 * (strip.size() - first)));

    bool any = false;
    auto widen = [&](double v) {
        if (!any) {
            out.lo = out.hi = v;
            any = true;
        }
        out.lo = std::min(out.lo, v);
        out.hi = std::max(out.hi, v);
    };

    bool inPiece = false;
    for (std::size_t i = first; i < strip.size(); ++i) {
        const StripPoint& p = strip[i];
        const double lo = p.lo[signal], hi = p.hi[signal];
        // Of the bin's two extremes, the one nearer the line so far comes
        // first, which keeps a smooth signal from zigzagging.
        const double last = out.envelope.isEmpty() ? lo : out.envelope.back().y();
        const bool lowFirst = std::abs(lo - last) <= std::abs(hi - last);
        out.envelope.append(QPointF(p.time, lowFirst ? lo : hi));
        if (hi != lo) out.envelope.append(QPointF(p.time, lowFirst ? hi : lo));
        widen(lo);
        widen(hi);

        const float desired = desiredOf(p, signal);
        if (std::isnan(desired)) {
            inPiece = false;
            continue;
        }
        if (!inPiece) out.desired.append(QList<QPointF>());
        inPiece = true;
        out.desired.back().append(QPointF(p.time, desired));
        widen(desired);
    }
    return out;
}

}  // namespace telemetry
