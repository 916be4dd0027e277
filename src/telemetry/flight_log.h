#pragma once
// The last ticks of the flight, one row each, for "Export Data…": a ring of
// fixed size made once, so a tick only copies a few numbers into it and the
// memory stays flat however long the flight. The rows become text only when
// the pilot asks for the file.

#include "model/sim_observer.h"
#include "telemetry/ring.h"

#include <cstdint>
#include <memory>

class QIODevice;
struct Sim;

namespace telemetry {

// One tick. The values the export needs at the precision a reader can use:
// time and x in double precision, the rest in single.
struct LogRow {
    double time = 0;  // s
    double x = 0;     // m
    float altitude = 0;         // m
    float speedX = 0;           // m/s
    float speedY = 0;           // m/s
    float thrust = 0;
    float wingAngle = 0;        // rad
    float desiredSpeed = 0;     // m/s, NaN in a tick the autopilot did not fly
    float desiredAltitude = 0;  // m, likewise
    std::uint8_t events = 0;    // bit (1 << SimEvent) for each mark of the tick
    bool autopilot = false;
    bool lock = false;
};

class FlightLog {
public:
    static constexpr std::size_t kCapacity = 100'000;
    using Rows = Ring<LogRow, kCapacity>;

    FlightLog();
    // A copy of every row so far (a copied flight carries its log along).
    FlightLog(const FlightLog& other);
    FlightLog& operator=(const FlightLog&) = delete;
    ~FlightLog();

    // A new row to fill in place, every field of it: the slot still holds
    // the row it last held.
    LogRow& addRow() {
        LogRow& row = rows_->pushed();
        // The ring is far larger than the caches, and its slots were last
        // written a hundred thousand ticks ago: the line of a row a few ticks
        // ahead is fetched now, so that filling it then need not wait.
#if defined(__GNUC__)
        __builtin_prefetch(rows_->ahead(kRowsAhead), 1);
#endif
        return row;
    }
    void clear();
    // Ticks logged since the last clear; the oldest rows go once full.
    std::int64_t ticks() const { return ticks_; }
    const Rows& rows() const { return *rows_; }
    // The tick number of rows()[i].
    std::int64_t tickOf(std::size_t i) const { return ticks_ - std::int64_t(rows_->size()) + 1 + std::int64_t(i); }
    void countTick() { ++ticks_; }

    // Writes the rows as CSV: a header with units, then one line per tick,
    // oldest first. Returns false when the device fails.
    bool writeCsv(QIODevice& device) const;

private:
    static constexpr std::size_t kRowsAhead = 4;  // 192 bytes: three lines ahead

    std::unique_ptr<Rows> rows_;  // 4.8 MB: on the heap, made with the log
    std::int64_t ticks_ = 0;
};

// The header line of the CSV, without its line end.
const char* flightLogHeader();

}  // namespace telemetry
