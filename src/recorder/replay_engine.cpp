/*
 * Checks recorded flights for replay and flies them headless in a cockpit of the engine's own,
 * driven by a TapePlayer whose tick and press callbacks run the cockpit's timer and a record's
 * press. scan restores the start, steps through the whole tape, keeps a snapshot every
 * kSnapshotEvery ticks and collects marks from a SimObserver and from its own before-and-after
 * comparisons, then sets playable_ and fault_. snapshotAt restores the nearest snapshot and steps
 * on to the asked tick. Before scan, playable_ is 0, so snapshotAt gives only the start.
 */
#include "recorder/replay_engine.h"

#include "model/sim_observer.h"

#include <algorithm>

namespace rec {

namespace {

// Notes the moments of a flight worth a mark; it only watches.
class MarkWatcher : public SimObserver {
public:
    // Holds a reference, so each mark takes the count as it stands when added; the counter must
    // outlive the watcher.
    explicit MarkWatcher(const std::int64_t& ticks) : ticks_(ticks) {}
    std::vector<ReplayMark> marks;

    void autopilotApplies(const Sim&, const AutopilotTerms&) override {}
    void lockApplies(const Sim&, int, const LockLaw&) override {}
    void tickDone(const Sim&) override {}
    // Events not listed leave no mark; Shot and Hit come from scan's own comparisons instead.
    void happened(SimEvent event) override {
        switch (event) {
        case SimEvent::AutopilotOn: add(ReplayMark::Kind::AutopilotOn); break;
        case SimEvent::AutopilotOff: add(ReplayMark::Kind::AutopilotOff); break;
        case SimEvent::UTurn: add(ReplayMark::Kind::UTurn); break;
        case SimEvent::LockEngaged: add(ReplayMark::Kind::Lock); break;
        case SimEvent::Crash: add(ReplayMark::Kind::Crash); break;
        default: break;
        }
    }
    void add(ReplayMark::Kind kind) { marks.push_back({ticks_, kind}); }

private:
    const std::int64_t& ticks_;
};

}  // namespace

std::optional<StartState> replayableStart(const FlightData& flight, QString* error) {
    QString why;
    std::optional<StartState> start = decodeStart(flight.start, &why);
    // The checks run in turn, each only while the earlier ones passed, so `why` holds the first
    // reason found.
    if (start && flight.info.ticks < 0) why = QStringLiteral("it counts fewer than no ticks");
    if (start && why.isEmpty()) why = checkTape(flight.tape, flight.info.ticks, Layout::current().records);
    if (!start || !why.isEmpty()) {
        if (error) *error = QStringLiteral("This flight cannot be replayed: %1.").arg(why);
        return std::nullopt;
    }
    return start;
}

std::unique_ptr<ReplayEngine> ReplayEngine::open(const FlightData& flight, QString* error) {
    std::optional<StartState> start = replayableStart(flight, error);
    if (!start) return nullptr;
    return std::unique_ptr<ReplayEngine>(new ReplayEngine(flight, std::move(*start)));
}

ReplayEngine::ReplayEngine(FlightData flight, StartState start)
    : flight_(std::move(flight)), start_(std::move(start)) {
    services_.setMode(FlightServices::Mode::Replaying);
    Sim& sim = cockpit_.sim;
    TapePlayer::Drive drive{[this] { cockpit_.Timer1_Timer(); },
                            [&sim](std::uint32_t i) { sim.f.all()[i]->press(); }};
    player_ = std::make_unique<TapePlayer>(sim, services_, std::move(drive), flight_.tape, flight_.info.ticks);
    // The engine begins at the flight's start with a default tape position.
    restore({start_, {}});
}

void ReplayEngine::restore(const ReplaySnapshot& snapshot) {
    Sim& sim = cockpit_.sim;
    sim.s = snapshot.state.s;
    const std::vector<tk::Item*> items = sim.f.all();
    // Records go back by index in sim.f.all() order, so the snapshot needs an entry for each of
    // them.
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->setState(snapshot.state.records[i]);
    sim.limitNoteShownAt = snapshot.state.limitNoteShownAt;
    // The clock queues restart from the snapshot's clock, so the answers replay from there.
    services_.resetQueues(snapshot.state.clock);
    player_->setPosition(snapshot.position);
}

ReplaySnapshot ReplayEngine::capture() const {
    return {StartState::of(cockpit_.sim, services_.lastClock()), player_->position()};
}

bool ReplayEngine::scan(const std::function<bool(double)>& progress) {
    restore({start_, {}});
    snapshots_.clear();
    marks_.clear();
    Sim& sim = cockpit_.sim;
    std::int64_t ticksRun = 0;
    MarkWatcher watcher(ticksRun);
    // Cleared again after the loop, before the watcher goes out of scope.
    sim.observer = &watcher;
    bool wasFlying = sim.s.rocketFlying;
    snapshots_.push_back(capture());
    // For example, 250 ticks report every 2 and 50 ticks every 1; the max keeps the modulo away
    // from zero.
    const std::int64_t reportEvery = std::max<std::int64_t>(1, flight_.info.ticks / 100);
    bool cancelled = false;
    while (!player_->atEnd()) {
        int before = 0;
        for (const tk::Item& plane : sim.f.Tplane) before += plane.visible();
        const bool targetsShown = !sim.f.Shape7.visible();
        // A fault or the tape's end stops the scan.
        if (!player_->step()) break;
        ticksRun = player_->ticksRun();
        int after = 0;
        for (const tk::Item& plane : sim.f.Tplane) after += plane.visible();
        // A hit is counted only while the targets were shown both before and after the step and
        // fewer planes are visible.
        if (targetsShown && !sim.f.Shape7.visible() && after < before) watcher.add(ReplayMark::Kind::Hit);
        if (sim.s.rocketFlying && !wasFlying) watcher.add(ReplayMark::Kind::Shot);
        wasFlying = sim.s.rocketFlying;
        // After 4096 ticks this becomes snapshots_[1], so index i holds the state after i *
        // kSnapshotEvery ticks.
        if (ticksRun % kSnapshotEvery == 0) snapshots_.push_back(capture());
        if (progress && ticksRun % reportEvery == 0 && !progress(double(ticksRun) / double(flight_.info.ticks))) {
            cancelled = true;
            break;
        }
    }
    sim.observer = nullptr;
    marks_ = std::move(watcher.marks);
    playable_ = player_->ticksRun();
    fault_ = player_->fault();
    // Cancelling overwrites any fault, so scan returns false.
    if (cancelled) fault_ = QStringLiteral("Opening the flight was cancelled.");
    return fault_.isEmpty();
}

ReplaySnapshot ReplayEngine::snapshotAt(std::int64_t tick) {
    tick = std::clamp<std::int64_t>(tick, 0, playable_);
    // For tick 10000: 10000 / 4096 gives 2, the snapshot after 8192 ticks, then up to 1808 steps;
    // the min stops at the last snapshot kept.
    const std::size_t nearest =
        std::min<std::size_t>(std::size_t(tick / kSnapshotEvery), snapshots_.empty() ? 0 : snapshots_.size() - 1);
    restore(snapshots_.empty() ? ReplaySnapshot{start_, {}} : snapshots_[nearest]);
    // Stops early if a step fails.
    while (player_->ticksRun() < tick && player_->step()) {
    }
    return capture();
}

}  // namespace rec
