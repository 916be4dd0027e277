#pragma once
// The one record of all simulation variables. World lengths are metres,
// speeds metres per second, angles radians, times seconds. Created zeroed
// with the main window; every handler and every step of the tick reads and
// writes it in place.

#include <cstdint>

struct FlightState {
    // Plane
    double planeX = 0;       // world x; the runway spans 100 m to 1100 m
    double altitude = 0;     // altitude of the top edge of the plane's sprite
    double speedX = 0;       // along the facing direction
    double speedY = 0;       // upward positive
    double pitch = 0;        // body pitch of the force model, always 0
    double wingAngle = 0;    // kept within +-piValue/4 by every writer
    double thrust = 0;       // kept within 0..800 by every writer
    int heading = 0;         // 0 flies towards larger x, 1 towards smaller x
    float groundLevel = 0;   // altitude of the plane resting on the runway (540)

    // Time base
    double sampleTime = 0;   // integration step of one tick, above 0
    float startTime = 0;     // clock reading of the last reset, s since midnight
    float piValue = 0;       // 22/7 in single precision: the program's pi

    // U-turn
    bool reversing = false;
    int reverseStep = 0;     // 0..60 steps done in the current U-turn
    int reverseFlipped = 0;  // 1 once the U-turn has swapped images and heading
    double reverseSpeedX = 0;
    double reverseSpeedY = 0;

    // Autopilot
    bool autoPilotOn = false;
    double angleGain = 0;
    double thrustGain = 0;

    // Target planes. targetClock counts ticks while the targets are shown.
    // The positions computed from it stay meaningful up to 2^50 ticks, 35
    // years at the timer's fastest (1000 ticks a second); the end of int64 is
    // 292 million years away, so the count never overflows in use.
    int lastTarget = 0;
    double levelFactor = 0;
    std::int64_t targetClock = 0;
    double targetX[11] = {};
    double targetY[3] = {};
    double targetBaseX[3] = {};
    double targetDX[3] = {};
    double targetDY[3] = {};

    // Rocket
    bool rocketFlying = false;
    std::int64_t rocketStep = 0;  // ticks of one flight; same far end as targetClock
    double rocketX = 0;
    double rocketAltitude = 0;
    double rocketSpeedX = 0;
    double rocketSpeedY = 0;
    double rocketPush = 0;
    double rocketGravity = 0;

    // Scene
    int screenCol = 0;
    int screenRow = 0;
    double treeX[11] = {};
    double cloudX = 0;
    double cloudAltitude = 0;
    int cloudGone = 0;
};
