#pragma once
// The About, Welcome and Help frames: menu entries and buttons show them,
// each frame's own OK button hides it. They are not modal and touch neither
// the flight state nor the timer.

struct Sim;

// Writes the three help texts into hlp1, hlp2 and hlp3, in that order, then
// shows the Help frame.
void showInstructions(Sim& sim);

// Installs the click handlers of about_m, Command20, Command8, welc,
// Command17, instruc_m and Command16.
void wirePopups(Sim& sim);
