#pragma once
// The cockpit without a screen: the simulation with every handler wired to
// its button or menu entry, and the tick. The window `main` owns one and
// shows it; tests drive it directly.

#include "model/sim.h"

class Cockpit {
public:
    explicit Cockpit(tk::Services& services);
    Cockpit(const Cockpit&) = delete;
    Cockpit& operator=(const Cockpit&) = delete;

    Sim sim;

    // The window's load event: calibrate, reset, start the timer.
    void Form_Load();
    // One tick of Timer1, every step in its fixed order.
    void Timer1_Timer();
};
