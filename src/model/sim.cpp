#include "model/sim.h"

void Sim::watch(SimObserver* watcher) {
    if (!observer || observer == watcher) {
        observer = watcher;
        return;
    }
    if (observer != &fan) {
        fan.clear();
        fan.add(observer);
        observer = &fan;
    }
    fan.add(watcher);
}

void Sim::unwatch(SimObserver* watcher) {
    if (observer == watcher) {
        observer = nullptr;
        return;
    }
    if (observer != &fan) return;
    fan.remove(watcher);
    // Back to the direct slot as soon as one is left: the tick's common case.
    if (fan.count() == 1) observer = fan.at(0);
    else if (fan.count() == 0) observer = nullptr;
}
