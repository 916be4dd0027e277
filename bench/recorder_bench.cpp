// The flight recorder's cost: a tick with and without the recording around
// it, on a busy flight with a pilot pressing a command every second; and an
// hour of flight at 1000 ticks a second: its tape's size, opening it for
// replay (one headless flight through it) and seeking in it.

#include "busy_flight.h"
#include "support/recorded_cockpit.h"

#include "recorder/replay_engine.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

namespace {

// A flight as on screen: a tick every millisecond of the clock (two
// readings a tick), the autopilot flying with the targets shown and a
// rocket in flight, at the step of a current machine.
struct BusyRecordedFlight : RecordedCockpit {
    explicit BusyRecordedFlight(double step) : RecordedCockpit(0.0005) {
        sim.s.sampleTime = step;
        bench::engageAutopilot(sim);
        // The set-up wrote the state directly: the flight to keep starts here.
        recorder.end(rec::outcome::kReset);
        recorder.begin();
    }
    // A pilot's press every thousand ticks: thrust up and down in turn.
    void pilot(std::int64_t tick) {
        if (tick % 1000 != 0) return;
        ((tick / 1000) % 2 ? f.Command5 : f.Command4).press();
    }
    void keep() {
        if (bench::due(sim) != bench::Kept::AsWas) bench::keepAutopilot(sim);
    }
};

void runTicks(benchmark::State& state, bool recording) {
    BusyRecordedFlight flight(0.0014);
    if (!recording) flight.recorder.end(rec::outcome::kClosed);
    std::int64_t tick = 0;
    for (auto _ : state) {
        flight.pilot(tick);
        if (recording) flight.recorder.tick();
        else flight.cockpit.Timer1_Timer();
        ++tick;
        if (tick % 4096 == 0) {
            state.PauseTiming();
            flight.keep();
            if (recording && !flight.recorder.flying()) flight.recorder.begin();
            // The tape goes to the sink once a second on screen.
            flight.recorder.flush();
            state.ResumeTiming();
        }
    }
}

void BM_TickUnrecorded(benchmark::State& state) { runTicks(state, false); }
void BM_TickRecorded(benchmark::State& state) { runTicks(state, true); }
BENCHMARK(BM_TickUnrecorded);
BENCHMARK(BM_TickRecorded);

// An hour at 1000 ticks a second, recorded; then opened and sought in.
void BM_HourOfFlight(benchmark::State& state) {
    constexpr std::int64_t kHour = 3'600'000;
    for (auto _ : state) {
        state.PauseTiming();
        BusyRecordedFlight flight(0.0014);
        // Nothing but the pilot's presses touches this flight: it must
        // replay as flown.
        for (std::int64_t t = 0; t < kHour && flight.recorder.flying(); ++t) {
            flight.pilot(t);
            flight.recorder.tick();
        }
        const std::int64_t ticks = flight.recorder.ticks();
        flight.recorder.end(rec::outcome::kClosed);
        const rec::FlightData& data = flight.sink.flights.back();
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        QString error;
        std::unique_ptr<rec::ReplayEngine> engine = rec::ReplayEngine::open(data, &error);
        if (!engine || !engine->scan()) {
            state.SkipWithError(qPrintable(engine ? engine->fault() : error));
            return;
        }
        const double openSeconds = double(clock.nsecsElapsed()) * 1e-9;
        QRandomGenerator rng(7);
        double longestSeek = 0, totalSeek = 0;
        constexpr int kSeeks = 40;
        for (int i = 0; i < kSeeks; ++i) {
            const std::int64_t to = std::int64_t(rng.bounded(quint64(ticks)));
            clock.restart();
            benchmark::DoNotOptimize(engine->snapshotAt(to));
            const double s = double(clock.nsecsElapsed()) * 1e-9;
            totalSeek += s;
            longestSeek = std::max(longestSeek, s);
        }
        state.counters["ticks"] = double(ticks);
        state.counters["tape_bytes"] = double(data.tape.size());
        state.counters["start_bytes"] = double(data.start.size());
        state.counters["MiB_per_hour"] = double(data.tape.size() + data.start.size()) / double(1 << 20) *
                                         double(kHour) / double(ticks);
        state.counters["open_s"] = openSeconds;
        state.counters["seek_mean_ms"] = totalSeek / kSeeks * 1e3;
        state.counters["seek_max_ms"] = longestSeek * 1e3;
    }
}
BENCHMARK(BM_HourOfFlight)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
