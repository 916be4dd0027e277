#include "view/scene.h"

#include "model/flight_step.h"
#include "model/sim.h"

namespace {

using scene::kTwipsPerMetreAcross;

// The world point (x, y) lands on the screen relative to the top-left corner
// of the reference sprite, which stands for the plane's own point. P is read
// afresh every time: the U-turn swaps the sprite, and with it P.Left.
double screenLeft(Sim& sim, double x) {
    return sim.P().left() - kTwipsPerMetreAcross * (sim.s.planeX - x);
}
double screenTop(Sim& sim, double y) { return sim.P().top() + (sim.s.altitude - y); }

void placeTargets(Sim& sim) {
    FlightState& s = sim.s;
    // Hidden targets too: the radar reads every offset.
    for (int i = 0; i <= s.lastTarget; ++i) {
        s.targetDX[i] = s.planeX - s.targetX[i];
        s.targetDY[i] = s.altitude - s.targetY[i];
        sim.f.Tplane[i].setTop(sim.P().top() + s.targetDY[i]);
        sim.f.Tplane[i].setLeft(sim.P().left() - kTwipsPerMetreAcross * s.targetDX[i]);
    }
}

void placeRocket(Sim& sim) {
    // Only the image of the current heading; the other keeps its place.
    tk::Item& rocket = sim.f.Rocket[sim.s.heading];
    rocket.setTop(screenTop(sim, sim.s.rocketAltitude));
    rocket.setLeft(screenLeft(sim, sim.s.rocketX));
}

void placeRunway(Sim& sim) {
    // The top edge lies a sixth of the sprite's height below altitude 0.
    sim.f.runway.setTop(screenTop(sim, 0) + sim.P().height() / 6);
    sim.f.runway.setLeft(screenLeft(sim, flight::kRunwayStart));
}

bool outOfView(const tk::Item& cloud, const tk::Item& window) {
    return cloud.left() > window.width() || cloud.left() < -cloud.width() ||
           cloud.top() > window.height() || cloud.top() < -cloud.height();
}

// A cloud that leaves the view is put 1000 m ahead, 400 m to 1600 m above
// (heading 0) or below (heading 1) the plane. cloudGone remembers the last
// test, so a cloud is recycled once, on the tick it leaves the view.
void placeCloud(Sim& sim) {
    FlightState& s = sim.s;
    tk::Item& cloud = sim.f.cloud1;
    if (s.cloudAltitude < cloud.height()) s.cloudAltitude = cloud.height();

    // The cloud's world point lies 1/1.3 of its height below its top edge.
    cloud.setTop(screenTop(sim, s.cloudAltitude) - cloud.height() / 1.3);
    cloud.setLeft(screenLeft(sim, s.cloudX));

    const bool gone = outOfView(cloud, sim.f.main);
    if (gone && s.cloudGone == 0) {
        const double ahead = 1 - 2 * s.heading;
        const double r = sim.sys.random();
        s.cloudX = s.planeX + 1000 * ahead;
        s.cloudAltitude = s.altitude + ahead * double(float(1200 * r + 400));
    }
    s.cloudGone = gone ? 1 : 0;
}

// The dashed line follows the rocket's altitude: parked 400 m under the
// plane, it stands 2750 twips above the runway's top edge.
void placeDesiredAltitudeLine(Sim& sim) {
    tk::Item& line = sim.f.DesAltline;
    line.setY1(sim.P().top() - (2350 - sim.s.rocketAltitude) + sim.P().height() / 6);
    line.setY2(line.y1());
    line.setX1(0);
    line.setX2(sim.f.main.width());
}

void placeGroundLine(Sim& sim) {
    sim.f.ground.setY1(sim.f.runway.top());
    sim.f.ground.setY2(sim.f.ground.y1());
}

}  // namespace

void sceneStep(Sim& sim) {
    placeTargets(sim);
    placeRocket(sim);
    placeRunway(sim);
    placeCloud(sim);
    placeDesiredAltitudeLine(sim);
    placeGroundLine(sim);
}

void treeStep(Sim& sim) {
    FlightState& s = sim.s;
    const double windowWidth = sim.f.main.width();
    for (int i = 0; i < 5; ++i) {
        tk::Item& tree = sim.f.tree[i];
        // Trees stand at altitude 0, their point 1/1.3 of their height below the top edge.
        tree.setTop(screenTop(sim, 0) - tree.height() / 1.3);
        tree.setLeft(screenLeft(sim, s.treeX[i]));
        // The image follows on the next tick. A tree wraps only once its
        // wrapped place lies in the window; before that, in a window
        // narrower than the row, it would be sent back every tick.
        const double rowTwips = kTwipsPerMetreAcross * scene::kTreeRowPeriod;
        if (tree.left() < 0 && tree.left() + rowTwips <= windowWidth) s.treeX[i] += scene::kTreeRowPeriod;
        if (tree.left() > windowWidth && tree.left() - rowTwips >= 0) s.treeX[i] -= scene::kTreeRowPeriod;
    }
}
