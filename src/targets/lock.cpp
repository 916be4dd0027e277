#include "targets/lock.h"

#include "model/limits.h"
#include "model/sim.h"
#include "targets/target_planes.h"
#include "toolkit/number_text.h"

#include <cmath>

namespace {

constexpr double kAimBehind = 250;  // m behind the target
constexpr double kAimAbove = 400;   // m above the target
constexpr double kThrustScale = 500;
constexpr double kWingScale = 10;
constexpr double kLogFloor = 0.01;  // keeps the logarithm defined at the aim point

// A gain near the largest double overflows its scaled form (10 x gain,
// 500 x gain) to infinity; an error term of exactly zero then makes NaN, which
// would slip past every limit. The true product of a finite gain and zero is 0.
double overflowSafeProduct(double scaledGain, double term) {
    const double product = scaledGain * term;
    return std::isnan(product) ? 0.0 : product;
}

// Ties go to the even neighbour: 0.5 -> 0, 1.5 -> 2, -0.5 -> 0.
double roundHalfToEven(double v) {
    if (std::abs(v - std::trunc(v)) == 0.5) return 2 * std::round(v / 2);
    return std::round(v);
}

void engage(MainForm& f) {
    f.Shape10.setVisible(false);
    f.Shape11.setVisible(true);
    f.Command11.setCaption(QStringLiteral("UnLock"));
    f.Command7.setEnabled(false);
    f.lock_m.setCaption(QStringLiteral("UnLock"));
    f.Command13.setEnabled(false);
}

void release(MainForm& f) {
    f.Shape10.setVisible(true);
    f.Shape11.setVisible(false);
    f.Command11.setCaption(QStringLiteral("Lock"));
    f.Command7.setEnabled(true);
    f.lock_m.setCaption(QStringLiteral("Lock"));
    f.Command13.setEnabled(true);
}

}  // namespace

LockLaw lockLaw(const FlightState& s, int k) {
    LockLaw law;
    law.dx = (s.targetX[k] - kAimBehind) - s.planeX;
    law.dy = (s.targetY[k] + kAimAbove) - s.altitude;
    law.sign = law.dx < 0 ? -1 : 1;
    const double logDistance = std::log(std::abs(law.dx) + kLogFloor);
    law.distanceTerm = law.sign * logDistance;
    law.thrustWeight = kThrustScale * s.thrustGain;
    law.wingWeight = kWingScale * s.angleGain;
    // Multiplying by the sign is exact, so thrust equals thrustWeight x
    // distanceTerm to the last bit.
    law.thrust = overflowSafeProduct(law.thrustWeight * law.sign, logDistance);
    law.wingAngle = overflowSafeProduct(law.wingWeight, law.dy);
    return law;
}

std::optional<int> chosenTarget(QStringView text) { return chosenTarget(tk::parseNumber(text)); }

std::optional<int> chosenTarget(std::optional<double> number) {
    const auto single = tk::singleFrom(number);
    if (!single) return std::nullopt;
    const float index = *single - 1.0f;
    // The range is checked on the rounded value before it becomes an integer,
    // so that huge numbers never reach the conversion.
    const double k = roundHalfToEven(index);
    if (!(k >= 0 && k <= targets::kCount - 1)) return std::nullopt;
    return int(k);
}

void lockPass(Sim& sim) {
    FlightState& s = sim.s;
    // The box is read on every pass, engaged or not.
    const std::optional<int> k = chosenTarget(sim.f.TargetIndex.number());
    if (sim.f.Shape10.visible()) return;  // released
    if (!k) return;                       // no such target: chase nothing this tick
    const LockLaw law = lockLaw(s, *k);
    if (sim.observer) sim.observer->lockApplies(sim, *k, law);
    s.targetDX[*k] = law.dx;
    s.targetDY[*k] = law.dy;
    s.thrust = law.thrust;
    s.wingAngle = law.wingAngle;
    clampCommands(sim);
    showCommandReadouts(sim);
}

void Command11_Click(Sim& sim) {
    const bool engaging = sim.f.Shape10.visible();
    // The lock laws chase forwards, towards larger x: they engage only facing
    // heading 0 and never in the middle of a U-turn. Releasing always works.
    if (engaging && (sim.s.heading != 0 || sim.s.reversing)) return;
    if (engaging)
        engage(sim.f);
    else
        release(sim.f);
    sim.notify(engaging ? SimEvent::LockEngaged : SimEvent::LockReleased);
}

void lock_m_Click(Sim& sim) {
    if (sim.f.Command11.enabled() && sim.s.heading == 0) sim.f.Command11.press();
}

void wireLock(Sim& sim) {
    sim.f.Command11.onClick([&sim] { Command11_Click(sim); });
    sim.f.lock_m.onClick([&sim] { lock_m_Click(sim); });
}
