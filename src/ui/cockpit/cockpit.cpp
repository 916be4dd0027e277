#include "ui/cockpit/cockpit.h"

#include "model/flight_step.h"
#include "model/startup.h"
#include "targets/lock.h"
#include "targets/rocket.h"
#include "targets/target_planes.h"

Cockpit::Cockpit(tk::Services& services) : sim(services) {
    wireStartupCommands(sim);
    wireFlightCommands(sim);
    wireTargetPlanes(sim);
    wireLock(sim);
    wireRocket(sim);
}

void Cockpit::Form_Load() { formLoad(sim); }

void Cockpit::Timer1_Timer() {
    flightStep(sim);
    if (sim.f.Tplane[0].visible()) targetPass(sim);  // ends with the lock pass
    stepRocket(sim);
}
