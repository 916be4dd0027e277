#pragma once
// The wing-angle gauge on the control panel: the line `wing` in Frame2,
// 600 twips long, through the centre of its background Shape2, tilted by the
// wing angle. Screen y grows downwards, so a positive angle lifts the right end.

struct Sim;

// Redraws the line from the current wing angle; runs at every tick.
void wingGaugeStep(Sim& sim);
