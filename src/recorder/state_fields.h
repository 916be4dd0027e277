#pragma once
// Every field of the flight state in one fixed order, for the encodings and
// the hash: a field added to FlightState and not here would be lost by a
// recording, so the test of the encoding compares every field by name.

#include "model/flight_state.h"

namespace rec {

// Calls `visit` with a reference to each field, arrays element by element.
template <class State, class Visit>
void visitFields(State& s, Visit&& visit) {
    visit(s.planeX);
    visit(s.altitude);
    visit(s.speedX);
    visit(s.speedY);
    visit(s.pitch);
    visit(s.wingAngle);
    visit(s.thrust);
    visit(s.heading);
    visit(s.groundLevel);
    visit(s.sampleTime);
    visit(s.startTime);
    visit(s.piValue);
    visit(s.reversing);
    visit(s.reverseStep);
    visit(s.reverseFlipped);
    visit(s.reverseSpeedX);
    visit(s.reverseSpeedY);
    visit(s.autoPilotOn);
    visit(s.angleGain);
    visit(s.thrustGain);
    visit(s.lastTarget);
    visit(s.levelFactor);
    visit(s.targetClock);
    for (auto& v : s.targetX) visit(v);
    for (auto& v : s.targetY) visit(v);
    for (auto& v : s.targetBaseX) visit(v);
    for (auto& v : s.targetDX) visit(v);
    for (auto& v : s.targetDY) visit(v);
    visit(s.rocketFlying);
    visit(s.rocketStep);
    visit(s.rocketX);
    visit(s.rocketAltitude);
    visit(s.rocketSpeedX);
    visit(s.rocketSpeedY);
    visit(s.rocketPush);
    visit(s.rocketGravity);
    visit(s.screenCol);
    visit(s.screenRow);
    for (auto& v : s.treeX) visit(v);
    visit(s.cloudX);
    visit(s.cloudAltitude);
    visit(s.cloudGone);
}

}  // namespace rec
