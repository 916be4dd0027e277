#pragma once
// One strip of the scope: every signal over a span of simulated time, kept
// in bins of span/kBins seconds. A bin holds the lowest and highest
// value each signal took in it, so a swing of a single tick still shows
// however long the span; memory is fixed whatever the step or the flight.

#include "telemetry/ring.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace telemetry {

enum Signal : int { kSpeed, kAltitude, kThrust, kWing, kSignalCount };

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// The signals of one tick in chart units: km/h, km, thrust, degrees.
struct Reading {
    float value[kSignalCount] = {};
    float desiredSpeed = kNone;     // km/h; kNone in a tick the autopilot did not fly
    float desiredAltitude = kNone;  // km; likewise
};

// One cache line each, so that a tick touches a single line per strip.
struct alignas(64) StripPoint {
    double start = 0;  // s, of the bin's first tick
    double time = 0;   // s, of the bin's last tick
    float lo[kSignalCount] = {};
    float hi[kSignalCount] = {};
    bool lowLast[kSignalCount] = {};  // the lowest value came after the highest
    float desiredSpeed = kNone;  // of the bin's last tick
    float desiredAltitude = kNone;
};

class Strip {
public:
    static constexpr std::size_t kBins = 512;

    explicit Strip(double span) : span_(span), binWidth_(span / kBins) {}

    double span() const { return span_; }
    // Adds a tick at time (s, never decreasing).
    void add(double time, const Reading& reading);
    void clear();

    // How many bins have closed since the strip was cleared: a display need
    // not redraw before the next one closes.
    std::uint64_t closedBins() const { return closedBins_; }

    // The closed bins, oldest first, then the bin being filled. One bin more
    // than the span needs, so that the oldest point lies a whole span back.
    std::size_t size() const { return points_.size(); }
    const StripPoint& operator[](std::size_t i) const { return points_[i]; }

private:
    // A tick inside the open bin: its extremes widen.
    void widenOpenBin(double time, const Reading& reading);
    // A tick outside the bounds: the division decides. Kept out of add(),
    // so that a tick inside them costs no call and no stack frame.
    [[gnu::noinline]] void addOutsideBounds(double time, const Reading& reading);
    // Closes the open bin, if any, and opens bin `bin` with this tick.
    void open(double time, std::int64_t bin, const Reading& reading);

    // What every tick reads comes first, ahead of the bins.
    double span_;
    double binWidth_;
    // A tick at time falls in bin floor(time / binWidth). Every time in
    // [inLow_, inHigh_) lies in the open bin, currentBin_, which spares the
    // division while the time stays inside it; the bounds stay a hair inside
    // the bin's edges, where the division decides.
    std::int64_t currentBin_ = 0;
    double inLow_ = 0;
    double inHigh_ = 0;
    std::uint64_t closedBins_ = 0;
    // The closed bins, then the open one as the newest entry.
    Ring<StripPoint, kBins + 2> points_;
};

}  // namespace telemetry
