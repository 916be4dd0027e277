#pragma once
// Records every flight of a cockpit as it is flown: its starting state, the
// pilot's inputs, the surroundings' answers and a hash of the state every
// thousand ticks, handed to a sink piece by piece. Recording only watches:
// it never changes a tick.
//
// A flight runs from start-up or a reset to the next reset, a crash, the
// exit or a replay. The recorder wraps every handler of the flight's
// records once, so that a press from outside (a button, a menu entry, a
// shortcut, the automation surface) is noted before it runs, while the
// presses a handler or the tick makes are part of what it does.

#include "recorder/flight_info.h"
#include "recorder/tape.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class Cockpit;
namespace tk { class Item; }

namespace rec {

class FlightServices;
class FlightSink;

class Recorder {
public:
    // The cockpit must run on `services`; `sink` may be none (nothing kept).
    Recorder(Cockpit& cockpit, FlightServices& services, FlightSink* sink);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Where the flights from the next one on go; none keeps nothing.
    void setSink(FlightSink* sink) { sink_ = sink; }

    // Wraps the handlers; after every handler has been wired.
    void wire();

    // The wall clock in seconds and the local time, for the flight's facts;
    // tests substitute their own.
    void setWallClock(std::function<double()> seconds) { wallSeconds_ = std::move(seconds); }
    void setNow(std::function<QDateTime()> now) { now_ = std::move(now); }
    void setProgramVersion(const QString& version) { version_ = version; }

    // Starts recording a flight from the cockpit's state as it stands. The
    // sink hears of it once it has flown a tick: a flight ended before that
    // (a reset pressed twice) is not kept.
    void begin(std::int64_t parentId = 0, const QString& title = QString());
    // Ends the flight being recorded, if any. `outcome` is how it ended;
    // a flight that ends on the ground after flying counts as landed.
    void end(const QString& outcome);
    bool flying() const { return flying_; }

    // One tick of the cockpit, with the recording around it.
    void tick();
    // The panel placed again for a new zoom, as a pilot's input.
    void placePanel();
    // The step calibrated anew from outside (the automation's sampletime),
    // as a pilot's input.
    void calibrate();
    // Hands what the tape gained since the last call to the sink.
    void flush();

    // During a replay the pilot's presses do nothing; the replay's own go
    // through runHandler.
    void setBlocked(bool blocked) { blocked_ = blocked; }
    bool blocked() const { return blocked_; }
    // Runs the handler of record `index` as the tape says it ran.
    void runHandler(std::uint32_t index);

    // Told after a flight ended (its facts as handed to the sink).
    void onEnded(std::function<void(const FlightInfo&)> ended) { ended_ = std::move(ended); }

    // The flight being recorded.
    int key() const { return key_; }
    const FlightInfo& info() const { return info_; }
    std::int64_t ticks() const { return ticks_; }
    const QByteArray& tape() const { return tape_.bytes(); }
    const QByteArray& start() const { return start_; }

    static constexpr std::int64_t kHashEvery = 1000;

private:
    void press(std::uint32_t index);
    void noteOutsideChanges();
    void noteWindowChange();
    void notePlacement();
    void keepWhatTheClockDecided(double minutesShown, double noteShownAt, bool noteUp);
    void seeOutsideState();
    void updateFacts();
    bool handOver();
    bool landed() const;

    Cockpit& cockpit_;
    FlightServices& services_;
    FlightSink* sink_;
    std::function<double()> wallSeconds_;
    std::function<QDateTime()> now_;
    std::function<void(const FlightInfo&)> ended_;
    QString version_;

    std::vector<tk::Item*> items_;  // the cockpit's records, in MainForm::all() order
    std::vector<std::function<void()>> handlers_;  // the wired ones, by record index
    std::vector<std::uint32_t> textBoxes_;
    std::vector<std::uint32_t> seenTextChanges_;
    float seenWidth_ = 0, seenHeight_ = 0;
    bool seenVisible_ = false;
    int depth_ = 0;
    bool inTick_ = false;
    bool blocked_ = false;

    bool flying_ = false;
    int key_ = 0;
    FlightInfo info_;
    QByteArray start_;
    TapeWriter tape_;
    std::int64_t ticks_ = 0;
    std::int64_t flushedBytes_ = 0;
    double wallStart_ = 0;
    double topSpeedSquared_ = 0;
    bool airborne_ = false;
    bool handedOver_ = false;  // the sink has heard of this flight
    bool placedWithinHandler_ = false;
    double replayNoteTime_ = 0;  // the limit note's time as a replay has it
};

}  // namespace rec
