/*
 * Moves the target planes along closed-form paths and shows, hides and paces them from the buttons
 * and menu entries. Showing stamps every target's base at the plane's x and restarts targetClock,
 * so targetPass derives each position from the ticks since the show instead of integrating a
 * speed. Each pass then advances the clock and hands over to the lock pass. Hiding presses
 * Command11 to release an engaged lock before disabling it. The level entries set levelFactor,
 * which scales every target's speed.
 */
#include "targets/target_planes.h"

#include "model/sim.h"
#include "targets/lock.h"

#include <algorithm>
#include <cmath>

namespace {

// The speeds and the swing are tuned to the step of the reference machine.
constexpr double kReferenceStep = 0.109;
constexpr double kSpeedUnit = 5;         // m per reference step, times level and number
constexpr double kSwingRate = 0.01;      // rad per reference step, times the number
constexpr double kSwingAmplitude = 1500; // m
constexpr double kSwingCentre = 4000;    // m

// Never beyond the arrays, whatever lastTarget holds.
int highestTarget(const FlightState& s) { return std::min(s.lastTarget, targets::kCount - 1); }

void showTargets(Sim& sim) {
    FlightState& s = sim.s;
    MainForm& f = sim.f;
    f.Shape7.setVisible(false);
    f.Shape8.setVisible(true);
    f.Command9.setCaption(QStringLiteral("Hide"));
    s.targetClock = 0;
    for (int i = 0; i <= highestTarget(s); ++i) {
        // Each target starts from the plane's x at the show, so on the first pass target i stands
        // kStartAhead (1000 m) ahead of that point.
        s.targetBaseX[i] = s.planeX;
        f.Tplane[i].setVisible(true);
    }
    // The lock excludes the autopilot and only chases forwards.
    if (f.Shape5.visible() && s.heading == 0) f.Command11.setEnabled(true);
    f.show_m.setCaption(QStringLiteral("Hide"));
}

void hideTargets(Sim& sim) {
    FlightState& s = sim.s;
    MainForm& f = sim.f;
    f.Shape7.setVisible(true);
    f.Shape8.setVisible(false);
    for (int i = 0; i <= highestTarget(s); ++i) f.Tplane[i].setVisible(false);
    f.Command9.setCaption(QStringLiteral("Show"));
    if (!f.Shape10.visible()) f.Command11.press();  // engaged: release it
    f.Command11.setEnabled(false);
    f.show_m.setCaption(QStringLiteral("Show"));
    for (int i = 0; i <= highestTarget(s); ++i) f.Tplanerad[i].setVisible(false);
}

void chooseLevel(Sim& sim, tk::Item& entry, double factor) {
    MainForm& f = sim.f;
    // Exactly one of the three level entries ends up checked: the one passed in.
    for (tk::Item* e : {&f.Level1, &f.level2, &f.level3}) e->setChecked(e == &entry);
    sim.s.levelFactor = factor;
}

}  // namespace

void targetPass(Sim& sim) {
    FlightState& s = sim.s;
    const double clock = double(s.targetClock);
    for (int i = 0; i <= highestTarget(s); ++i) {
        // Dividing by kReferenceStep keeps the speed per second fixed at any step. For example, at
        // level 1 with target index 2 and sampleTime 0.109, the speed is 5 × 1 × 3 × 1 = 15 m per
        // tick.
        const double speedPerTick = (kSpeedUnit * s.levelFactor) * (i + 1) * s.sampleTime / kReferenceStep;
        s.targetX[i] = speedPerTick * clock + s.targetBaseX[i] + targets::kStartAhead;
        // The swing is multiplied by i, so target 0 always has cos(0) = 1 and flies level at 5500
        // m. The others swing between 2500 and 5500 m, with target 2 swinging twice as fast as
        // target 1.
        const double swing = ((kSwingRate * s.sampleTime) / kReferenceStep) * clock * i;
        s.targetY[i] = kSwingAmplitude * std::cos(swing) + kSwingCentre;
    }
    // The clock advances only after the positions are set, so the first pass after a show uses
    // clock 0.
    s.targetClock += 1;
    lockPass(sim);
}

void Command9_Click(Sim& sim) {
    // A visible Shape7 marks the targets as hidden.
    if (sim.f.Shape7.visible())
        showTargets(sim);
    else
        hideTargets(sim);
}

void show_m_Click(Sim& sim) { sim.f.Command9.press(); }

void Level1_Click(Sim& sim) { chooseLevel(sim, sim.f.Level1, 1); }
void level2_Click(Sim& sim) { chooseLevel(sim, sim.f.level2, 1.5); }
void level3_Click(Sim& sim) { chooseLevel(sim, sim.f.level3, 2); }

void wireTargetPlanes(Sim& sim) {
    MainForm& f = sim.f;
    f.Command9.onClick([&sim] { Command9_Click(sim); });
    f.show_m.onClick([&sim] { show_m_Click(sim); });
    f.Level1.onClick([&sim] { Level1_Click(sim); });
    f.level2.onClick([&sim] { level2_Click(sim); });
    f.level3.onClick([&sim] { level3_Click(sim); });
}
