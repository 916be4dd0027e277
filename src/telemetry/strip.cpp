#include "telemetry/strip.h"

#include <cmath>

namespace telemetry {

void Strip::add(double time, const Reading& reading) {
    const auto bin = std::int64_t(std::floor(time / binWidth_));
    if (open_ && bin == currentBin_) {
        for (int i = 0; i < kSignalCount; ++i) {
            const float v = reading.value[i];
            if (v < current_.lo[i]) {
                current_.lo[i] = v;
                current_.lowLast[i] = true;
            }
            if (v > current_.hi[i]) {
                current_.hi[i] = v;
                current_.lowLast[i] = false;
            }
        }
    } else {
        if (open_) {
            closed_.push(current_);
            ++closedBins_;
        }
        open_ = true;
        currentBin_ = bin;
        current_.start = time;
        for (int i = 0; i < kSignalCount; ++i) {
            current_.lo[i] = current_.hi[i] = reading.value[i];
            current_.lowLast[i] = false;
        }
    }
    current_.time = time;
    current_.desiredSpeed = reading.desiredSpeed;
    current_.desiredAltitude = reading.desiredAltitude;
}

void Strip::clear() {
    closed_.clear();
    closedBins_ = 0;
    open_ = false;
}

}  // namespace telemetry
