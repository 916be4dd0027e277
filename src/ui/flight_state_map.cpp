/*
 * Builds a QVariantMap with one entry per FlightState field, keyed by the field's name. Scalars go
 * in as they are, apart from five conversions: groundLevel, startTime and piValue go in as double,
 * and targetClock and rocketStep as qint64. Each fixed-size array becomes a QVariantList of
 * doubles through the local list template. Nothing is kept between calls, so each call is a fresh
 * snapshot.
 */
#include "ui/flight_state_map.h"

#include <QVariantList>

namespace {
// N is deduced from the array's declared length, so each list is exactly as long as its array in
// FlightState.
template <std::size_t N>
QVariantList list(const double (&values)[N]) {
    QVariantList out;
    out.reserve(int(N));
    for (double v : values) out << v;
    return out;
}
}  // namespace

QVariantMap flightStateMap(const FlightState& s) {
    return {
        {"planeX", s.planeX},
        {"altitude", s.altitude},
        {"speedX", s.speedX},
        {"speedY", s.speedY},
        {"pitch", s.pitch},
        {"wingAngle", s.wingAngle},
        {"thrust", s.thrust},
        {"heading", s.heading},
        {"groundLevel", double(s.groundLevel)},
        {"sampleTime", s.sampleTime},
        {"startTime", double(s.startTime)},
        {"piValue", double(s.piValue)},
        {"reversing", s.reversing},
        {"reverseStep", s.reverseStep},
        {"reverseFlipped", s.reverseFlipped},
        {"reverseSpeedX", s.reverseSpeedX},
        {"reverseSpeedY", s.reverseSpeedY},
        {"autoPilotOn", s.autoPilotOn},
        {"angleGain", s.angleGain},
        {"thrustGain", s.thrustGain},
        {"lastTarget", s.lastTarget},
        {"levelFactor", s.levelFactor},
        {"targetClock", qint64(s.targetClock)},
        {"targetX", list(s.targetX)},
        {"targetY", list(s.targetY)},
        {"targetBaseX", list(s.targetBaseX)},
        {"targetDX", list(s.targetDX)},
        {"targetDY", list(s.targetDY)},
        {"rocketFlying", s.rocketFlying},
        {"rocketStep", qint64(s.rocketStep)},
        {"rocketX", s.rocketX},
        {"rocketAltitude", s.rocketAltitude},
        {"rocketSpeedX", s.rocketSpeedX},
        {"rocketSpeedY", s.rocketSpeedY},
        {"rocketPush", s.rocketPush},
        {"rocketGravity", s.rocketGravity},
        {"screenCol", s.screenCol},
        {"screenRow", s.screenRow},
        {"treeX", list(s.treeX)},
        {"cloudX", s.cloudX},
        {"cloudAltitude", s.cloudAltitude},
        {"cloudGone", s.cloudGone},
    };
}
