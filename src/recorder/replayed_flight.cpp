/*
 * Replays a recorded flight one tick at a time, with its own services in replay mode and a cockpit
 * whose timer and record presses the TapePlayer drives. The constructor puts a start state and
 * tape position back as ReplayEngine::restore does, so open begins at the flight's start and copy
 * begins a twin at the current state and position. A tick counts its seconds only when the player
 * actually ran one.
 */
#include "recorder/replayed_flight.h"

#include "recorder/replay_engine.h"

namespace rec {

std::unique_ptr<ReplayedFlight> ReplayedFlight::open(const FlightData& flight, QString* error) {
    const std::optional<StartState> start = replayableStart(flight, error);
    if (!start) return nullptr;
    return std::unique_ptr<ReplayedFlight>(new ReplayedFlight(flight, *start, {}));
}

ReplayedFlight::ReplayedFlight(FlightData flight, const StartState& start, const TapePlayer::Position& position)
    : flight_(std::move(flight)) {
    services_.setMode(FlightServices::Mode::Replaying);
    Sim& sim = cockpit_.sim;
    TapePlayer::Drive drive{[this] { cockpit_.Timer1_Timer(); },
                            [&sim](std::uint32_t i) { sim.f.all()[i]->press(); }};
    player_ = std::make_unique<TapePlayer>(sim, services_, std::move(drive), flight_.tape, flight_.info.ticks);
    // As the replay engine puts a snapshot back.
    sim.s = start.s;
    const std::vector<tk::Item*> items = sim.f.all();
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->setState(start.records[i]);
    sim.limitNoteShownAt = start.limitNoteShownAt;
    services_.resetQueues(start.clock);
    player_->setPosition(position);
}

bool ReplayedFlight::tick() {
    if (!canTick()) return false;
    const std::int64_t before = player_->ticksRun();
    // The step is read before the tick, so the time counted is the step that tick ran with.
    const double step = cockpit_.sim.s.sampleTime;
    player_->step();
    // A hash that differs stops the replay after its tick has run.
    if (player_->ticksRun() == before) return false;
    counted(step);
    return true;
}

QString ReplayedFlight::whyStopped() const {
    // A fault is reported ahead of the tape's end.
    if (!player_->fault().isEmpty()) return player_->fault();
    if (player_->atEnd())
        return QStringLiteral("the recording ends after %1 ticks").arg(flight_.info.ticks);
    return QString();
}

std::unique_ptr<TickedFlight> ReplayedFlight::copy() const {
    const StartState now = StartState::of(cockpit_.sim, services_.lastClock());
    std::unique_ptr<ReplayedFlight> twin(new ReplayedFlight(flight_, now, player_->position()));
    // The twin carries over the counts this flight has made.
    twin->countedAs(*this);
    return twin;
}

}  // namespace rec
