/*
 * Turns a snapshot of the last law in charge into display rows. For the autopilot, each command
 * gets its three weighted terms, with the sum, gain, base, command and limits taken as the
 * autopilot computed them. For the lock, each command gets a single term, and the limits are
 * recomputed from the raw lock commands. With no law in charge, only law and piValue are set.
 */
#include "telemetry/breakdown.h"

namespace telemetry {

namespace {

// Copies sum, gain, base and command from the law itself, so the rows show exactly what the
// autopilot computed rather than a recomputation from the terms.
LawRows rows(const ControlLaw& law, std::array<WeightedTerm, 3> terms, double limited, LimitSide side) {
    LawRows r;
    r.terms = terms;
    r.termCount = 3;
    r.sum = law.sum;
    r.gain = law.gain;
    r.base = law.base;
    r.command = law.command;
    r.limited = limited;
    r.side = side;
    return r;
}

// The sum is the single term's value, and base keeps its default of 0.
LawRows single(WeightedTerm term, double gain, double command, double limited, LimitSide side) {
    LawRows r;
    r.terms[0] = term;
    r.termCount = 1;
    r.sum = term.value;
    r.gain = gain;
    r.command = command;
    r.limited = limited;
    r.side = side;
    return r;
}

}  // namespace

Breakdown breakdownOf(const LawSnapshot& snapshot) {
    Breakdown b;
    b.law = snapshot.inCharge;
    b.piValue = snapshot.piValue;
    if (snapshot.inCharge == LawInCharge::Autopilot) {
        const AutopilotTerms& t = snapshot.autopilot;
        b.limits = t.limited;
        b.desiredSpeed = t.desiredSpeed;
        b.desiredAltitude = t.desiredAltitude;
        // Each law's terms in the order it adds them.
        b.thrust = rows(t.thrust,
                        {{{Term::SpeedError, 0.5, t.thrust.speedTerm},
                          {Term::VerticalSpeedError, 1.2, t.thrust.verticalSpeedTerm},
                          {Term::AltitudeError, 0.1, t.thrust.altitudeTerm}}},
                        t.limited.thrust, t.limited.thrustSide);
        b.wing = rows(t.wing,
                      {{{Term::AltitudeError, 1, t.wing.altitudeTerm},
                        {Term::SpeedError, 0.5, t.wing.speedTerm},
                        {Term::VerticalSpeedError, 0.5, t.wing.verticalSpeedTerm}}},
                      t.limited.wingAngle, t.limited.wingSide);
    } else if (snapshot.inCharge == LawInCharge::Lock) {
        const LockLaw& l = snapshot.lock;
        // The lock pass cuts its commands with these same limits.
        b.limits = limitCommands(l.thrust, l.wingAngle, snapshot.piValue);
        b.target = snapshot.target;
        b.dx = l.dx;
        b.dy = l.dy;
        // For example, with dx = 100 m and thrustGain 0.1, the term is ln(100.01) ≈ 4.605 and the
        // gain is 50, so the command is ≈ 230.3 before the 0..800 limit.
        b.thrust = single({Term::LockDistance, 1, l.distanceTerm}, l.thrustWeight, l.thrust, b.limits.thrust,
                          b.limits.thrustSide);
        // The wing row's term is dy itself, weighted by wingWeight (10 × angleGain).
        b.wing = single({Term::LockHeight, 1, l.dy}, l.wingWeight, l.wingAngle, b.limits.wingAngle,
                        b.limits.wingSide);
    }
    return b;
}

}  // namespace telemetry
