#pragma once
// A read-only watcher of the simulation, for instruments that sit outside the
// flight (the telemetry scope). The tick and the commands tell it what they
// did; it only ever gets const views, so attaching one cannot change a flight.

#include <cstdint>

struct AutopilotTerms;
struct LockLaw;
struct Sim;

// What the pilot or the flight did, worth a mark on a time axis.
enum class SimEvent : std::uint8_t {
    AutopilotOn,
    AutopilotOff,
    GainsApplied,
    LockEngaged,
    LockReleased,
    UTurn,
    Crash,
    Reset,
};

class SimObserver {
public:
    // The autopilot step is about to apply these terms; the state is still
    // the one the step read (the thrust the law adds to, in particular).
    virtual void autopilotApplies(const Sim& sim, const AutopilotTerms& terms) = 0;
    // The lock pass is about to apply this law, chasing target k; the state
    // is still the one the pass read.
    virtual void lockApplies(const Sim& sim, int k, const LockLaw& law) = 0;
    // Every step of the tick has run.
    virtual void tickDone(const Sim& sim) = 0;
    // A command, or the flight itself, did something worth a mark.
    virtual void happened(SimEvent event) = 0;

protected:
    ~SimObserver() = default;
};
