// What the logbook costs: the panel opening a logbook of ten thousand
// flights and showing its first page with the count (the budget is well
// under 300 ms), a filtered page, and a piece of tape from the recorder's
// call to its commit.

#include "recorder/logbook.h"
#include "recorder/logbook_writer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFlights = 10'000;
constexpr int kPageRows = 50;  // about a screenful of the panel's table

// Ten thousand flights, each with a start and a tape of its own, so that a
// page that read the blobs would show it. Made once for all the benchmarks.
struct TenThousandFlights {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("logbook.sqlite"));

    TenThousandFlights() {
        QString error;
        auto logbook = rec::Logbook::open(path, &error);
        const QByteArray start(2 * 1024, 's');
        const QByteArray tape(8 * 1024, 't');
        const QString outcomes[] = {rec::outcome::kLanded, rec::outcome::kCrashed, rec::outcome::kClosed};
        const QDateTime first(QDate(2024, 1, 1), QTime(8, 0));
        for (int i = 0; i < kFlights; ++i) {
            rec::FlightInfo info;
            info.title = QStringLiteral("Flight %1").arg(i);
            info.started = first.addSecs(qint64(i) * 3600);
            info.wallSeconds = 60 + i % 900;
            info.sampleTime = 0.01 * (1 + i % 20);
            info.outcome = outcomes[i % 3];
            info.targetsDestroyed = i % 11;
            info.ticks = 1000 + i;
            logbook->add(rec::FlightData{info, start, tape}, &error);
        }
    }
};

const TenThousandFlights& tenThousandFlights() {
    static const TenThousandFlights logbook;
    return logbook;
}

void openFirstPageAndCount(benchmark::State& state) {
    const QString path = tenThousandFlights().path;
    for (auto _ : state) {
        QString error;
        auto logbook = rec::Logbook::open(path, &error);
        const int count = logbook->count(rec::FlightQuery{});
        const auto page = logbook->page(rec::FlightQuery{}, 0, kPageRows);
        if (count != kFlights || page.size() != kPageRows) state.SkipWithError("the logbook is not as made");
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(openFirstPageAndCount)->Unit(benchmark::kMillisecond);

// A filter matches in the title, outcome and date of every row: no index
// helps, every row is read (but no blob).
void filteredPageAndCount(benchmark::State& state) {
    QString error;
    auto logbook = rec::Logbook::open(tenThousandFlights().path, &error);
    const rec::FlightQuery query{QStringLiteral("crashed"), rec::FlightColumn::Title, false};
    for (auto _ : state) {
        const int count = logbook->count(query);
        const auto page = logbook->page(query, 0, kPageRows);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(filteredPageAndCount)->Unit(benchmark::kMillisecond);

// A page deep in the table, sorted by another column.
void lastPageByDuration(benchmark::State& state) {
    QString error;
    auto logbook = rec::Logbook::open(tenThousandFlights().path, &error);
    const rec::FlightQuery query{QString(), rec::FlightColumn::Duration, true};
    for (auto _ : state) benchmark::DoNotOptimize(logbook->page(query, kFlights - kPageRows, kPageRows).data());
}
BENCHMARK(lastPageByDuration)->Unit(benchmark::kMillisecond);

// A second's tape (about a kilobyte) as the recorder hands it over: what the
// tick pays is the queueing alone.
const QByteArray kSecondOfTape(1024, 'p');

void flightGrewHandOver(benchmark::State& state) {
    QTemporaryDir dir;
    rec::LogbookWriter writer(dir.filePath(QStringLiteral("logbook.sqlite")));
    rec::FlightInfo info;
    writer.flightBegan(1, info, QByteArray(2048, 's'));
    writer.flush();
    for (auto _ : state) {
        ++info.ticks;
        writer.flightGrew(1, info, kSecondOfTape);
    }
    writer.flush();
}
// Bounded: the queue holds what the writer has not yet written.
BENCHMARK(flightGrewHandOver)->Iterations(20'000)->Unit(benchmark::kMicrosecond);

// The writer's side: the piece committed (chunk and facts in one
// transaction), from the call to the commit.
void flightGrewCommitted(benchmark::State& state) {
    QTemporaryDir dir;
    rec::LogbookWriter writer(dir.filePath(QStringLiteral("logbook.sqlite")));
    rec::FlightInfo info;
    writer.flightBegan(1, info, QByteArray(2048, 's'));
    writer.flush();
    for (auto _ : state) {
        ++info.ticks;
        writer.flightGrew(1, info, kSecondOfTape);
        writer.flush();
    }
}
BENCHMARK(flightGrewCommitted)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // Qt SQL loads its driver through it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
