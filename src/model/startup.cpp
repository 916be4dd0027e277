#include "model/startup.h"

#include "model/flight_step.h"
#include "model/sim.h"
#include "toolkit/number_text.h"

#include <algorithm>
#include <cmath>

namespace {

// The loop's result goes here so that the optimiser must compute every term.
volatile double calibrationSink = 0;

// A loop that takes this long on the reference machine gives the reference step.
constexpr double kReferenceLoopSeconds = 0.109;
constexpr double kReferenceStep = 0.15;
// The largest step Change Sample Time accepts; a slow machine's calibration
// keeps to it too.
constexpr double kLargestStep = 1;

}  // namespace

void sampletime(Sim& sim) {
    // The elapsed time is taken from the fine clock before any rounding: in
    // single precision, seconds since midnight resolve only to milliseconds.
    const double start = sim.sys.clock();
    sim.s.startTime = float(start);
    for (int i = 1; i <= 100000; ++i) calibrationSink = std::cos(double(i)) + std::sin(double(i));
    double elapsed = sim.sys.clock() - start;
    if (elapsed <= 0) elapsed = kReferenceLoopSeconds;  // no tick of the clock, or midnight passed
    sim.s.sampleTime = std::min((elapsed / kReferenceLoopSeconds) * kReferenceStep, kLargestStep);
}

void initialize(Sim& sim) {
    FlightState& s = sim.s;
    MainForm& f = sim.f;
    // First, so that what the reset sets off (autopilot off, lock released,
    // a U-turn) is told after it.
    sim.notify(SimEvent::Reset);

    s.angleGain = 0.01;
    s.thrustGain = 0.1;
    f.AngleGainTxtBox.setText(tk::numberText(s.angleGain));
    f.ThrustGainTxtBox.setText(tk::numberText(s.thrustGain));

    s.cloudX = 1000;
    s.cloudAltitude = float(1800 * sim.sys.random() + 400);
    s.cloudGone = 0;
    f.cloud1.setVisible(true);

    f.InfoBox.setCaption(QString());
    stretchDesiredAltitudeLine(f);
    f.dispEngine.setCaption(QStringLiteral("Engine: ON"));
    f.dispAuto.setCaption(QStringLiteral("Auto Pilot: OFF"));

    if (!f.Shape7.visible()) f.Command9.press();  // targets shown: hide them
    if (!f.Shape5.visible()) f.Command7.press();  // autopilot on: switch it off

    s.screenCol = 0;
    f.Label8.setCaption(QStringLiteral("0"));
    s.screenRow = 0;
    f.Label9.setCaption(QStringLiteral("0"));

    s.wingAngle = 0;
    f.dispAngle.setCaption(QStringLiteral("0"));
    s.groundLevel = float(sim.P().height());
    s.planeX = 100;
    s.altitude = s.groundLevel;
    s.speedX = 0;
    s.speedY = 0;
    s.thrust = 0;
    f.dispThrust.setCaption(QStringLiteral("0"));
    s.piValue = 22.0f / 7.0f;
    s.autoPilotOn = false;
    s.rocketFlying = false;

    f.Text3.setText(QStringLiteral("500"));
    f.Text4.setText(QStringLiteral("3"));

    f.Timer1.setInterval(1);  // restarts the ticks after a crash
    s.startTime = float(sim.sys.clock());

    // A U-turn cut short would leave its images as narrow as it had made
    // them, down to nothing: they take the widths of a completed one.
    if (s.reversing) endUTurnImages(sim);
    s.reversing = false;
    s.reverseFlipped = 0;
    if (s.heading == 1) f.Command13.press();  // a U-turn brings the plane back to heading 0

    placeControlPanel(f);

    for (int i = 0; i <= 6; ++i) s.treeX[i] = 300.0 * i;
    s.lastTarget = 2;

    f.Level1.setChecked(true);
    f.level2.setChecked(false);
    f.level3.setChecked(false);
    s.levelFactor = 1;
}

void placeControlPanel(MainForm& f) {
    // The control panel sits near the bottom of the window, whatever its size.
    f.Frame1.setTop(float(f.main.height() - 1.75 * f.Frame1.height()));
}

void stretchDesiredAltitudeLine(MainForm& f) {
    f.DesAltline.setX1(0);
    f.DesAltline.setX2(f.main.width());
}

void formLoad(Sim& sim) {
    sampletime(sim);
    initialize(sim);
    sim.f.Timer1.setInterval(1);
}

void changeSampleTime(Sim& sim) {
    const QString prompt = QStringLiteral("Current Sample time is: ") +
                           tk::numberText(sim.s.sampleTime) +
                           QStringLiteral(". Enter the new value");
    const QString answer = sim.sys.input(prompt);
    if (answer.isEmpty()) return;  // empty, or cancelled
    const std::optional<double> step = sampleTimeAnswer(answer);
    if (!step) {
        sim.sys.message(QStringLiteral("Your entered value is not reasonable"), tk::Buttons::Ok,
                        tk::Icon::None);
        return;
    }
    sim.s.sampleTime = *step;
}

std::optional<double> sampleTimeAnswer(const QString& answer) {
    // Text that is not a number is as unreasonable as a number out of range.
    const auto value = tk::parseSingle(answer);
    if (!value || *value <= 0 || *value > kLargestStep) return std::nullopt;
    return double(*value);
}

void wireStartupCommands(Sim& sim) {
    MainForm& f = sim.f;
    f.Command1.onClick([&sim] { initialize(sim); });
    f.Engine_ON_M.onClick([&f] {
        f.Command1.press();
        f.Engine_ON_M.setCaption(QStringLiteral("Reset"));
    });
    f.sampletime_m.onClick([&sim] { changeSampleTime(sim); });
}
