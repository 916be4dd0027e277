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
    // How long a commit waits for another program's (three times over)
    // before the writer calls the logbook locked.
    static constexpr int kDefaultBusyTimeoutMs = 3000;

    // Opens its own connection to the logbook at `path` on its thread.
    // Tests shorten the busy timeout to see a locked logbook quickly.
    explicit LogbookWriter(const QString& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    // Writes out everything queued, then stops its thread.
    ~LogbookWriter() override;

    // Set both before the first flight; each is called on the writer's
    // thread. The logbook id a flight got:
    void onFlightStored(std::function<void(int key, std::int64_t id)> stored);
    // Why the logbook cannot be written ("the folder is read-only", "the
    // disk is full", "the logbook is locked by another program", ...), told
    // once, even if the writer found out before this was set. The flights
    // after that are dropped; nothing already kept is touched.
    void onUnavailable(std::function<void(const QString& reason)> unavailable);

    void flightBegan(int key, const FlightInfo& info, const QByteArray& start) override;
    void flightGrew(int key, const FlightInfo& info, const QByteArray& moreTape) override;
    void flightEnded(int key, const FlightInfo& info, const QByteArray& moreTape) override;

    // Blocks until everything queued so far is committed (tests, exit).
    // Not from within the callbacks: they run on the thread it waits for.
    void flush();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace rec
