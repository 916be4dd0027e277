#include "model/autopilot.h"

#include "model/sim.h"
#include "model/units.h"
#include "toolkit/number_text.h"

#include <cmath>

namespace {

// Reads a desired-value box; an empty box counts as 0. The box keeps its
// text's number, so the tick does not parse the text again.
std::optional<float> boxNumber(const tk::Item& box) {
    if (box.text().isEmpty()) return 0.0f;
    return tk::singleFrom(box.number());
}

}  // namespace

AutopilotTerms autopilotTerms(const FlightState& s, double desiredSpeed, double desiredAltitude) {
    const double speedError = desiredSpeed - std::abs(s.speedX);
    const double verticalSpeedError = 0 - s.speedY;
    const double altitudeError = desiredAltitude - s.altitude;

    AutopilotTerms t;
    t.desiredSpeed = desiredSpeed;
    t.desiredAltitude = desiredAltitude;

    ControlLaw& thrust = t.thrust;
    thrust.speedTerm = 0.5 * speedError;
    thrust.verticalSpeedTerm = 1.2 * verticalSpeedError;
    thrust.altitudeTerm = 0.1 * altitudeError;
    thrust.sum = thrust.speedTerm + thrust.verticalSpeedTerm + thrust.altitudeTerm;
    thrust.gain = s.thrustGain;
    thrust.base = s.thrust;
    thrust.command = thrust.base + thrust.gain * thrust.sum;

    ControlLaw& wing = t.wing;
    wing.altitudeTerm = altitudeError;
    wing.speedTerm = 0.5 * speedError;
    wing.verticalSpeedTerm = 0.5 * verticalSpeedError;
    wing.sum = wing.altitudeTerm + wing.speedTerm + wing.verticalSpeedTerm;
    wing.gain = s.angleGain;
    wing.command = wing.gain * wing.sum;

    t.limited = limitCommands(thrust.command, wing.command, s.piValue);
    return t;
}

std::optional<DesiredValues> readDesiredValues(const Sim& sim) {
    const auto speed = boxNumber(sim.f.Text3);
    const auto altitude = boxNumber(sim.f.Text4);
    if (!speed || !altitude) return std::nullopt;
    // The altitude is kept in single precision, where a number of km that
    // fits may still overflow once in metres.
    const float metres = float(metresFromKm(double(*altitude)));
    if (!std::isfinite(metres)) return std::nullopt;
    return DesiredValues{metresPerSecondFromKmh(double(*speed)), double(metres)};
}

void autopilotStep(Sim& sim) {
    if (sim.f.Text3.text().isEmpty()) sim.f.Text3.setText(QStringLiteral("0"));
    // The user may be halfway through typing: fly on with the last commands
    // until both boxes hold numbers again.
    const auto desired = readDesiredValues(sim);
    if (!desired) return;
    const AutopilotTerms t = autopilotTerms(sim.s, desired->speed, desired->altitude);
    // Finite inputs give finite commands, or infinite ones that the limits
    // cut; a NaN would slip through every comparison, so it never gets in.
    if (!std::isfinite(t.limited.thrust) || !std::isfinite(t.limited.wingAngle)) return;
    if (sim.observer) sim.observer->autopilotApplies(sim, t);
    flyCommands(sim, t.thrust.command, t.wing.command);
}

void toggleAutopilot(Sim& sim) {
    MainForm& f = sim.f;
    const bool switchOn = f.Shape5.visible();
    sim.s.autoPilotOn = switchOn;
    f.Shape5.setVisible(!switchOn);
    f.Shape6.setVisible(switchOn);
    f.dispAuto.setCaption(switchOn ? QStringLiteral("Auto Pilot: ON") : QStringLiteral("Auto Pilot: OFF"));
    // The autopilot and the target lock exclude each other. Switching off
    // offers the lock where showing the targets would: targets shown, heading
    // 0. Elsewhere an engaged lock would chase nothing, or chase backwards.
    if (switchOn)
        f.Command11.setEnabled(false);
    else if (!f.Shape7.visible() && sim.s.heading == 0)
        f.Command11.setEnabled(true);
    f.AutoActivate_m.setCaption(switchOn ? QStringLiteral("Stop") : QStringLiteral("Activate"));
    sim.notify(switchOn ? SimEvent::AutopilotOn : SimEvent::AutopilotOff);
}

void autoActivateMenu(Sim& sim) {
    MainForm& f = sim.f;
    // While the lock is engaged it keeps Command7 disabled; F3 then does nothing.
    if (!f.Command7.enabled()) return;
    if (f.AutoActivate_m.caption() == QLatin1String("Activate")) {
        f.Command7.press();
        f.AutoActivate_m.setCaption(QStringLiteral("Stop"));
    } else if (f.AutoActivate_m.caption() == QLatin1String("Stop")) {
        f.Command7.press();
        f.AutoActivate_m.setCaption(QStringLiteral("Activate"));
    }
}

void openControlParameters(Sim& sim) {
    sim.f.ControlParametersFrame.setVisible(true);
    sim.f.AngleGainTxtBox.setText(tk::numberText(sim.s.angleGain));
    sim.f.ThrustGainTxtBox.setText(tk::numberText(sim.s.thrustGain));
}

void applyControlParameters(Sim& sim) {
    const auto angleGain = tk::parseNumber(sim.f.AngleGainTxtBox.text());
    if (!angleGain) return;
    sim.s.angleGain = *angleGain;
    const auto thrustGain = tk::parseNumber(sim.f.ThrustGainTxtBox.text());
    if (thrustGain) sim.s.thrustGain = *thrustGain;
    sim.notify(SimEvent::GainsApplied);
}

void closeControlParameters(Sim& sim) { sim.f.ControlParametersFrame.setVisible(false); }

void wireAutopilot(Sim& sim) {
    MainForm& f = sim.f;
    f.Command7.onClick([&sim] { toggleAutopilot(sim); });
    f.AutoActivate_m.onClick([&sim] { autoActivateMenu(sim); });
    f.contparam.onClick([&sim] { openControlParameters(sim); });
    f.Command18.onClick([&sim] { applyControlParameters(sim); });
    f.Command19.onClick([&sim] { closeControlParameters(sim); });
}
