/*
 * Redraws the wing-angle gauge: a line of fixed length centred on its background Shape2, with its
 * ends placed from the cosine and sine of the wing angle.
 */
#include "cockpit/wing_gauge.h"

#include "model/sim.h"

#include <cmath>

namespace {
constexpr double kHalfLength = 300;  // twips
}

void wingGaugeStep(Sim& sim) {
    const tk::Item& back = sim.f.Shape2;
    const float cx = float(back.left() + back.width() / 2);
    const float cy = float(back.top() + back.height() / 2);
    const double c = std::cos(sim.s.wingAngle);
    const double s = std::sin(sim.s.wingAngle);
    tk::Item& wing = sim.f.wing;
    // Example: at 0.1 rad the right end sits 300·sin 0.1 ≈ 30 twips above the centre and 300·cos
    // 0.1 ≈ 298.5 twips to its right.
    wing.setX1(cx - kHalfLength * c);
    wing.setY1(cy + kHalfLength * s);
    wing.setX2(cx + kHalfLength * c);
    wing.setY2(cy - kHalfLength * s);
}
