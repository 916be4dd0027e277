// What the telemetry scope costs a tick: the whole tick with and without the
// sampler watching, and the sampler's own share alone.

#include "model/autopilot.h"
#include "telemetry/sampler.h"
#include "telemetry/step_response.h"
#include "cockpit/cockpit.h"
#include "toolkit/services.h"

#include <benchmark/benchmark.h>

namespace {

// Surroundings that never block: a still clock, no boxes.
struct QuietServices : tk::Services {
    double clock() override { return 36000; }
    double random() override { return 0.5; }
    tk::Answer message(const QString&, tk::Buttons, tk::Icon) override { return tk::Answer::Ok; }
    QString input(const QString&) override { return QString(); }
    void quit() override {}
};

// The autopilot flying from the runway, a few seconds in.
struct Flight {
    QuietServices services;
    Cockpit cockpit{services};
    Flight() {
        cockpit.sim.f.main.setWidth(15360);
        cockpit.sim.f.main.setHeight(11520);
        cockpit.Form_Load();
        cockpit.sim.f.Command7.press();
        for (int i = 0; i < 100; ++i) cockpit.Timer1_Timer();
    }
};

void tickAlone(benchmark::State& state) {
    Flight flight;
    for (auto _ : state) flight.cockpit.Timer1_Timer();
}
BENCHMARK(tickAlone);

void tickWatched(benchmark::State& state) {
    Flight flight;
    telemetry::Sampler sampler;
    sampler.attach(flight.cockpit.sim);
    for (auto _ : state) flight.cockpit.Timer1_Timer();
}
BENCHMARK(tickWatched);

// The sampler's work in one autopilot tick: the terms kept, the tick sampled.
// At the reference step of 0.15 s most ticks open a new bin in two strips.
void sampleTicks(benchmark::State& state, double step) {
    Flight flight;
    flight.cockpit.sim.s.sampleTime = step;
    const Sim& sim = flight.cockpit.sim;
    const AutopilotTerms terms = autopilotTerms(sim.s, 500 / 3.6, 3000);
    telemetry::Sampler sampler;
    sampler.attach(flight.cockpit.sim);
    for (auto _ : state) {
        sampler.autopilotApplies(sim, terms);
        sampler.tickDone(sim);
    }
    benchmark::DoNotOptimize(sampler.time());
}
void samplerShare(benchmark::State& state) { sampleTicks(state, 0.15); }
BENCHMARK(samplerShare);
// The same at the step a current machine calibrates to: the bins fill over
// dozens of ticks.
void samplerShareFineStep(benchmark::State& state) { sampleTicks(state, 0.0014); }
BENCHMARK(samplerShareFineStep);

// The step figures alone: one loop's tick of a response being measured.
void stepFiguresShare(benchmark::State& state) {
    telemetry::StepResponse loop(1.0);
    loop.start(1, 0, 0, 500);
    double t = 0, v = 0;
    for (auto _ : state) {
        t += 0.15;
        v += (500 - v) * 0.01;
        loop.add(t, v);
    }
    benchmark::DoNotOptimize(loop.figures().settlingTime);
}
BENCHMARK(stepFiguresShare);

}  // namespace

BENCHMARK_MAIN();
