#include "telemetry/strip.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace telemetry {

namespace {

// Past this a double holds only whole numbers; quotients this large, and
// NaN, go through the library's floor.
constexpr double kWholeFrom = 0x1p52;
// Bounds inside the open bin, by a relative margin far wider than the
// rounding of the products that make them: a time in between always divides
// to a quotient within the bin.
constexpr double kAboveLowEdge = 1 + 0x1p-48;
constexpr double kBelowHighEdge = 1 - 0x1p-48;

// floor(time / width), the bin of a tick.
inline std::int64_t binOf(double time, double width) {
    const double x = time / width;
    // floor without a library call: the truncation, which for a negative
    // quotient with a fraction is one too high.
    if (x >= 0 && x < kWholeFrom) return std::int64_t(x);
    if (x < 0 && x > -kWholeFrom) {
        const auto whole = std::int64_t(x);
        return double(whole) > x ? whole - 1 : whole;
    }
    return std::int64_t(std::floor(x));
}

// Takes a tick's values into the extremes of its bin. Only a strictly lower
// or higher value counts (a NaN never does); a new lowest makes the lowest
// the last extreme, a new highest the highest, and both cannot happen in
// one tick.
inline void widen(StripPoint& p, const Reading& reading) {
#if defined(__SSE2__)
    // The four signals side by side: one instruction compares them all.
    static_assert(kSignalCount == 4 && sizeof(bool) == 1);
    const __m128 v = _mm_loadu_ps(reading.value);
    const __m128 lo = _mm_loadu_ps(p.lo);
    const __m128 hi = _mm_loadu_ps(p.hi);
    // min(a, b) is a < b ? a : b, max(a, b) a > b ? a : b, NaNs included.
    _mm_storeu_ps(p.lo, _mm_min_ps(v, lo));
    _mm_storeu_ps(p.hi, _mm_max_ps(v, hi));
    // One bit per signal spread to one byte per signal, as the flags lie.
    auto bytes = [](int bits) { return (std::uint32_t(bits) * 0x204081u) & 0x01010101u; };
    std::uint32_t lowLast;
    std::memcpy(&lowLast, p.lowLast, sizeof lowLast);
    lowLast |= bytes(_mm_movemask_ps(_mm_cmplt_ps(v, lo)));
    lowLast &= ~bytes(_mm_movemask_ps(_mm_cmpgt_ps(v, hi)));
    std::memcpy(p.lowLast, &lowLast, sizeof lowLast);
#else
    for (int i = 0; i < kSignalCount; ++i) {
        const float v = reading.value[i];
        if (v < p.lo[i]) {
            p.lo[i] = v;
            p.lowLast[i] = true;
        }
        if (v > p.hi[i]) {
            p.hi[i] = v;
            p.lowLast[i] = false;
        }
    }
#endif
}

}  // namespace

void Strip::add(double time, const Reading& reading) {
    if (time >= inLow_ && time < inHigh_)
        widenOpenBin(time, reading);
    else
        addOutsideBounds(time, reading);
}

void Strip::widenOpenBin(double time, const Reading& reading) {
    StripPoint& p = points_.back();
    widen(p, reading);
    p.time = time;
    p.desiredSpeed = reading.desiredSpeed;
    p.desiredAltitude = reading.desiredAltitude;
}

void Strip::addOutsideBounds(double time, const Reading& reading) {
    const std::int64_t bin = binOf(time, binWidth_);
    if (points_.empty() || bin != currentBin_)
        open(time, bin, reading);
    else
        widenOpenBin(time, reading);
}

void Strip::open(double time, std::int64_t bin, const Reading& reading) {
    closedBins_ += points_.empty() ? 0 : 1;
    StripPoint& p = points_.pushed();
#if defined(__GNUC__)
    // The next bin's slot was last written a whole strip ago, out of the
    // nearest cache by now: fetched while this bin fills.
    __builtin_prefetch(points_.ahead(0), 1);
#endif
    p.start = time;
    p.time = time;
    std::memcpy(p.lo, reading.value, sizeof p.lo);
    std::memcpy(p.hi, reading.value, sizeof p.hi);
    std::memset(p.lowLast, 0, sizeof p.lowLast);  // false
    p.desiredSpeed = reading.desiredSpeed;
    p.desiredAltitude = reading.desiredAltitude;
    currentBin_ = bin;
    // Negative or huge bins get no bounds: the division decides every tick.
    const bool bounded = std::uint64_t(bin) < std::uint64_t(kWholeFrom);
    const double low = double(bin) * binWidth_;
    inLow_ = bounded ? low * kAboveLowEdge : 0;
    inHigh_ = bounded ? (low + binWidth_) * kBelowHighEdge : 0;
}

void Strip::clear() {
    points_.clear();
    closedBins_ = 0;
    inLow_ = inHigh_ = 0;
}

}  // namespace telemetry
