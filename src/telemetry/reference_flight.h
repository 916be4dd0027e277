#pragma once
// A flight kept for comparison: its traces from the start of its step
// response on, in the charts' units and in time since that start, and its
// step figures. Made from the sampler's log when the pilot asks, never in a
// tick.

#include "telemetry/sampler.h"

#include <QList>
#include <QPointF>

#include <array>

namespace telemetry {

struct ReferenceFlight {
    // Points (s since the step's start, value in the chart's unit) of each
    // signal; at most about 2 x kMostBuckets of them.
    std::array<QList<QPointF>, kSignalCount> traces;
    StepFigures speed;
    StepFigures altitude;
    bool empty() const { return traces[kSpeed].isEmpty(); }
};

// The tick and time at which the latest step response began, of either loop;
// false when none has begun.
struct ResponseStart {
    std::int64_t tick = 0;
    double time = 0;
};
bool responseStart(const Sampler& sampler, ResponseStart* start);

// The present flight from its latest step's start, or an empty reference when
// there is none (or its start has left the log). Long flights are kept as the
// lowest and highest value of each of kMostBuckets stretches.
constexpr int kMostBuckets = 2000;
ReferenceFlight keepReference(const Sampler& sampler, float piValue);

}  // namespace telemetry
