// Any bytes as a flight file: refused with a reason, or a flight whose own
// file gives the same flight back and which replays without crashing. A
// replay may stop at a hash that differs (a changed tape is not the flight
// its hashes were taken from); that is a fault the replay reports, not one
// of the program.

#include "recorder/flight_file.h"
#include "recorder/replay_engine.h"
#include "support/flight_facts.h"
#include "support/flight_file_bytes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Replays stay short, so that every input stays fast: a flight of more
// ticks is decoded and written again, but not flown.
constexpr std::int64_t kMostTicksFlown = 20000;

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::abort();
}

void check(const QByteArray& bytes) {
    QString error;
    const std::optional<rec::FlightData> flight = rec::decodeFlightFile(bytes, &error);
    if (!flight) {
        if (error.isEmpty()) fail(QStringLiteral("refused without a reason"));
        return;
    }
    const QByteArray again = rec::encodeFlightFile(*flight);
    const std::optional<rec::FlightData> back = rec::decodeFlightFile(again, &error);
    if (!back) fail(QStringLiteral("its own file is refused: ") + error);
    const QString differs = differingFact(back->info, flight->info);
    if (!differs.isEmpty()) fail(QStringLiteral("written again, its %1 differs").arg(differs));
    if (back->start != flight->start || back->tape != flight->tape)
        fail(QStringLiteral("written again, its start or tape differs"));
    if (rec::encodeFlightFile(*back) != again) fail(QStringLiteral("its file is not the same twice"));

    if (flight->info.ticks > kMostTicksFlown) return;
    const std::unique_ptr<rec::ReplayEngine> engine = rec::ReplayEngine::open(*flight, &error);
    if (!engine) fail(QStringLiteral("a flight the file gave cannot be opened: ") + error);
    engine->scan();
    engine->snapshotAt(engine->playableTicks() / 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    check(bytes);
    // Nearly every change breaks a checksum, and the file is refused there;
    // sealed again, the same bytes reach the checks behind it.
    QByteArray sealed = bytes;
    flightfile::reseal(sealed);
    if (sealed != bytes) check(sealed);
    return 0;
}
