#include "telemetry/gain_cell_flight.h"

#include "model/autopilot.h"
#include "toolkit/number_text.h"
#include "toolkit/record_copy.h"

namespace gainmap {

FlightSnapshot takeSnapshot(const Sim& sim, double clockNow, tk::FixedSequenceRandom random) {
    FlightSnapshot snap;
    snap.s = sim.s;
    copyRecords(sim.f, *snap.f);
    snap.limitNoteShownAt = sim.limitNoteShownAt;
    snap.clock = clockNow;
    snap.random = random;
    return snap;
}

tk::Answer CellServices::message(const QString&, tk::Buttons buttons, tk::Icon) {
    ++boxes_;
    return buttons == tk::Buttons::YesNo ? tk::Answer::No : tk::Answer::Ok;
}

void LimitCounter::autopilotApplies(const Sim&, const AutopilotTerms& terms) {
    limitedThisTick = terms.limited.wingSide != LimitSide::None ||
                      terms.limited.thrustSide != LimitSide::None;
    limitedTicks += limitedThisTick;
}

CellFlight::CellFlight(const FlightSnapshot& snapshot, double angleGain, double thrustGain)
    : services_(snapshot.clock, snapshot.random), cockpit_(services_) {
    Sim& sim = cockpit_.sim;
    sim.s = snapshot.s;
    copyRecords(*snapshot.f, sim.f);
    sim.limitNoteShownAt = snapshot.limitNoteShownAt;

    MainForm& f = sim.f;
    // The lock keeps the autopilot's button disabled: a pilot releases it
    // first. Then the autopilot goes on, as with its button.
    if (!f.Shape10.visible()) f.Command11.press();
    if (f.Shape5.visible()) f.Command7.press();
    // The gains go in as a pilot types them, and Apply reads them back.
    f.AngleGainTxtBox.setText(tk::numberText(angleGain));
    f.ThrustGainTxtBox.setText(tk::numberText(thrustGain));
    f.Command18.press();
    sim.observer = &limits_;
}

bool CellFlight::tick() {
    if (ended()) return false;
    limits_.limitedThisTick = false;
    cockpit_.Timer1_Timer();
    services_.advance();
    return !ended();
}

}  // namespace gainmap
