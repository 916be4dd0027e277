#pragma once
// Flying by hand: the arrow buttons step the thrust by 5 and the wing angle
// by 0.01 rad, "Turn Off Engin" cuts the thrust, "Exit" ends the program
// after a question. The next tick flies with the new values.

struct Sim;

// Thrust UP (Command4): +5, at most 800; readout cut to two decimals.
void thrustUp(Sim& sim);
// Thrust DOWN (Command5): -5, at least 0; the readout shows every digit.
void thrustDown(Sim& sim);
// Wing UP (Command3): +0.01 rad, at most piValue/4; readout in degrees.
void wingUp(Sim& sim);
// Wing DOWN (Command2): -0.01 rad, at least -piValue/4; readout in degrees.
void wingDown(Sim& sim);
// Turn Off Engin (Command15): thrust 0. There is no separate engine state.
void turnOffEngine(Sim& sim);
// Exit (Command6): asks, and ends the program unless the answer is No.
void askToExit(Sim& sim);

// Installs the click handlers of Command2 to Command6 and Command15, and of
// the menu entries that press them: thrustup_m, thrustdown_m, angleup_m,
// angledown_m and exitting.
void wireManualControls(Sim& sim);
