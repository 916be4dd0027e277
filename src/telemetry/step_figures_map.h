#pragma once
// The step figures as the scope's `stepFigures` property gives them, for
// anyone who reads them by name: the window and the Python module.

#include "telemetry/sampler.h"

#include <QVariantMap>

namespace telemetry {

// For the keys `speed` (km/h) and `altitude` (m), a map with `riseTime`,
// `overshootPercent`, `peakTime` and `settlingTime` (each only once
// reached), `error` and `stepStartTick`; empty before the loop's first step.
QVariantMap stepFiguresMap(const Sampler& sampler);

}  // namespace telemetry
