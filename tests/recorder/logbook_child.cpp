// A program of the tests' own that records into a logbook through the real
// writer, for the tests that need a second process: one killed mid-flight,
// two writing the same logbook at once. Each mode is one function below;
// another kind of flight is another mode.
//
//   logbook_child grow <logbook>
//       one flight, a piece every 100 ms until the program is killed; after
//       each piece handed to the writer it prints "handed <pieces> <ticks>"
//   logbook_child record <logbook> <tag> <flights> <pieces>
//       whole flights, each piece handed over as soon as the last; prints
//       "done" once all are committed
//   logbook_child fly <logbook>
//       a real flight, recorded as the window records one: about a thousand
//       ticks a second, thrust up every thousand ticks, the tape handed to
//       the writer every second until the program is killed; after each
//       hand-over it prints "flown <ticks>"
//
// Exit status: 0 done, 2 the writer found the logbook unwritable (its reason
// on stderr), 64 a wrong command line.

#include "recorder/logbook_writer.h"
#include "recorder/synthetic_flight.h"
#include "support/recorded_cockpit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int kUnwritable = 2;
constexpr int kUsage = 64;
constexpr auto kGrowthInterval = std::chrono::milliseconds(100);

// Stops nothing: the writer drops what follows, and the exit status says so.
std::atomic<bool> unwritable{false};

void listen(rec::LogbookWriter& writer) {
    writer.onUnavailable([](const QString& reason) {
        std::fprintf(stderr, "unavailable: %s\n", qPrintable(reason));
        unwritable = true;
    });
}

[[noreturn]] void growUntilKilled(const QString& path) {
    rec::LogbookWriter writer(path);
    listen(writer);
    const QString tag = QStringLiteral("grow");
    writer.flightBegan(1, synthetic::info(tag, 0, 0), synthetic::start(tag, 0));
    for (int pieces = 1;; ++pieces) {
        std::this_thread::sleep_for(kGrowthInterval);
        writer.flightGrew(1, synthetic::info(tag, 0, pieces), synthetic::piece(tag, 0, pieces - 1));
        std::printf("handed %d %lld\n", pieces, static_cast<long long>(pieces) * synthetic::kTicksPerPiece);
        std::fflush(stdout);
    }
}

[[noreturn]] void flyUntilKilled(const QString& path) {
    rec::LogbookWriter writer(path);
    listen(writer);
    RecordedCockpit flight;
    // The flight to keep starts here, recorded into the logbook.
    flight.recorder.end(rec::outcome::kReset);
    flight.recorder.setSink(&writer);
    flight.recorder.begin();
    QElapsedTimer wall;
    wall.start();
    qint64 nextHandOver = 1000;
    for (std::int64_t tick = 0;; ++tick) {
        if (tick % 1000 == 0) flight.press(flight.f.Command4);
        flight.tick();
        // A thousand ticks a second, give or take, as on screen.
        if (tick % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (wall.elapsed() < nextHandOver) continue;
        nextHandOver += 1000;
        flight.recorder.flush();
        std::printf("flown %lld\n", static_cast<long long>(flight.recorder.ticks()));
        std::fflush(stdout);
    }
}

int recordFlights(const QString& path, const QString& tag, int flights, int pieces) {
    rec::LogbookWriter writer(path);
    listen(writer);
    for (int flight = 0; flight < flights; ++flight) {
        writer.flightBegan(flight, synthetic::info(tag, flight, 0), synthetic::start(tag, flight));
        for (int i = 0; i < pieces; ++i)
            writer.flightGrew(flight, synthetic::info(tag, flight, i + 1), synthetic::piece(tag, flight, i));
        rec::FlightInfo last = synthetic::info(tag, flight, pieces);
        last.outcome = rec::outcome::kLanded;
        writer.flightEnded(flight, last, QByteArray());
    }
    writer.flush();
    if (unwritable) return kUnwritable;
    std::printf("done\n");
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: logbook_child grow <logbook>\n"
                 "       logbook_child record <logbook> <tag> <flights> <pieces>\n"
                 "       logbook_child fly <logbook>\n");
    return kUsage;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);  // Qt SQL loads its driver through it
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("grow") && args.size() == 3) growUntilKilled(args[2]);
    if (mode == QLatin1String("fly") && args.size() == 3) flyUntilKilled(args[2]);
    if (mode == QLatin1String("record") && args.size() == 6) {
        bool flightsOk = false, piecesOk = false;
        const int flights = args[4].toInt(&flightsOk);
        const int pieces = args[5].toInt(&piecesOk);
        if (flightsOk && piecesOk) return recordFlights(args[2], args[3], flights, pieces);
    }
    return usage();
}
