// Any text typed into any box that the program reads, with the autopilot,
// the targets and the lock engaged: the flight stays sound, and whatever gain
// Apply took, the lock laws stay finite even at the aim point.

#include "support/fake_services.h"
#include "support/invariants.h"
#include "targets/lock.h"
#include "cockpit/cockpit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void failIfBroken(const Sim& sim, bool crashed) {
    const QString broken = brokenInvariant(sim, crashed);
    if (broken.isEmpty()) return;
    std::fprintf(stderr, "%s\n", qPrintable(broken));
    std::abort();
}

// The lock laws where a gain meets an error of exactly zero: level with the
// aim point, and 0.99 m from it, where the logarithm is 0.
void lockAtTheAimPoint(Sim& sim) {
    for (const double dx : {1000.0, 0.99}) {
        sim.s.targetX[0] = 250;
        sim.s.planeX = -dx;
        sim.s.targetY[0] = sim.s.altitude - 400;
        lockPass(sim);
        failIfBroken(sim, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    FakeServices services;
    Cockpit cockpit(services);
    Sim& sim = cockpit.sim;
    sim.f.main.setWidth(15360);
    sim.f.main.setHeight(11520);
    cockpit.Form_Load();
    sim.s.altitude = 3000;
    sim.s.speedX = 120;

    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const int place = data[0] % 6;
    switch (place) {
    case 0: sim.f.Text3.setText(text); break;
    case 1: sim.f.Text4.setText(text); break;
    case 2: sim.f.TargetIndex.setText(text); break;
    case 3: sim.f.AngleGainTxtBox.setText(text); sim.f.Command18.press(); break;
    case 4: sim.f.ThrustGainTxtBox.setText(text); sim.f.Command18.press(); break;
    case 5: services.inputAnswers = {text}; sim.f.sampletime_m.press(); break;
    }
    if (place == 2 || place >= 3) {
        sim.f.Command9.press();   // show the targets
        sim.f.Command11.press();  // and chase one
    } else {
        sim.f.Command7.press();   // the autopilot reads the desired values
    }
    for (int i = 0; i < 50; ++i) {
        cockpit.Timer1_Timer();
        const bool crashed = sim.f.Timer1.interval() == 0;
        failIfBroken(sim, crashed);
        if (crashed) break;
    }
    if (place == 3 || place == 4) lockAtTheAimPoint(sim);
    return 0;
}
