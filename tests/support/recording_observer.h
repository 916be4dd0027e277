#pragma once
// An observer that notes what the simulation told it, and the thrust it saw
// when a law was about to apply.

#include "model/autopilot.h"
#include "model/sim.h"
#include "targets/lock.h"

#include <vector>

struct RecordingObserver final : SimObserver {
    std::vector<SimEvent> events;
    int ticks = 0;
    int autopilotCalls = 0;
    int lockCalls = 0;
    double thrustSeen = 0;  // the state's thrust as the last law hook saw it
    AutopilotTerms terms;
    LockLaw law;
    int target = -1;

    void autopilotApplies(const Sim& sim, const AutopilotTerms& t) override {
        ++autopilotCalls;
        thrustSeen = sim.s.thrust;
        terms = t;
    }
    void lockApplies(const Sim& sim, int k, const LockLaw& l) override {
        ++lockCalls;
        thrustSeen = sim.s.thrust;
        target = k;
        law = l;
    }
    void tickDone(const Sim&) override { ++ticks; }
    void happened(SimEvent event) override { events.push_back(event); }
};
