/*
 * Builds a reference flight from the sampler's log. It takes the start of the later of the two
 * step responses, then copies each logged row from there on into chart traces. When the rows
 * outnumber kMostBuckets it keeps only each stretch's lowest and highest value per signal, so the
 * traces stay bounded however long the flight.
 */
#include "telemetry/reference_flight.h"

#include "model/units.h"

#include <algorithm>
#include <cmath>

namespace telemetry {

namespace {

// A logged tick in the charts' units: km/h, km, thrust, degrees.
std::array<double, kSignalCount> chartValues(const LogRow& r, float piValue) {
    return {kmhFromMetresPerSecond(std::abs(double(r.speedX))), double(r.altitude) / 1000, double(r.thrust),
            degreesFromRadians(double(r.wingAngle), piValue)};
}

}  // namespace

bool responseStart(const Sampler& sampler, ResponseStart* start) {
    const StepFigures& s = sampler.speedStep();
    const StepFigures& a = sampler.altitudeStep();
    if (!s.measuring && !a.measuring) return false;
    // The later start wins: speed when only speed measures or when its step began at or after the
    // altitude step, otherwise altitude.
    const StepFigures& later = (!a.measuring || (s.measuring && s.startTick >= a.startTick)) ? s : a;
    *start = {later.startTick, later.startTime};
    return true;
}

ReferenceFlight keepReference(const Sampler& sampler, float piValue) {
    ReferenceFlight ref;
    ResponseStart start;
    const FlightLog& log = sampler.log();
    // The offset computed next needs start.tick at or after the first row's tick, so an earlier
    // start returns the empty reference.
    if (!responseStart(sampler, &start) || log.rows().empty() || start.tick < log.tickOf(0)) return ref;
    ref.speed = sampler.speedStep();
    ref.altitude = sampler.altitudeStep();

    const std::size_t first = std::size_t(start.tick - log.tickOf(0));
    const std::size_t count = log.rows().size() - first;
    // A ceiling division: 5000 rows give perBucket 3 and 1667 stretches, and 2000 rows or fewer
    // give 1, one point per row.
    const std::size_t perBucket = std::max<std::size_t>(1, (count + kMostBuckets - 1) / kMostBuckets);
    // At most two points per stretch, plus room for a last, partial stretch.
    for (QList<QPointF>& trace : ref.traces) trace.reserve(qsizetype(2 * (count / perBucket + 1)));

    for (std::size_t b = first; b < log.rows().size(); b += perBucket) {
        const std::size_t end = std::min(log.rows().size(), b + perBucket);
        if (perBucket == 1) {
            const LogRow& r = log.rows()[b];
            const auto v = chartValues(r, piValue);
            for (int i = 0; i < kSignalCount; ++i) ref.traces[i].append(QPointF(r.time - start.time, v[i]));
            continue;
        }
        // The extremes of the stretch, in the order they came, so a swing
        // inside it still shows.
        std::array<std::size_t, kSignalCount> lo, hi;
        std::array<double, kSignalCount> loV, hiV;
        lo.fill(b), hi.fill(b);
        loV = hiV = chartValues(log.rows()[b], piValue);
        for (std::size_t k = b + 1; k < end; ++k) {
            const auto v = chartValues(log.rows()[k], piValue);
            for (int i = 0; i < kSignalCount; ++i) {
                if (v[i] < loV[i]) loV[i] = v[i], lo[i] = k;
                if (v[i] > hiV[i]) hiV[i] = v[i], hi[i] = k;
            }
        }
        for (int i = 0; i < kSignalCount; ++i) {
            // Emits the low and the high in the order they were logged; when both fall on the same
            // row, as on a flat stretch, only one point goes in.
            const bool lowFirst = lo[i] <= hi[i];
            const std::size_t k0 = lowFirst ? lo[i] : hi[i], k1 = lowFirst ? hi[i] : lo[i];
            ref.traces[i].append(QPointF(log.rows()[k0].time - start.time, lowFirst ? loV[i] : hiV[i]));
            if (k1 != k0)
                ref.traces[i].append(QPointF(log.rows()[k1].time - start.time, lowFirst ? hiV[i] : loV[i]));
        }
    }
    return ref;
}

}  // namespace telemetry
