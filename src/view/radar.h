#pragma once
// The radar screen: the airplane as the fixed blip plane_rad and, around it,
// blips for the shown targets, the rocket and the runway at 0.1 twip per
// metre both ways. Blips beyond the radar area are brought back to its edges.

struct Sim;

// Once per tick, after the scene step, whose targetDX/targetDY it reads.
// A hidden radar goes on being updated.
void radarStep(Sim& sim);

// Where a blip goes on one axis, judged by the mapped place itself: beyond the
// far edge (mapped > extent) it rests at extent - backOff, beyond the near
// edge (mapped < 0) at 0, otherwise it takes its mapped place. A blip of an
// object out of reach thus stays at the edge instead of blinking.
double radarCoordinate(double extent, double backOff, double mapped);

// Installs Command10 ("X": hides the radar) and showradar_m (shows it).
void wireRadar(Sim& sim);
