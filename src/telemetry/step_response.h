#pragma once
// The figures of one loop's response to a step of its desired value, as a
// control student reads them off a step plot: rise time (10 % to 90 % of the
// step), peak overshoot and when it came, settling time (the last entry into
// the settling band) and the present error. Measured live, tick by tick, on
// every tick's value, with no allocation and no text: a display reads the
// figures at its own pace.

#include <cmath>
#include <cstdint>
#include <limits>

namespace telemetry {

constexpr double kNotYet = std::numeric_limits<double>::quiet_NaN();

struct StepFigures {
    bool measuring = false;       // a step has begun (and the law still flies, unless frozen)
    bool frozen = false;          // the law stopped flying: the figures stay as they were
    std::int64_t startTick = 0;   // the tick in which the law first flew to the new target
    double startTime = 0;         // s, that tick's time: the response's time zero
    double from = 0;              // the value the law saw in that tick
    double target = 0;            // the new desired value
    double bandHalfWidth = 0;     // the settling band is target ± this
    // Seconds since startTime; kNotYet until they have happened. Overshoot
    // exists once the response has passed its target; a step of zero has no
    // rise and no overshoot.
    double riseTime = kNotYet;
    double overshootPercent = kNotYet;
    double peakTime = kNotYet;
    double peakValue = kNotYet;
    double settlingTime = kNotYet;  // while inside the band since its last entry
    double error = 0;               // target - value, in the last tick
    double value = 0;               // the last tick's value
    double elapsed = 0;             // s since startTime, in the last tick

    double step() const { return target - from; }
    static bool reached(double figure) { return !std::isnan(figure); }
};

// One loop: fed the step's start, then every tick's value.
class StepResponse {
public:
    // bandFloor: the narrowest half-width of the settling band, in the
    // value's unit (see settle_band.h).
    explicit StepResponse(double bandFloor) : bandFloor_(bandFloor) {}

    // A new step: in the tick `tick` at `time` the law saw `value` and flew
    // toward `target` for the first time.
    void start(std::int64_t tick, double time, double value, double target);
    // A later tick of the response.
    void add(double time, double value);
    // The law no longer flies: the figures stay as they are.
    void freeze();
    void clear();

    const StepFigures& figures() const { return f_; }

private:
    double bandFloor_;
    StepFigures f_;
    double perStep_ = 0;       // 1 / step, 0 for a step of zero: a tick multiplies
    double lastProgress_ = 0;  // (value - from) / step in the last tick
    double lastTime_ = 0;      // s since the start, of the last tick
    double lastError_ = 0;     // value - target in the last tick
    bool inside_ = false;      // inside the band in the last tick
    bool passed10_ = false;
    double time10_ = 0;
    double entry_ = 0;         // s, the last entry into the band
};

}  // namespace telemetry
