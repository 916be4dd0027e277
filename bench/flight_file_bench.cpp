// What a flight file costs: writing and reading the file of an hour's flight
// at a millisecond a tick (3.6 million ticks), and how large it is.
//
// Two hours of tape, made through TapeWriter as the recorder makes it: a
// quiet one (a press every second, a clock reading kept every 0.6 s when the
// minutes shown change, a hash every 1000 ticks), and one flown at a limit
// the whole hour, where the limit's note is shown again every tick and every
// tick keeps its four clock readings.

#include "support/fake_services.h"

#include "cockpit/cockpit.h"
#include "recorder/flight_file.h"
#include "recorder/start_state.h"
#include "recorder/tape.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr std::int64_t kTicks = 3'600'000;
constexpr double kStep = 0.001;

enum class Hour { Quiet, AtALimit };

std::uint32_t indexOf(const MainForm& f, const tk::Item& item) {
    const std::vector<tk::Item*> items = f.all();
    for (std::uint32_t i = 0; i < items.size(); ++i)
        if (items[i] == &item) return i;
    return 0;
}

// A hash for every thousand ticks that looks as random as a state's.
std::uint64_t mixed(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

rec::FlightData hourOfFlight(Hour hour) {
    FakeServices services;
    Cockpit cockpit(services);
    MainForm& f = cockpit.sim.f;
    f.main.setWidth(15360);
    f.main.setHeight(11520);
    cockpit.Form_Load();
    const std::uint32_t thrustUp = indexOf(f, f.Command4);

    rec::TapeWriter tape;
    const double midnightSeconds = 36000;
    for (std::int64_t t = 0; t < kTicks; ++t) {
        if (t % 1000 == 0) tape.press(t, thrustUp);
        if (hour == Hour::AtALimit)
            for (int reading = 0; reading < 4; ++reading)
                tape.clock(t, midnightSeconds + double(t) * kStep + reading * 1e-5);
        else if (t % 600 == 0)
            tape.clock(t, midnightSeconds + double(t) * kStep);
        if (t > 0 && t % 1000 == 0) tape.hash(t, mixed(std::uint64_t(t)));
    }

    rec::FlightData flight;
    flight.start = rec::encodeStart(rec::StartState::of(cockpit.sim, midnightSeconds));
    flight.tape = tape.bytes();
    rec::FlightInfo& info = flight.info;
    info.id = 1;
    info.title = QStringLiteral("An hour");
    info.started = QDateTime(QDate(2025, 6, 1), QTime(9, 30));
    info.wallSeconds = info.simulatedSeconds = double(kTicks) * kStep;
    info.ticks = kTicks;
    info.sampleTime = kStep;
    info.outcome = rec::outcome::kClosed;
    info.programVersion = QStringLiteral("bench");
    return flight;
}

const rec::FlightData& flightOf(Hour hour) {
    static const rec::FlightData quiet = hourOfFlight(Hour::Quiet);
    static const rec::FlightData atALimit = hourOfFlight(Hour::AtALimit);
    return hour == Hour::Quiet ? quiet : atALimit;
}

void encodeHour(benchmark::State& state, Hour hour) {
    const rec::FlightData& flight = flightOf(hour);
    QByteArray file;
    for (auto _ : state) {
        file = rec::encodeFlightFile(flight);
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = double(file.size());
    state.SetBytesProcessed(state.iterations() * file.size());
}

void decodeHour(benchmark::State& state, Hour hour) {
    const QByteArray file = rec::encodeFlightFile(flightOf(hour));
    for (auto _ : state) {
        QString error;
        const std::optional<rec::FlightData> flight = rec::decodeFlightFile(file, &error);
        if (!flight) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        benchmark::DoNotOptimize(flight->tape.data());
    }
    state.counters["bytes"] = double(file.size());
    state.SetBytesProcessed(state.iterations() * file.size());
}

}  // namespace

BENCHMARK_CAPTURE(encodeHour, quiet, Hour::Quiet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeHour, quiet, Hour::Quiet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encodeHour, at_a_limit, Hour::AtALimit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeHour, at_a_limit, Hour::AtALimit)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
