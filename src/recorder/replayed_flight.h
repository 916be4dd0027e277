#pragma once
// A recorded flight flown again tick by tick, for a program to step through
// (the Python module): the tape's inputs and answers go in before each tick,
// and every hash the recording keeps is checked after the tick it follows.
// The first difference stops the flight there, after a whole tick.

#include "cockpit/cockpit.h"
#include "cockpit/ticked_flight.h"
#include "recorder/flight_info.h"
#include "recorder/flight_services.h"
#include "recorder/start_state.h"
#include "recorder/tape_player.h"
#include "toolkit/services.h"

#include <memory>

namespace rec {

class ReplayedFlight final : public TickedFlight {
public:
    // The flight at its start; null, with `error` set, when its parts are
    // not sound enough to replay.
    static std::unique_ptr<ReplayedFlight> open(const FlightData& flight, QString* error);

    Sim& sim() override { return cockpit_.sim; }
    using TickedFlight::sim;
    bool tick() override;
    bool canTick() const override { return player_->fault().isEmpty() && !player_->atEnd(); }
    QString whyStopped() const override;
    std::unique_ptr<TickedFlight> copy() const override;

    // Why the replay stopped short of the recording's end ("" while it has not).
    QString fault() const override { return player_->fault(); }
    double clockNow() const override { return services_.lastClock(); }
    // The tape holds the numbers drawn, not where the sequence stood: a
    // flight continued from a replay starts the sequence afresh, as one
    // continued from any other surroundings does.
    tk::FixedSequenceRandom randomSequence() const override { return {}; }

    const FlightData& flight() const { return flight_; }

private:
    ReplayedFlight(FlightData flight, const StartState& start, const TapePlayer::Position& position);

    FlightData flight_;
    FlightServices services_{nullptr};
    Cockpit cockpit_{services_};
    std::unique_ptr<TapePlayer> player_;
};

}  // namespace rec
