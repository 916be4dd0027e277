#pragma once
// Where the recorder hands a flight as it grows. The logbook's writer thread
// is one; tests keep the pieces in memory. Every call returns at once: a
// sink never holds up a tick.

#include "recorder/flight_info.h"

namespace rec {

class FlightSink {
public:
    virtual ~FlightSink() = default;
    // A flight began. `key` is the recorder's own number for it, used in the
    // calls that follow; `start` is its encoded starting state.
    virtual void flightBegan(int key, const FlightInfo& info, const QByteArray& start) = 0;
    // More of its tape (to append to what came before) and its facts so far.
    virtual void flightGrew(int key, const FlightInfo& info, const QByteArray& moreTape) = 0;
    // The last of its tape and its final facts (the outcome set).
    virtual void flightEnded(int key, const FlightInfo& info, const QByteArray& moreTape) = 0;
};

}  // namespace rec
