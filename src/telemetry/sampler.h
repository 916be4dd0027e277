#pragma once
// The scope's data: a read-only observer of the tick that keeps the signals
// in strips of fixed size, the marks of what happened, and the terms of the
// law in charge. Fed once per tick with no allocation and no text work; the
// display reads it at its own pace.

#include "model/sim_observer.h"
#include "telemetry/breakdown.h"
#include "telemetry/flight_log.h"
#include "telemetry/ring.h"
#include "telemetry/step_follower.h"
#include "telemetry/step_response.h"
#include "telemetry/strip.h"

#include <array>
#include <cstdint>

namespace telemetry {

// A mark on the time axis: what happened, in which tick. A command between
// two ticks belongs to the next one, the first to fly with it.
struct EventMark {
    double time = 0;        // s, the tick's time
    std::int64_t tick = 0;  // 1 for the first tick sampled
    SimEvent event = SimEvent::Reset;
};

class Sampler final : public SimObserver {
public:
    static constexpr int kSpanCount = 3;
    static constexpr std::array<double, kSpanCount> kSpans = {30, 120, 600};  // s
    static constexpr std::size_t kEventCapacity = 256;
    // Marks that wait for the next tick; more than this many commands
    // between two ticks (while a crash stops them, say) keep the first ones.
    static constexpr int kPendingCapacity = 16;

    Sampler();
    ~Sampler();
    // What `other` has seen so far, watching nothing: a copied flight's
    // sampler, which follow() then attaches to the copy.
    Sampler(const Sampler& other);
    Sampler& operator=(const Sampler&) = delete;

    // Starts watching afresh, from time 0. One sampler watches one
    // simulation, and takes the place of any other observer.
    void attach(Sim& sim);
    // Goes on watching, from where it stands, a simulation that continues
    // the one it watched (a copy of it).
    void follow(Sim& sim);
    void detach();
    bool attached() const { return sim_ != nullptr; }

    double time() const { return time_; }  // simulated s since attach
    std::int64_t ticks() const { return ticks_; }
    const Strip& strip(int span) const { return strips_[span]; }
    const Ring<EventMark, kEventCapacity>& events() const { return events_; }
    const LawSnapshot& lastLaw() const { return law_; }
    // The autopilot's step responses: the speed in km/h, the altitude in m.
    const StepFigures& speedStep() const { return steps_.speed(); }
    const StepFigures& altitudeStep() const { return steps_.altitude(); }
    // The last tick of the flight, for the export.
    const FlightLog& log() const { return log_; }

    void autopilotApplies(const Sim& sim, const AutopilotTerms& terms) override;
    void lockApplies(const Sim& sim, int k, const LockLaw& law) override;
    void tickDone(const Sim& sim) override;
    void happened(SimEvent event) override;

private:
    void clear();

    // What every tick touches first, the bins and the marks last.
    Sim* sim_ = nullptr;
    double time_ = 0;
    std::int64_t ticks_ = 0;
    std::array<SimEvent, kPendingCapacity> pending_{};
    int pendingCount_ = 0;
    bool autopilotThisTick_ = false;
    bool lockThisTick_ = false;
    FlightLog log_;
    LawSnapshot law_;
    StepFollower steps_;
    std::array<Strip, kSpanCount> strips_;
    Ring<EventMark, kEventCapacity> events_;
};

}  // namespace telemetry
