#pragma once
// What must hold after every tick and every command, whatever the user did.
// Returns an empty text when all holds, else what broke.

#include "model/sim.h"

#include <QString>

#include <cmath>

// The airplane image's width at the U-turn's factor 1, twips.
constexpr double kNarrowestPlaneOutsideAUTurn = 1300;

inline QString brokenInvariant(const Sim& sim, bool crashed) {
    const FlightState& s = sim.s;
    const double numbers[] = {s.planeX, s.altitude, s.speedX, s.speedY, s.pitch, s.wingAngle,
                              s.thrust, s.groundLevel, s.sampleTime, s.startTime, s.piValue,
                              s.reverseSpeedX, s.reverseSpeedY, s.angleGain, s.thrustGain,
                              s.levelFactor, s.rocketX, s.rocketAltitude, s.rocketSpeedX,
                              s.rocketSpeedY, s.rocketPush, s.rocketGravity, s.cloudX,
                              s.cloudAltitude};
    for (double v : numbers)
        if (!std::isfinite(v)) return QStringLiteral("a number of the flight state is not finite");
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(s.targetX[i]) || !std::isfinite(s.targetY[i]) ||
            !std::isfinite(s.targetDX[i]) || !std::isfinite(s.targetDY[i]) ||
            !std::isfinite(s.targetBaseX[i]))
            return QStringLiteral("a target coordinate is not finite");
    for (double x : s.treeX)
        if (!std::isfinite(x)) return QStringLiteral("a tree position is not finite");
    if (s.thrust < 0 || s.thrust > 800) return QStringLiteral("thrust outside 0..800");
    const double limit = double(s.piValue) / 4;
    if (s.wingAngle < -limit || s.wingAngle > limit) return QStringLiteral("wing angle outside its limits");
    if (!(s.sampleTime > 0)) return QStringLiteral("sample time not above 0");
    if (!crashed && s.altitude < s.groundLevel) return QStringLiteral("below the ground without a crash");
    const MainForm& f = sim.f;
    if (f.Shape5.visible() == f.Shape6.visible()) return QStringLiteral("autopilot lamps agree");
    if (f.Shape13.visible() == f.Shape12.visible()) return QStringLiteral("brake lamps agree");
    if (s.autoPilotOn && !f.Shape10.visible()) return QStringLiteral("autopilot and lock both engaged");
    if (!f.Shape10.visible() && f.Shape7.visible()) return QStringLiteral("lock engaged while the targets are hidden");
    // Only a U-turn narrows the airplane image, and it ends at 2066 twips
    // (the layout gives 2250); a sliver outside one is an airplane gone from view.
    for (const tk::Item& plane : f.plane)
        if (!s.reversing && plane.visible() && plane.width() < kNarrowestPlaneOutsideAUTurn)
            return QStringLiteral("airplane image narrower than 1300 twips outside a U-turn");
    if (int(f.Level1.checked()) + int(f.level2.checked()) + int(f.level3.checked()) != 1)
        return QStringLiteral("not exactly one difficulty level checked");
    return QString();
}
