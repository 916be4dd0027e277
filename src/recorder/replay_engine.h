#pragma once
// A recorded flight opened for replay: flown once headless from its start
// to its end (or its first fault), keeping a snapshot every few thousand
// ticks and the moments worth a mark on a timeline. Afterwards it gives the
// state after any tick fast: from the nearest snapshot, a few thousand ticks
// at most.

#include "cockpit/cockpit.h"
#include "recorder/flight_info.h"
#include "recorder/flight_services.h"
#include "recorder/start_state.h"
#include "recorder/tape_player.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rec {

// A moment on the timeline.
struct ReplayMark {
    enum class Kind : std::uint8_t { AutopilotOn, AutopilotOff, UTurn, Lock, Shot, Hit, Crash };
    std::int64_t tick;  // the mark's moment: after this many ticks
    Kind kind;
};

// The state after some ticks, and where the tape stands there.
struct ReplaySnapshot {
    StartState state;
    TapePlayer::Position position;
};

// The flight's start, when its parts are sound enough to replay; otherwise
// nothing, with `error` saying why ("This flight cannot be replayed: ...").
std::optional<StartState> replayableStart(const FlightData& flight, QString* error);

class ReplayEngine {
public:
    // Checks the flight's parts and prepares the flight at its start;
    // null with `error` set when they are not sound.
    static std::unique_ptr<ReplayEngine> open(const FlightData& flight, QString* error);

    // Flies the whole flight once, reporting progress (0 to 1) now and then;
    // `progress` may return false to cancel. Afterwards fault() says whether
    // the flight replayed as recorded.
    bool scan(const std::function<bool(double)>& progress = {});
    const QString& fault() const { return fault_; }

    const FlightData& flight() const { return flight_; }
    std::int64_t ticks() const { return flight_.info.ticks; }
    // How far the flight replays: all of it, or up to its first fault.
    std::int64_t playableTicks() const { return playable_; }
    const std::vector<ReplayMark>& marks() const { return marks_; }

    // The state after the first `tick` ticks, before the inputs given
    // there (clamped to what replays).
    ReplaySnapshot snapshotAt(std::int64_t tick);
    // The flight's start as recorded.
    const StartState& start() const { return start_; }

    static constexpr std::int64_t kSnapshotEvery = 4096;

private:
    ReplayEngine(FlightData flight, StartState start);
    void restore(const ReplaySnapshot& snapshot);
    ReplaySnapshot capture() const;

    FlightData flight_;
    StartState start_;
    FlightServices services_{nullptr};
    Cockpit cockpit_{services_};
    std::unique_ptr<TapePlayer> player_;
    std::vector<ReplaySnapshot> snapshots_;  // snapshots_[i] after i * kSnapshotEvery ticks
    std::vector<ReplayMark> marks_;
    std::int64_t playable_ = 0;
    QString fault_;
};

}  // namespace rec
