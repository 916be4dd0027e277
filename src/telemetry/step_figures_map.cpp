/*
 * Turns the sampler's speed and altitude step figures into maps keyed by name, leaving out each
 * figure not yet reached.
 */
#include "telemetry/step_figures_map.h"

namespace telemetry {

namespace {

QVariantMap figureMap(const StepFigures& f) {
    QVariantMap m;
    if (!f.measuring) return m;
    auto put = [&](const char* key, double v) {
        // A figure still at kNotYet (NaN) is skipped, while error and the start tick are stored
        // whenever a step is being measured.
        if (StepFigures::reached(v)) m.insert(QLatin1String(key), v);
    };
    put("riseTime", f.riseTime);
    put("overshootPercent", f.overshootPercent);
    put("peakTime", f.peakTime);
    put("settlingTime", f.settlingTime);
    m.insert(QStringLiteral("error"), f.error);
    m.insert(QStringLiteral("stepStartTick"), qlonglong(f.startTick));
    return m;
}

}  // namespace

QVariantMap stepFiguresMap(const Sampler& sampler) {
    return {{QStringLiteral("speed"), figureMap(sampler.speedStep())},
            {QStringLiteral("altitude"), figureMap(sampler.altitudeStep())}};
}

}  // namespace telemetry
