#pragma once
// Records flights into the logbook on a thread of its own: the recorder's
// calls only queue their pieces, so a busy or broken logbook never holds up
// a tick. The writer commits what has come at least once a second.

#include "recorder/flight_sink.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace rec {

class LogbookWriter : public FlightSink {
public:
    // Opens its own connection to the logbook at `path` on its thread.
    explicit LogbookWriter(const QString& path);
    // Writes out everything queued, then stops its thread.
    ~LogbookWriter() override;

    // Told, on the writer's thread, the logbook id a flight got.
    void onFlightStored(std::function<void(int key, std::int64_t id)> stored);
    // Told once, on the writer's thread, why the logbook cannot be written
    // ("read-only folder", "disk full", "database is locked", ...). The
    // flights after that are dropped; nothing already kept is touched.
    void onUnavailable(std::function<void(const QString& reason)> unavailable);

    void flightBegan(int key, const FlightInfo& info, const QByteArray& start) override;
    void flightGrew(int key, const FlightInfo& info, const QByteArray& moreTape) override;
    void flightEnded(int key, const FlightInfo& info, const QByteArray& moreTape) override;

    // Blocks until everything queued so far is committed (tests, exit).
    void flush();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace rec
