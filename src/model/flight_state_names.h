#pragma once
// Every field of the flight state under its own name, in one fixed order:
// the window's flightState(), the Python module's state() and its per-tick
// columns all read the fields through this one list, so their keys agree.

#include "model/flight_state.h"

#include <cstdint>

// Calls `visit(name, value)` for each field: numbers and flags by value,
// arrays as references to the whole array.
template <class Visit>
void visitNamedFields(const FlightState& s, Visit&& visit) {
    visit("planeX", s.planeX);
    visit("altitude", s.altitude);
    visit("speedX", s.speedX);
    visit("speedY", s.speedY);
    visit("pitch", s.pitch);
    visit("wingAngle", s.wingAngle);
    visit("thrust", s.thrust);
    visit("heading", s.heading);
    visit("groundLevel", s.groundLevel);
    visit("sampleTime", s.sampleTime);
    visit("startTime", s.startTime);
    visit("piValue", s.piValue);
    visit("reversing", s.reversing);
    visit("reverseStep", s.reverseStep);
    visit("reverseFlipped", s.reverseFlipped);
    visit("reverseSpeedX", s.reverseSpeedX);
    visit("reverseSpeedY", s.reverseSpeedY);
    visit("autoPilotOn", s.autoPilotOn);
    visit("angleGain", s.angleGain);
    visit("thrustGain", s.thrustGain);
    visit("lastTarget", s.lastTarget);
    visit("levelFactor", s.levelFactor);
    visit("targetClock", s.targetClock);
    visit("targetX", s.targetX);
    visit("targetY", s.targetY);
    visit("targetBaseX", s.targetBaseX);
    visit("targetDX", s.targetDX);
    visit("targetDY", s.targetDY);
    visit("rocketFlying", s.rocketFlying);
    visit("rocketStep", s.rocketStep);
    visit("rocketX", s.rocketX);
    visit("rocketAltitude", s.rocketAltitude);
    visit("rocketSpeedX", s.rocketSpeedX);
    visit("rocketSpeedY", s.rocketSpeedY);
    visit("rocketPush", s.rocketPush);
    visit("rocketGravity", s.rocketGravity);
    visit("screenCol", s.screenCol);
    visit("screenRow", s.screenRow);
    visit("treeX", s.treeX);
    visit("cloudX", s.cloudX);
    visit("cloudAltitude", s.cloudAltitude);
    visit("cloudGone", s.cloudGone);
}

// Whether a field's value is an array (visited as a reference to it).
template <class T>
constexpr bool isFieldArray = false;
template <class T, std::size_t N>
constexpr bool isFieldArray<T[N]> = true;
