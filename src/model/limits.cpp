/*
 * Thrust and the wing angle pass through limitCommands, which works on copies, runs the four cuts
 * and records which side each command hit. clampCommands writes the cut values back into the state
 * and posts a note for each limit met through noteLimit. noteLimit stamps the clock reading that
 * expireLimitNote later measures the note's age against. flyCommands writes the commands, cuts
 * them, then shows them.
 */
#include "model/limits.h"

#include "model/sim.h"
#include "model/units.h"
#include "toolkit/number_text.h"

QString LimitedCommands::wingMessage() const {
    switch (wingSide) {
    case LimitSide::Upper: return limits::upperAngleMessage();
    case LimitSide::Lower: return limits::lowerAngleMessage();
    case LimitSide::None: break;
    }
    return QString();
}

QString LimitedCommands::thrustMessage() const {
    return thrustSide == LimitSide::None ? QString() : limits::thrustMessage();
}

QString LimitedCommands::message() const {
    // Thrust wins because clampCommands writes the thrust note last, so that is the text dispWarn
    // is left with.
    return thrustSide != LimitSide::None ? thrustMessage() : wingMessage();
}

LimitedCommands limitCommands(double thrust, double wingAngle, float piValue) {
    LimitedCommands out;
    out.thrust = thrust;
    out.wingAngle = wingAngle;
    // The upper cut leaves the angle at +limit, which the lower cut cannot pass, so at most one
    // wing side is recorded; the thrust pair below behaves the same way.
    if (limits::cutWingAbove(out.wingAngle, piValue)) out.wingSide = LimitSide::Upper;
    if (limits::cutWingBelow(out.wingAngle, piValue)) out.wingSide = LimitSide::Lower;
    if (limits::cutThrustAbove(out.thrust)) out.thrustSide = LimitSide::Upper;
    if (limits::cutThrustBelow(out.thrust)) out.thrustSide = LimitSide::Lower;
    return out;
}

void clampCommands(Sim& sim) {
    const LimitedCommands limited = limitCommands(sim.s.thrust, sim.s.wingAngle, sim.s.piValue);
    sim.s.thrust = limited.thrust;
    sim.s.wingAngle = limited.wingAngle;
    // Wing before thrust: when both are cut, both captions end on the thrust note.
    if (limited.wingSide != LimitSide::None) noteLimit(sim, limited.wingMessage());
    if (limited.thrustSide != LimitSide::None) noteLimit(sim, limited.thrustMessage());
}


void noteLimit(Sim& sim, const QString& note) {
    sim.f.dispWarn.setCaption(note);
    sim.f.limitWarning.setCaption(note);
    sim.f.limitWarning.setVisible(true);
    sim.limitNoteShownAt = sim.sys.clock();
}

void expireLimitNote(Sim& sim) {
    if (!sim.f.limitWarning.visible()) return;
    const double age = sim.sys.clock() - sim.limitNoteShownAt;
    // A clock that went back (midnight) also ends the note.
    if (age > limits::kNoteSeconds || age < 0) sim.f.limitWarning.setVisible(false);
}

double wingAngleReadout(double wingAngle, float piValue) {
    return tk::cutToHundredths(degreesFromRadians(wingAngle, piValue));
}

void showCommandReadouts(Sim& sim) {
    const FlightState& s = sim.s;
    sim.f.dispAngle.setNumber(wingAngleReadout(s.wingAngle, s.piValue));
    sim.f.dispThrust.setNumber(tk::cutToHundredths(s.thrust));
}

void flyCommands(Sim& sim, double thrust, double wingAngle) {
    sim.s.thrust = thrust;
    sim.s.wingAngle = wingAngle;
    // Clamping before showing means the readouts never display an out-of-range command.
    clampCommands(sim);
    showCommandReadouts(sim);
}
