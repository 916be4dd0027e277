#include "cockpit/cockpit.h"

#include "model/autopilot.h"
#include "model/flight_step.h"
#include "model/limits.h"
#include "model/startup.h"
#include "targets/lock.h"
#include "targets/rocket.h"
#include "targets/target_planes.h"
#include "cockpit/manual_controls.h"
#include "cockpit/popups.h"
#include "cockpit/wing_gauge.h"
#include "view/radar.h"
#include "view/scene.h"

Cockpit::Cockpit(tk::Services& services) : sim(services) {
    wireStartupCommands(sim);
    wireFlightCommands(sim);
    wireAutopilot(sim);
    wireManualControls(sim);
    wirePopups(sim);
    wireTargetPlanes(sim);
    wireLock(sim);
    wireRocket(sim);
    wireRadar(sim);
}

void Cockpit::Form_Load() { formLoad(sim); }

// Each step sees what the steps before it wrote in the same tick; thrust and
// wing angle set by the autopilot or the lock act in the next tick's flight step.
void Cockpit::Timer1_Timer() {
    // 1. Flight step: time, forces or U-turn, position, ground contact, readouts.
    flightStep(sim);

    // 2. Autopilot step, while the autopilot is on.
    if (sim.s.autoPilotOn) autopilotStep(sim);

    // 3. Target pass ending with the lock pass, while the target planes are
    // shown (grey lamp Shape7 hidden). A rocket hit hides only its own
    // sprite: the other targets fly on and the lock goes on chasing.
    if (!sim.f.Shape7.visible()) targetPass(sim);

    // 4. Rocket step: flight, hit test, or parking under the plane.
    stepRocket(sim);

    // 5. Scene step: the world around the fixed airplane image.
    sceneStep(sim);

    // 6. Radar step, only while the main window itself is visible.
    if (sim.f.main.visible()) radarStep(sim);

    // 7. Wing-angle gauge.
    wingGaugeStep(sim);

    // 8. Tree step, last.
    treeStep(sim);

    // The pilot's view of the limit notes clears itself a few seconds later.
    expireLimitNote(sim);

    if (sim.observer) sim.observer->tickDone(sim);
}
