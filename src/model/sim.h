#pragma once
// What every step of the tick and every handler works on: the flight state,
// the window's records and the services of the surroundings.

#include "model/flight_state.h"
#include "model/observer_fan.h"
#include "model/sim_observer.h"
#include "toolkit/main_form.h"
#include "toolkit/services.h"

struct Sim {
    explicit Sim(tk::Services& services) : sys(services) {}

    FlightState s;
    MainForm f;
    tk::Services& sys;
    // When the limit note now shown in the panel was written (clock seconds).
    double limitNoteShownAt = 0;
    // Told what the tick and the commands did; nobody by default.
    SimObserver* observer = nullptr;
    // A watcher that may share the slot with others (the scope, a lesson)
    // comes and goes through these: the slot then points at the fan.
    void watch(SimObserver* watcher);
    void unwatch(SimObserver* watcher);
    ObserverFan fan;

    // The reference sprite: the airplane image of the current heading.
    tk::Item& P() { return f.plane[s.heading]; }

    void notify(SimEvent event) const {
        if (observer) observer->happened(event);
    }
};
