// The tick without painting: one whole Timer1_Timer on a cockpit with every
// step at work (targets shown, lock engaged, rocket in flight), and the
// start-up calibration loop with the program's real clock.

#include "busy_flight.h"
#include "support/fake_services.h"

#include "model/startup.h"
#include "cockpit/cockpit.h"
#include "telemetry/sampler.h"
#include "ui/qt_services.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A started cockpit on a 1920 x 1080 screen, integrating with the given step.
struct StartedCockpit {
    FakeServices services;
    Cockpit cockpit{services};
    Sim& sim = cockpit.sim;

    explicit StartedCockpit(double step, bool engage = true) {
        sim.f.main.setWidth(1920 * 15);  // twips
        sim.f.main.setHeight(1080 * 15);
        // The fake clock stands still during the calibration, which then
        // yields the reference step; the wanted step replaces it.
        cockpit.Form_Load();
        sim.s.sampleTime = step;
        services.clockStep = 0.001;  // a tick every millisecond, as on screen
        if (engage) bench::engageAll(sim);
    }
};

// Argument: the integration step in microseconds. 150000 is the reference
// machine's step, at which the lock's chase ends in a crash every 400 ticks
// or so; 1500 is about what the calibration gives on a current machine, at
// which the plane is still rolling for take-off after millions of ticks.
void BM_Tick(benchmark::State& state) {
    StartedCockpit started(double(state.range(0)) / 1e6);
    Cockpit& cockpit = started.cockpit;
    Sim& sim = started.sim;
    std::int64_t reshots = 0, reshows = 0, resets = 0;
    for (auto _ : state) {
        cockpit.Timer1_Timer();
        // A new shot is two stores, no dearer than the check: it stays in
        // the timing. Showing the targets afresh and resets are set-up.
        const bench::Kept due = bench::due(sim);
        if (due == bench::Kept::AsWas) continue;
        if (due == bench::Kept::Reshot) {
            bench::keep(sim);
            ++reshots;
            continue;
        }
        state.PauseTiming();
        bench::keep(sim);
        started.services.messages.clear();  // a crash's message box
        ++(due == bench::Kept::Reset ? resets : reshows);
        state.ResumeTiming();
    }
    using benchmark::Counter;
    state.counters["shots"] = Counter(double(reshots));
    state.counters["reshows"] = Counter(double(reshows));
    state.counters["resets"] = Counter(double(resets));
}
BENCHMARK(BM_Tick)->Arg(150000)->Arg(1500);

// The whole tick with the scope open, while the autopilot flies from the
// runway at 0.15 s and both step responses are being measured: the sampler's
// strips, marks, log and figures all at work. The flight is set up afresh
// (untimed) every 2,000 ticks, so it keeps climbing and settling.
void BM_TickScopeOpen(benchmark::State& state) {
    std::unique_ptr<StartedCockpit> started;
    std::unique_ptr<telemetry::Sampler> sampler;
    int ticks = 0;
    auto fresh = [&] {
        sampler.reset();
        started = std::make_unique<StartedCockpit>(0.15, /*engage=*/false);
        sampler = std::make_unique<telemetry::Sampler>();
        sampler->attach(started->sim);
        started->sim.f.Command7.press();
        ticks = 0;
    };
    fresh();
    for (auto _ : state) {
        started->cockpit.Timer1_Timer();
        if (++ticks == 2000) {
            state.PauseTiming();
            fresh();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(sampler->speedStep().error);
}
BENCHMARK(BM_TickScopeOpen);

// The calibration loop of start-up with the program's own clock. The
// counters give the loop's duration as the program measured it and the
// integration step it derived; the benchmark's time is the whole call.
void BM_Calibration(benchmark::State& state) {
    QtServices clock;
    Sim sim(clock);
    double steps = 0;
    for (auto _ : state) {
        sampletime(sim);
        steps += sim.s.sampleTime;
    }
    using benchmark::Counter;
    // sampleTime = (loop seconds / 0.109) x 0.15, so the loop took step x 0.109 / 0.15.
    state.counters["sampleTime_s"] = Counter(steps, Counter::kAvgIterations);
    state.counters["loop_ms"] = Counter(steps * 0.109 / 0.15 * 1000, Counter::kAvgIterations);
}
BENCHMARK(BM_Calibration)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
