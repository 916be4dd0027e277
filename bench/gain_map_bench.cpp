// The gain map without a window: how fast one cell's flight ticks on one
// core, and how long a whole 25 x 25 map of 120-s flights takes on two
// threads, at the reference step of 0.15 s and at the step the calibration
// gives on a current machine (0.0014 s, about 86,000 ticks a cell). Every
// map starts from the window's state after reset: the plane on the runway,
// autopilot off, the desired 500 km/h and 3 km.

#include "process_stats.h"
#include "support/fake_services.h"

#include "cockpit/cockpit.h"
#include "telemetry/gain_map.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

gainmap::FlightSnapshot snapshotAfterReset(double step) {
    FakeServices services;
    Cockpit cockpit(services);
    cockpit.sim.f.main.setWidth(1920 * 15);  // a maximised window at 1920 x 1080, in twips
    cockpit.sim.f.main.setHeight(1080 * 15);
    cockpit.Form_Load();
    cockpit.sim.s.sampleTime = step;
    return gainmap::takeSnapshot(cockpit.sim, services.now, tk::FixedSequenceRandom());
}

// Argument: the step in microseconds. One iteration is one tick of a cell
// flying the default gains.
void BM_CellTick(benchmark::State& state) {
    const gainmap::FlightSnapshot snap = snapshotAfterReset(double(state.range(0)) / 1e6);
    auto flight = std::make_unique<gainmap::CellFlight>(snap, 0.01, 0.1);
    std::int64_t flights = 1;
    for (auto _ : state) {
        if (!flight->tick()) {
            state.PauseTiming();
            flight = std::make_unique<gainmap::CellFlight>(snap, 0.01, 0.1);
            ++flights;
            state.ResumeTiming();
        }
    }
    state.counters["ticks_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["flights"] = double(flights);
}
BENCHMARK(BM_CellTick)->Arg(150000)->Arg(1400);

// A resident-size watcher: the largest VmRSS seen while a map computes.
long residentKiB() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * 4 : 0;  // 4 KiB pages
}

// Argument: the step in microseconds. One iteration is a whole 25 x 25 map of
// 120-s flights on two threads, as the window's pool would fly them with two
// workers.
void BM_Map(benchmark::State& state) {
    const double step = double(state.range(0)) / 1e6;
    constexpr int kThreads = 2;
    long extraKiB = 0;
    std::int64_t ticks = 0;
    int settled = 0, swinging = 0, crashed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long before = residentKiB();
        gainmap::GainMapJob job(snapshotAfterReset(step), 0.01, 0.1, gainmap::kCoarseGrid,
                                gainmap::kDefaultSeconds);
        std::vector<gainmap::GainCell> cells(std::size_t(job.cellCount()));
        std::atomic<int> next{0};
        std::atomic<bool> done{false};
        std::atomic<long> peak{before};
        std::thread watcher([&] {
            while (!done.load()) {
                peak.store(std::max(peak.load(), residentKiB()));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        state.ResumeTiming();
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back([&] {
                for (int i = next++; i < job.cellCount(); i = next++) cells[std::size_t(i)] = *job.fly(i);
            });
        for (auto& w : workers) w.join();
        state.PauseTiming();
        done = true;
        watcher.join();
        extraKiB = std::max(extraKiB, peak.load() - before);
        settled = swinging = crashed = 0;
        for (const auto& c : cells) {
            ticks += c.ticks;
            settled += c.outcome == gainmap::Outcome::Settled;
            crashed += c.outcome == gainmap::Outcome::Crashed;
        }
        swinging = job.cellCount() - settled - crashed;
        state.ResumeTiming();
    }
    state.counters["ticks_per_cell"] = double(gainmap::GainMapJob(snapshotAfterReset(step), 0.01, 0.1, 1,
                                                                 gainmap::kDefaultSeconds).ticksPerCell());
    state.counters["ticks_flown_per_s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
    state.counters["extra_MiB"] = double(extraKiB) / 1024;
    state.counters["settled"] = settled;
    state.counters["swinging"] = swinging;
    state.counters["crashed"] = crashed;
}
BENCHMARK(BM_Map)->Arg(150000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Map)->Arg(1400)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
