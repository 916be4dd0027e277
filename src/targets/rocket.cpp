#include "targets/rocket.h"

#include "model/flight_step.h"
#include "model/sim.h"
#include "targets/target_planes.h"

namespace {

constexpr double kLaunchPush = 100;     // m/s2
constexpr double kPushDecay = 0.01;     // m/s2 per tick, towards zero either way
constexpr double kParkedBelow = 400;    // m under the plane's point
constexpr double kHitWidths = 4;        // the hit window spans four plane-sprite widths

// W and H: the current sprite of the plane, in twips. W / 10 is its width in
// metres; H, at 1 twip per metre upwards, its height in metres.
double spriteWidth(Sim& sim) { return sim.P().width(); }
double spriteHeight(Sim& sim) { return sim.P().height(); }

void launch(Sim& sim) {
    FlightState& s = sim.s;
    const double W = spriteWidth(sim), H = spriteHeight(sim);
    const double direction = s.heading == 0 ? 1 : -1;
    s.rocketX = s.planeX + (W / 4) / 10;
    s.rocketAltitude = s.altitude - H * 4 / 5;
    s.rocketSpeedX = s.speedX * direction;
    s.rocketSpeedY = s.speedY / 10;
    s.rocketPush = kLaunchPush * direction;
    sim.f.Rocket[s.heading].setVisible(true);
}

void fly(Sim& sim) {
    FlightState& s = sim.s;
    // A rocket fired to the left loses its push like one fired to the right.
    if (s.rocketPush > 0)
        s.rocketPush -= kPushDecay;
    else if (s.rocketPush < 0)
        s.rocketPush += kPushDecay;
    s.rocketGravity = -flight::kWeight;
    const double dt = s.sampleTime;
    s.rocketSpeedX = s.rocketSpeedX + s.rocketPush * dt;
    s.rocketX = s.rocketX + s.rocketSpeedX * dt;
    s.rocketSpeedY = s.rocketSpeedY + s.rocketGravity * dt;
    s.rocketAltitude = s.rocketAltitude + s.rocketSpeedY * dt;
}

// Only targets that are shown count: a destroyed or hidden one is not there
// to be hit again. One rocket may take several in a tick.
void hitTest(Sim& sim) {
    FlightState& s = sim.s;
    const double W = spriteWidth(sim), H = spriteHeight(sim);
    for (int i = 0; i < targets::kCount; ++i) {
        if (!sim.f.Tplane[i].visible()) continue;
        const bool inX = s.targetX[i] < s.rocketX && s.rocketX < s.targetX[i] + kHitWidths * (W / 10);
        const bool inY = s.targetY[i] - H < s.rocketAltitude && s.rocketAltitude < s.targetY[i];
        if (!(inX && inY)) continue;
        sim.f.InfoBox.setCaption(QStringLiteral("Target Plane # ") + QString::number(i + 1) +
                                 QStringLiteral(" was distroyed"));
        s.rocketFlying = false;
        sim.f.Tplane[i].setVisible(false);
    }
}

void park(Sim& sim) {
    FlightState& s = sim.s;
    const double W = spriteWidth(sim);
    s.rocketX = s.planeX + (s.heading == 0 ? W / 54 : W / 20);
    s.rocketAltitude = s.altitude - kParkedBelow;
}

}  // namespace

void stepRocket(Sim& sim) {
    FlightState& s = sim.s;
    if (!s.rocketFlying) {
        park(sim);
        return;
    }
    s.rocketStep += 1;
    if (s.rocketStep == 1) launch(sim);
    fly(sim);
    if (s.rocketAltitude < s.groundLevel) s.rocketFlying = false;  // the hit test still runs
    hitTest(sim);
}

void Command12_Click(Sim& sim) {
    sim.s.rocketStep = 0;
    sim.s.rocketFlying = true;
}

void shoot_m_Click(Sim& sim) { sim.f.Command12.press(); }

void wireRocket(Sim& sim) {
    sim.f.Command12.onClick([&sim] { Command12_Click(sim); });
    sim.f.shoot_m.onClick([&sim] { shoot_m_Click(sim); });
}
