#pragma once
// Lets several read-only watchers share a simulation's one observer slot:
// the telemetry scope and a lesson in progress both follow the same flight.
// The tick pays for the fan only while more than one watcher is attached;
// with one the slot points at it directly, with none it is empty.

#include "model/sim_observer.h"

#include <array>

class ObserverFan final : public SimObserver {
public:
    static constexpr int kCapacity = 4;

    // False when full or already there.
    bool add(SimObserver* observer);
    void remove(SimObserver* observer);
    void clear() { count_ = 0; }
    int count() const { return count_; }
    SimObserver* at(int i) const { return observers_[std::size_t(i)]; }

    void autopilotApplies(const Sim& sim, const AutopilotTerms& terms) override;
    void lockApplies(const Sim& sim, int k, const LockLaw& law) override;
    void tickDone(const Sim& sim) override;
    void happened(SimEvent event) override;

private:
    std::array<SimObserver*, kCapacity> observers_{};
    int count_ = 0;
};
