/*
 * Shows and hides the cockpit's three information frames: the About frame, the Welcome frame
 * Frame5 and the Help frame. The Help frame's labels are filled from fixed text each time it
 * opens. wirePopups installs one handler per control, and each handler only sets a frame visible
 * or hidden, so opening one frame leaves the others as they were.
 */
#include "cockpit/popups.h"

#include "model/sim.h"

namespace {

// The Help frame's three paragraphs, worded and spelt as users know them.
const char kHelp1[] =
    "This program simulates the dynamics and control of a fixed-wing airplane. It allows the "
    "control using both wing angle and thrust force. These quantities can be adapted "
    "manually from the control panel. When AutoPilot is used, the computer will take control "
    "of the aircraft to reach the Desired Altitude and Speed specified in the control panel. "
    "You can change these parameters even while the Auto Pilot is ON. A new modified version "
    "of the State Feedback is used for the controller, which results in more accurate "
    "tracking. In this model.";
const char kHelp2[] =
    "You can also show a target and track it manually. Otherwise, you can activate the "
    "tareget LOCK system and the auto-pilot will track and LOCK to the target. At this time, "
    "you can shoot the target. Your airplane, the run-way, the target, and the rocket are "
    "all shown in the RADAR screen. The airplane is always shown centered in the radar "
    "screen.";
const char kHelp3[] =
    " You can Also use the keyboard to control the airplane as follows: Cntl+A=Thrust UP, "
    "Cntl+Z=Thrust DOWN, Cntl+K=Angle UP, Cntl+M=Angle DOWN. When REVERSE bottun is pressed, "
    "the airplane reverses its direction (So that you can goback to the Runway if needed). "
    "The RESET button resets the aircraft to its original position on the runway.";

}  // namespace

void showInstructions(Sim& sim) {
    MainForm& f = sim.f;
    // The captions are rewritten at every opening, so whatever the labels held while the frame was
    // hidden is replaced.
    f.hlp1.setCaption(QString::fromUtf8(kHelp1));
    f.hlp2.setCaption(QString::fromUtf8(kHelp2));
    f.hlp3.setCaption(QString::fromUtf8(kHelp3));
    f.helpframe.setVisible(true);
}

void wirePopups(Sim& sim) {
    MainForm& f = sim.f;
    // about_m and Command20 both just show AboutFrame; Command8 is its only way to be hidden here.
    f.about_m.onClick([&f] { f.AboutFrame.setVisible(true); });
    // From the Welcome frame: the About frame opens above it, which stays.
    f.Command20.onClick([&f] { f.AboutFrame.setVisible(true); });
    f.Command8.onClick([&f] { f.AboutFrame.setVisible(false); });
    // welc opens Frame5 and Command17 closes it; Command16 likewise closes the Help frame.
    f.welc.onClick([&f] { f.Frame5.setVisible(true); });
    f.Command17.onClick([&f] { f.Frame5.setVisible(false); });
    // Help goes through showInstructions rather than setVisible alone, so the texts are in place
    // before the frame appears.
    f.instruc_m.onClick([&sim] { showInstructions(sim); });
    f.Command16.onClick([&f] { f.helpframe.setVisible(false); });
}
