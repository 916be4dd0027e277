#pragma once
// Plays a tape into a flight: before each tick, the inputs the pilot gave
// there and the answers the surroundings gave; after it, the check against
// the recorded hash. The same player drives a replay in the window and the
// headless flight that seeks and checks a whole recording.

#include "recorder/tape.h"

#include <QString>

#include <cstdint>
#include <functional>

struct Sim;

namespace rec {

class FlightServices;

class TapePlayer {
public:
    struct Drive {
        std::function<void()> tick;                    // one tick of the flight
        std::function<void(std::uint32_t)> press;      // runs record i's handler
    };
    // Where a player stands: enough to put another player back there.
    struct Position {
        std::int64_t ticksRun = 0;
        std::int64_t offset = 0;
        std::int64_t lastTick = 0;
        bool hasPending = false;
        TapeEntry pending;
    };

    TapePlayer(Sim& sim, FlightServices& services, Drive drive, const QByteArray& tape, std::int64_t ticks);

    // Applies the entries before the next tick, runs it and checks it.
    // False at the flight's end, or when the replay stops on a fault.
    bool step();
    std::int64_t ticksRun() const { return position_.ticksRun; }
    std::int64_t ticks() const { return ticks_; }
    bool atEnd() const { return position_.ticksRun >= ticks_; }
    // Why the replay stopped ("" while it has not): a hash that differs, an
    // answer the tape does not have, a damaged tape.
    const QString& fault() const { return fault_; }

    Position position() const { return position_; }
    void setPosition(const Position& position);

private:
    bool peek();
    void take() { position_.hasPending = false; }
    void queueAnswer(const TapeEntry& e);
    void apply(const TapeEntry& e);
    void checkHashes();
    void stop(const QString& why);

    Sim& sim_;
    FlightServices& services_;
    Drive drive_;
    TapeReader reader_;
    std::int64_t ticks_;
    Position position_;
    QString fault_;
};

}  // namespace rec
