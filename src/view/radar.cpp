#include "view/radar.h"

#include "model/flight_step.h"
#include "model/sim.h"

namespace {

constexpr double kTwipsPerMetre = 0.1;
// The runway blip comes back this far above the bottom edge, not its own height.
constexpr double kRunwayBackOff = 10;

// Clamps the Top first, then the Left, each as the mapping places it.
void placeBlip(tk::Item& blip, const tk::Item& area, double top, double left, double topBackOff) {
    blip.setTop(radarCoordinate(area.height(), topBackOff, top));
    blip.setLeft(radarCoordinate(area.width(), blip.width(), left));
}
void placeBlip(tk::Item& blip, const tk::Item& area, double top, double left) {
    placeBlip(blip, area, top, left, blip.height());
}

void placeTargetBlips(Sim& sim) {
    const FlightState& s = sim.s;
    MainForm& f = sim.f;
    for (int i = 0; i <= s.lastTarget; ++i) {
        tk::Item& blip = f.Tplanerad[i];
        if (!f.Tplane[i].visible()) {
            blip.setVisible(false);  // and left where it was
            continue;
        }
        blip.setVisible(true);
        placeBlip(blip, f.Shape9, f.plane_rad.top() + kTwipsPerMetre * s.targetDY[i],
                  f.plane_rad.left() - kTwipsPerMetre * s.targetDX[i]);
    }
}

void placeRocketBlip(Sim& sim) {
    const FlightState& s = sim.s;
    MainForm& f = sim.f;
    if (!s.rocketFlying) {
        // Parked: on the plane, whatever the clamp would say.
        f.rocket_rad.setTop(f.plane_rad.top());
        f.rocket_rad.setLeft(f.plane_rad.left());
        return;
    }
    placeBlip(f.rocket_rad, f.Shape9,
              f.plane_rad.top() + kTwipsPerMetre * (s.altitude - s.rocketAltitude),
              f.plane_rad.left() - kTwipsPerMetre * (s.planeX - s.rocketX));
}

// The runway's left end, one plane-blip height below where altitude 0 maps.
void placeRunwayBlip(Sim& sim) {
    const FlightState& s = sim.s;
    MainForm& f = sim.f;
    placeBlip(f.runway_rad, f.Shape9,
              f.plane_rad.top() + kTwipsPerMetre * s.altitude + f.plane_rad.height(),
              f.plane_rad.left() - kTwipsPerMetre * (s.planeX - flight::kRunwayStart), kRunwayBackOff);
}

}  // namespace

double radarCoordinate(double extent, double backOff, double mapped) {
    if (mapped < 0) return 0;
    if (mapped > extent) return extent - backOff;
    return mapped;
}

void radarStep(Sim& sim) {
    placeTargetBlips(sim);
    placeRocketBlip(sim);
    placeRunwayBlip(sim);
}

void wireRadar(Sim& sim) {
    MainForm& f = sim.f;
    f.Command10.onClick([&f] { f.radar.setVisible(false); });
    f.showradar_m.onClick([&f] { f.radar.setVisible(true); });
}
