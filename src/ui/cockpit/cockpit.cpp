#include "ui/cockpit/cockpit.h"

#include "model/autopilot.h"
#include "model/flight_step.h"
#include "model/startup.h"
#include "ui/cockpit/manual_controls.h"
#include "ui/cockpit/popups.h"
#include "ui/cockpit/wing_gauge.h"

Cockpit::Cockpit(tk::Services& services) : sim(services) {
    wireStartupCommands(sim);
    wireFlightCommands(sim);
    wireAutopilot(sim);
    wireManualControls(sim);
    wirePopups(sim);
}

void Cockpit::Form_Load() { formLoad(sim); }

// Each step sees what the steps before it wrote in the same tick; thrust and
// wing angle set here act in the next tick's flight step.
void Cockpit::Timer1_Timer() {
    // 1. flight step
    flightStep(sim);
    // 2. autopilot step
    if (sim.s.autoPilotOn) autopilotStep(sim);
    // 3. target pass ending with the lock pass (while Tplane(0) shows)
    // 4. rocket step
    // 5. scene step
    // 6. radar step (while the main window is visible)
    // 7. wing-angle gauge
    wingGaugeStep(sim);
    // 8. tree step
}
