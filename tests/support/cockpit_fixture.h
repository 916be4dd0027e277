#pragma once
// A started cockpit on fake services: calibrated to a step of 0.15 s, reset,
// the timer's interval at 1.

#include "support/fake_services.h"
#include "cockpit/cockpit.h"

struct StartedCockpit {
    FakeServices services;
    Cockpit cockpit{services};
    Sim& sim = cockpit.sim;
    FlightState& s = cockpit.sim.s;
    MainForm& f = cockpit.sim.f;

    StartedCockpit() {
        // A maximised window on a 1024 x 768 screen, in twips.
        f.main.setWidth(15360);
        f.main.setHeight(11520);
        cockpit.Form_Load();  // the clock does not advance: step 0.15
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) cockpit.Timer1_Timer();
    }
};
