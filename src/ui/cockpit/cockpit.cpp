#include "ui/cockpit/cockpit.h"

#include "model/flight_step.h"
#include "model/startup.h"

Cockpit::Cockpit(tk::Services& services) : sim(services) {
    wireStartupCommands(sim);
    wireFlightCommands(sim);
}

void Cockpit::Form_Load() { formLoad(sim); }

void Cockpit::Timer1_Timer() {
    flightStep(sim);
}
