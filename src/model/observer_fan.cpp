/*
 * Up to four watchers are kept in a fixed array whose first count_ slots are live. Each callback
 * is forwarded to them in the order they were added.
 */
#include "model/observer_fan.h"

#include "model/sim.h"

#include <algorithm>

bool ObserverFan::add(SimObserver* observer) {
    // A full fan or a duplicate is refused, so a watcher never hears a callback twice.
    if (count_ == kCapacity) return false;
    const auto end = observers_.begin() + count_;
    if (std::find(observers_.begin(), end, observer) != end) return false;
    observers_[std::size_t(count_++)] = observer;
    return true;
}

void ObserverFan::remove(SimObserver* observer) {
    const auto end = observers_.begin() + count_;
    const auto at = std::find(observers_.begin(), end, observer);
    if (at == end) return;
    // The order of the rest stays: each hears the tick in the order it came.
    std::move(at + 1, end, at);
    --count_;
}

void ObserverFan::autopilotApplies(const Sim& sim, const AutopilotTerms& terms) {
    for (int i = 0; i < count_; ++i) observers_[std::size_t(i)]->autopilotApplies(sim, terms);
}

void ObserverFan::lockApplies(const Sim& sim, int k, const LockLaw& law) {
    for (int i = 0; i < count_; ++i) observers_[std::size_t(i)]->lockApplies(sim, k, law);
}

void ObserverFan::tickDone(const Sim& sim) {
    for (int i = 0; i < count_; ++i) observers_[std::size_t(i)]->tickDone(sim);
}

void ObserverFan::happened(SimEvent event) {
    for (int i = 0; i < count_; ++i) observers_[std::size_t(i)]->happened(event);
}
