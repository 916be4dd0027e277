/*
 * Measures a step response tick by tick. start() records the starting value, the target and the
 * band; each add() updates the progress toward the target, interpolates the 10 % and 90 %
 * crossings, keeps the largest overshoot and tracks the latest entry into the band. freeze() stops
 * further updates.
 */
#include "telemetry/step_response.h"

#include "telemetry/settle_band.h"

namespace telemetry {

namespace {

constexpr double kRiseFrom = 0.1;
constexpr double kRiseTo = 0.9;

// Where between two ticks a straight line from a to b passes `level`: the
// ticks are samples of a continuous flight, so the crossing lies between them.
double crossing(double t0, double a, double t1, double b, double level) {
    // A flat segment gives no crossing to solve for, so the later tick stands in.
    if (b == a) return t1;
    // For example, t0 0, a 0.05, t1 0.1, b 0.15 and level 0.1 give 0.05 s.
    return t0 + (level - a) / (b - a) * (t1 - t0);
}

}  // namespace

void StepResponse::start(std::int64_t tick, double time, double value, double target) {
    f_ = StepFigures();
    f_.measuring = true;
    f_.startTick = tick;
    f_.startTime = time;
    f_.from = value;
    f_.target = target;
    f_.bandHalfWidth = settleBandHalfWidth(target - value, bandFloor_);
    f_.value = value;
    f_.error = target - value;
    // The reciprocal turns each tick's progress into one multiplication; zero marks a step of
    // zero, for which add() skips rise and overshoot.
    perStep_ = target != value ? 1 / (target - value) : 0;
    lastProgress_ = 0;
    lastTime_ = 0;
    lastError_ = value - target;
    // A response that starts inside the band counts as settled at time zero.
    inside_ = std::abs(lastError_) <= f_.bandHalfWidth;
    entry_ = 0;
    if (inside_) f_.settlingTime = 0;
    passed10_ = false;
}

void StepResponse::add(double time, double value) {
    if (!f_.measuring || f_.frozen) return;
    const double t = time - f_.startTime;
    f_.value = value;
    f_.error = f_.target - value;
    f_.elapsed = t;

    if (perStep_ != 0) {
        const double progress = (value - f_.from) * perStep_;
        if (!passed10_ && progress >= kRiseFrom) {
            passed10_ = true;
            time10_ = crossing(lastTime_, lastProgress_, t, progress, kRiseFrom);
        }
        if (passed10_ && !StepFigures::reached(f_.riseTime) && progress >= kRiseTo)
            f_.riseTime = crossing(lastTime_, lastProgress_, t, progress, kRiseTo) - time10_;
        // Beyond the target: the largest excursion so far is the peak.
        const double beyond = (progress - 1) * 100;
        // Written as a negated comparison so that the first overshoot replaces the NaN that stands
        // for none yet.
        if (progress > 1 && !(beyond <= f_.overshootPercent)) {
            f_.overshootPercent = beyond;
            f_.peakTime = t;
            f_.peakValue = value;
        }
        lastProgress_ = progress;
    }

    const double e = value - f_.target;
    const double band = f_.bandHalfWidth;
    const bool inside = std::abs(e) <= band;
    if (inside && !inside_) {
        // Entered through the edge it was beyond.
        entry_ = crossing(lastTime_, lastError_, t, e, lastError_ > 0 ? band : -band);
        f_.settlingTime = entry_;
    } else if (!inside) {
        f_.settlingTime = kNotYet;
    }
    inside_ = inside;
    lastError_ = e;
    lastTime_ = t;
}

void StepResponse::freeze() {
    if (f_.measuring) f_.frozen = true;
}

// Keeps the band floor the response was made with.
void StepResponse::clear() { *this = StepResponse(bandFloor_); }

}  // namespace telemetry
