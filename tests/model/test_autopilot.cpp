/*
 * Tests the autopilot's control laws and their controls. autopilotTerms gives each weighted term,
 * sum and command. autopilotStep applies one step to a cockpit's flight state and its thrust,
 * angle and warning displays. Other tests cover how the desired speed and altitude texts are read,
 * and how the autopilot button, the F3 menu item and reset switch it. The rest cover the gain
 * dialog. Most tests build a StartedCockpit, set fields of its state c.s and form c.f, then call
 * autopilotStep directly or run ticks, which also run the flight step. Expected values are summed
 * in the code's own order, so exact comparisons can demand identical doubles.
 */
#include "model/autopilot.h"
#include "support/cockpit_fixture.h"
#include "support/exact_compare.h"
#include "support/item_recorder.h"
#include "toolkit/number_text.h"

#include "support/limit_notes.h"

#include <QTest>

#include <cmath>

namespace {

// Put in dispWarn beforehand, so a test can tell whether a step wrote any note at all.
const QString kEarlier = QStringLiteral("earlier text");
// The three notes the limiter writes to dispWarn: wing above the upper limit, wing below the lower
// limit, and thrust outside 0 to 800.
const QString kUpper = expected::kUpperAngleNote;
const QString kLower = expected::kLowerAngleNote;
const QString kThrust = expected::kThrustNote;
using expected::wingLimit;
// "500" km/h, read in single precision, in m/s.
double defaultSpeed() { return double(500.0f) / 3.6; }

// Autopilot on, the plane in level flight at the default desired speed and
// altitude ("500", "3"): both errors zero.
void levelAtTheDesiredValues(StartedCockpit& c) {
    c.f.Command7.press();
    // These match the defaults: Text3's "500" km/h in m/s and Text4's "3" times 1000 m. With
    // speedY 0, the speed, vertical and altitude errors are all zero.
    c.s.speedX = defaultSpeed();
    c.s.speedY = 0;
    c.s.altitude = 3000;
    c.s.planeX = 5000;
    c.f.dispWarn.setCaption(kEarlier);
}

}  // namespace

class TestAutopilot : public QObject {
    Q_OBJECT
private slots:
    void termsFromTheRunway() {
        StartedCockpit c;
        // A fresh cockpit has zero speeds and zero thrust, and the altitude term shows it sits
        // 2460 m below 3000. The thrust command is the current thrust, 0, plus gain times sum.
        const AutopilotTerms t = autopilotTerms(c.s, defaultSpeed(), 3000);
        QCOMPARE_EXACT(t.thrust.speedTerm, 0.5 * defaultSpeed());
        QCOMPARE_EXACT(t.thrust.verticalSpeedTerm, 0.0);
        QCOMPARE_EXACT(t.thrust.altitudeTerm, 0.1 * 2460);
        QCOMPARE_EXACT(t.thrust.sum, 0.5 * defaultSpeed() + 246);
        QCOMPARE_EXACT(t.thrust.gain, 0.1);
        QCOMPARE_EXACT(t.thrust.command, 0.1 * (0.5 * defaultSpeed() + 246));
        QCOMPARE_EXACT(t.wing.altitudeTerm, 2460.0);
        QCOMPARE_EXACT(t.wing.speedTerm, 0.5 * defaultSpeed());
        QCOMPARE_EXACT(t.wing.verticalSpeedTerm, 0.0);
        QCOMPARE_EXACT(t.wing.gain, 0.01);
        QCOMPARE_EXACT(t.wing.command, 0.01 * (2460 + 0.5 * defaultSpeed()));
        // The wing command, about 0.01 × (2460 + 69.4) ≈ 25.3, is far above the limit, so it is
        // clamped and the upper note is chosen. Thrust, about 31.54, is inside 0 to 800 and passes
        // unchanged.
        QCOMPARE_EXACT(t.limited.wingAngle, wingLimit());
        QCOMPARE_EXACT(t.limited.thrust, t.thrust.command);
        QCOMPARE(t.limited.message(), kUpper);
    }

    void termsWeightsAndOrder_data() {
        QTest::addColumn<double>("speedX");
        QTest::addColumn<double>("speedY");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("desiredSpeed");
        QTest::addColumn<double>("desiredAltitude");
        // A negative speedX checks that the speed error uses its magnitude: 138.9 − 150 ≈ −11.1.
        QTest::newRow("climbing too fast, heading 1 speed negative")
            << -150.0 << 12.5 << 2000.0 << defaultSpeed() << 3000.0;
        QTest::newRow("above, slow, sinking") << 40.0 << -3.25 << 3500.0 << defaultSpeed() << 3000.0;
        // Magnitudes far apart: adding in another order gives another result.
        QTest::newRow("order matters") << 3.0 << -5e15 << 2e16 << 0.0 << 0.0;
    }
    void termsWeightsAndOrder() {
        QFETCH(double, speedX);
        QFETCH(double, speedY);
        QFETCH(double, altitude);
        QFETCH(double, desiredSpeed);
        QFETCH(double, desiredAltitude);
        FlightState s;
        s.speedX = speedX;
        s.speedY = speedY;
        s.altitude = altitude;
        s.thrust = 400;
        s.thrustGain = 0.1;
        s.angleGain = 0.01;
        // The same single-precision value the expected displays use; it is also passed to
        // limitCommands below.
        s.piValue = 22.0f / 7.0f;
        const AutopilotTerms t = autopilotTerms(s, desiredSpeed, desiredAltitude);

        // Each error is desired minus actual. The desired vertical speed is always 0 here, and
        // speedX counts by its magnitude.
        const double speedError = desiredSpeed - std::abs(speedX);
        const double verticalError = 0 - speedY;
        const double altitudeError = desiredAltitude - altitude;
        QCOMPARE_EXACT(t.thrust.speedTerm, 0.5 * speedError);
        QCOMPARE_EXACT(t.thrust.verticalSpeedTerm, 1.2 * verticalError);
        QCOMPARE_EXACT(t.thrust.altitudeTerm, 0.1 * altitudeError);
        QCOMPARE_EXACT(t.wing.altitudeTerm, altitudeError);
        QCOMPARE_EXACT(t.wing.speedTerm, 0.5 * speedError);
        QCOMPARE_EXACT(t.wing.verticalSpeedTerm, 0.5 * verticalError);
        // The parentheses fix the order of addition. Thrust adds the speed, vertical and altitude
        // terms; wing adds the altitude, speed and vertical terms. Thrust's command adds to the
        // current thrust, wing's does not.
        const double thrustSum = (0.5 * speedError + 1.2 * verticalError) + 0.1 * altitudeError;
        const double wingSum = (altitudeError + 0.5 * speedError) + 0.5 * verticalError;
        QCOMPARE_EXACT(t.thrust.sum, thrustSum);
        QCOMPARE_EXACT(t.wing.sum, wingSum);
        QCOMPARE_EXACT(t.thrust.command, 400 + 0.1 * thrustSum);
        QCOMPARE_EXACT(t.wing.command, 0.01 * wingSum);
        // Proves that the order matters for this row, so the exact comparisons above really pin
        // it. Beside terms near 6e15 and 2e15, where adjacent doubles are 1 or 0.5 apart, the
        // speed term −1.5 rounds differently depending on when it is added.
        if (QByteArray(QTest::currentDataTag()) == "order matters") {
            QVERIFY(0.5 * speedError + (1.2 * verticalError + 0.1 * altitudeError) != thrustSum);
            QVERIFY(altitudeError + (0.5 * speedError + 0.5 * verticalError) != wingSum);
        }
        // The step's limited values must be exactly what limitCommands gives for the same two
        // commands and pi value.
        const LimitedCommands expected = limitCommands(t.thrust.command, t.wing.command, s.piValue);
        QCOMPARE_EXACT(t.limited.thrust, expected.thrust);
        QCOMPARE_EXACT(t.limited.wingAngle, expected.wingAngle);
    }

    void stepRunsOnlyWhileOn() {
        StartedCockpit c;
        // With the autopilot off, ticks leave both commands at their reset zero.
        c.ticks(5);
        QCOMPARE_EXACT(c.s.thrust, 0.0);
        QCOMPARE_EXACT(c.s.wingAngle, 0.0);
        c.f.Command7.press();
        c.ticks(1);
        QVERIFY(c.s.thrust > 0);
    }

    void steadyState() {
        StartedCockpit c;
        levelAtTheDesiredValues(c);
        c.s.thrust = 350;
        c.s.wingAngle = 0.3;
        // All errors are zero, so thrust keeps 350 (350 + gain × 0). The wing becomes 0.01 × 0 = 0
        // whatever it was, since its command ignores the current angle. Nothing is clamped, so
        // dispWarn is not written.
        autopilotStep(c.sim);
        QCOMPARE_EXACT(c.s.thrust, 350.0);
        QCOMPARE_EXACT(c.s.wingAngle, 0.0);
        QCOMPARE(c.f.dispThrust.caption(), QString("350"));
        QCOMPARE(c.f.dispAngle.caption(), QString("0"));
        QCOMPARE(c.f.dispWarn.caption(), kEarlier);
    }

    void startFromTheRunwayWithDefaults() {
        StartedCockpit c;
        c.f.Command7.press();
        c.ticks(1);
        // 69.44 + 246 = 315.44, and gain 0.1 gives 31.544, shown cut to "31.54". The wing angle is
        // clamped, shown as 45 degrees.
        const double thrustSum = 0.5 * defaultSpeed() + 0.1 * 2460;
        QCOMPARE_EXACT(c.s.thrust, 0.1 * thrustSum);
        QCOMPARE_EXACT(c.s.wingAngle, wingLimit());
        QCOMPARE(c.f.dispWarn.caption(), kUpper);
        QCOMPARE(c.f.dispAngle.caption(), QString("45"));
        QCOMPARE(c.f.dispThrust.caption(), QString("31.54"));
        // The next tick's flight step flies with them.
        const double thrust = c.s.thrust;
        c.ticks(1);
        QCOMPARE(c.s.speedX, 0.15 * (thrust * 0.15));
    }

    void emptyDesiredSpeedIsWrittenZero() {
        StartedCockpit c;
        c.f.Command7.press();
        // An empty desired speed is read as 0 and written back into the box as "0".
        c.f.Text3.setText(QString());
        c.ticks(1);
        QCOMPARE(c.f.Text3.text(), QString("0"));
        // With desired speed 0 and speedX 0 the speed error is 0, leaving 0.1 × (0.1 × 2460) =
        // 24.6.
        QCOMPARE_EXACT(c.s.thrust, 0.1 * (0.1 * 2460));  // no speed term: desired speed 0
    }

    void emptyDesiredAltitudeStaysEmpty_data() {
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("wing");
        QTest::addColumn<QString>("warning");
        // An empty altitude box is read as 0 but left empty. At altitude 50 the wing is 0.01 × −50
        // = −0.5, inside the limit. At 3000 it is −30, clamped with the lower note.
        QTest::newRow("low: inside the limit") << 50.0 << -0.5 << kEarlier;
        QTest::newRow("high: the lower limit") << 3000.0 << -wingLimit() << kLower;
    }
    void emptyDesiredAltitudeStaysEmpty() {
        QFETCH(double, altitude);
        QFETCH(double, wing);
        QFETCH(QString, warning);
        StartedCockpit c;
        levelAtTheDesiredValues(c);
        c.s.altitude = altitude;
        c.s.thrust = 400;
        c.f.Text4.setText(QString());
        autopilotStep(c.sim);
        QCOMPARE(c.f.Text4.text(), QString());
        QCOMPARE_EXACT(c.s.wingAngle, wing);
        QCOMPARE_EXACT(c.s.thrust, 400 + 0.1 * (0.1 * -altitude));
        QCOMPARE(c.f.dispWarn.caption(), warning);
    }

    void limits_data() {
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("thrustGain");
        QTest::addColumn<double>("angleGain");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("newThrust");
        QTest::addColumn<double>("newWing");
        QTest::addColumn<QStringList>("messages");
        // Level at the desired speed, altitude 2999 gives error 1, so the wing command is
        // angleGain × 1. angleGain lim lands exactly on the limit; a millionth more is clamped and
        // noted.
        const double lim = wingLimit();
        // Level at the desired speed, so each sum is the altitude error's term.
        QTest::newRow("wing exactly at the upper limit")
            << 400.0 << 0.0 << lim << 2999.0 << 400.0 << lim << QStringList{};
        QTest::newRow("wing just above")
            << 400.0 << 0.0 << lim * 1.000001 << 2999.0 << 400.0 << lim << QStringList{kUpper};
        QTest::newRow("wing exactly at the lower limit")
            << 400.0 << 0.0 << lim << 3001.0 << 400.0 << -lim << QStringList{};
        QTest::newRow("wing just below")
            << 400.0 << 0.0 << lim * 1.000001 << 3001.0 << 400.0 << -lim << QStringList{kLower};
        // Altitude 2900 gives error 100 and thrust term 0.1 × 100 = 10. So 790 reaches exactly 800
        // with no note, while 790.5 gives 800.5, clamped with a note.
        QTest::newRow("thrust exactly 800")
            << 790.0 << 1.0 << 0.0 << 2900.0 << 800.0 << 0.0 << QStringList{};
        QTest::newRow("thrust above 800")
            << 790.5 << 1.0 << 0.0 << 2900.0 << 800.0 << 0.0 << QStringList{kThrust};
        // Altitude 3100 gives −10. So 10 reaches exactly 0, while 5 gives −5, clamped to 0 with a
        // note.
        QTest::newRow("thrust exactly 0")
            << 10.0 << 1.0 << 0.0 << 3100.0 << 0.0 << 0.0 << QStringList{};
        QTest::newRow("correction below 0")
            << 5.0 << 1.0 << 0.0 << 3100.0 << 0.0 << 0.0 << QStringList{kThrust};
        // The wing command 0.01 × −100 = −1 is beyond −lim, since lim shows as 45 degrees. Both
        // notes are written, wing first, so dispWarn ends with the thrust note.
        QTest::newRow("wing and thrust: the thrust note is written last")
            << 5.0 << 1.0 << 0.01 << 3100.0 << 0.0 << -lim << QStringList{kLower, kThrust};
    }
    void limits() {
        QFETCH(double, thrust);
        QFETCH(double, thrustGain);
        QFETCH(double, angleGain);
        QFETCH(double, altitude);
        QFETCH(double, newThrust);
        QFETCH(double, newWing);
        QFETCH(QStringList, messages);
        StartedCockpit c;
        levelAtTheDesiredValues(c);
        c.s.thrust = thrust;
        c.s.thrustGain = thrustGain;
        c.s.angleGain = angleGain;
        c.s.altitude = altitude;
        // Records every write to dispWarn in order. The text after each event's first '=' is taken
        // as the caption written, so repeated notes are all seen, not only the last.
        ItemRecorder recorder;
        recorder.listenTo({&c.f.dispWarn});
        autopilotStep(c.sim);
        QCOMPARE_EXACT(c.s.thrust, newThrust);
        QCOMPARE_EXACT(c.s.wingAngle, newWing);
        QStringList written;
        for (const QString& e : recorder.events) written << e.section('=', 1);
        QCOMPARE(written, messages);
        QCOMPARE(c.f.dispWarn.caption(), messages.isEmpty() ? kEarlier : messages.last());
        // The displays show the final values cut to hundredths, and the angle in degrees using
        // 22/7 in single precision as pi.
        QCOMPARE(c.f.dispThrust.caption(), tk::numberText(tk::cutToHundredths(newThrust)));
        QCOMPARE(c.f.dispAngle.caption(),
                 tk::numberText(tk::cutToHundredths(newWing * 180 / double(22.0f / 7.0f))));
    }

    void textThatIsNotANumber_data() {
        QTest::addColumn<QString>("speedText");
        QTest::addColumn<QString>("altitudeText");
        // None of these is a finite number in single precision: "1e39" overflows, "nan" and the
        // infinities are not finite, and the rest are not plain decimals.
        const char* bad[] = {"abc", "nan", "inf", "-inf", "1e39", "12a", " ", "0x10", "1,5", "-", "."};
        for (const char* b : bad) {
            QTest::addRow("speed \"%s\"", b) << QString(b) << QString("3");
            QTest::addRow("altitude \"%s\"", b) << QString("500") << QString(b);
        }
        // Fits single precision in km, not once in metres.
        QTest::newRow("altitude 1e36 km") << QString("500") << QString("1e36");
        // An empty speed is still written as "0" even though the altitude text then stops the
        // step.
        QTest::newRow("empty speed, bad altitude") << QString() << QString("x");
    }
    void textThatIsNotANumber() {
        QFETCH(QString, speedText);
        QFETCH(QString, altitudeText);
        StartedCockpit c;
        c.f.Command7.press();
        c.s.altitude = 2000;
        c.s.speedX = 100;
        c.s.thrust = 123.456;
        c.s.wingAngle = 0.2;
        c.f.dispThrust.setCaption("thrust before");
        c.f.dispAngle.setCaption("angle before");
        c.f.dispWarn.setCaption(kEarlier);
        c.f.Text3.setText(speedText);
        c.f.Text4.setText(altitudeText);
        // While either text is unreadable, three ticks leave both commands and all three captions
        // exactly as they were.
        c.ticks(3);
        QCOMPARE_EXACT(c.s.thrust, 123.456);
        QCOMPARE_EXACT(c.s.wingAngle, 0.2);
        QCOMPARE(c.f.dispThrust.caption(), QString("thrust before"));
        QCOMPARE(c.f.dispAngle.caption(), QString("angle before"));
        QCOMPARE(c.f.dispWarn.caption(), kEarlier);
        QCOMPARE(c.f.Text3.text(), speedText.isEmpty() ? QString("0") : speedText);
        QCOMPARE(c.f.Text4.text(), altitudeText);
        // The flight step keeps flying on the kept commands without producing a non-finite state.
        QVERIFY(std::isfinite(c.s.altitude) && std::isfinite(c.s.speedX));

        // A number again: the laws resume at the next tick.
        c.f.Text3.setText("500");
        c.f.Text4.setText("3");
        // Readable texts again: one tick recomputes both commands and rewrites the thrust display.
        c.ticks(1);
        QVERIFY(c.s.thrust != 123.456);
        QVERIFY(c.s.wingAngle != 0.2);
        QCOMPARE(c.f.dispThrust.caption(), tk::numberText(tk::cutToHundredths(c.s.thrust)));
    }

    void numbersWithBlanksAndSignsAreRead() {
        StartedCockpit c;
        levelAtTheDesiredValues(c);
        c.f.Text3.setText(" 500 ");
        c.f.Text4.setText("+3.0");
        c.s.thrust = 350;
        // Surrounding blanks and a plus sign are read as 500 and 3, so all errors are zero and
        // thrust stays 350. The typed text is kept as typed.
        autopilotStep(c.sim);
        QCOMPARE_EXACT(c.s.thrust, 350.0);
        QCOMPARE_EXACT(c.s.wingAngle, 0.0);
        QCOMPARE(c.f.Text3.text(), QString(" 500 "));
    }

    void desiredValuesArePreciseToSinglePrecision() {
        StartedCockpit c;
        c.f.Text3.setText("123.456789");
        c.f.Text4.setText("2.7182818");
        const auto d = readDesiredValues(c.sim);
        QVERIFY(d);
        // Speed is parsed as float, widened, then divided by 3.6. The altitude in km is widened,
        // multiplied by 1000 and rounded back to float, so it keeps only single precision.
        QCOMPARE_EXACT(d->speed, double(123.456789f) / 3.6);
        QCOMPARE_EXACT(d->altitude, double(float(double(2.7182818f) * 1000)));
    }

    void autopilotButtonToggles() {
        StartedCockpit c;
        c.s.thrust = 222;
        c.s.wingAngle = -0.1;
        QVERIFY(!c.f.Command11.enabled());  // disabled at start

        // Switching on swaps the Shape5/Shape6 indicators and both captions. It keeps the lock
        // button disabled and leaves both commands untouched until the next step.
        c.f.Command7.press();
        QVERIFY(c.s.autoPilotOn);
        QVERIFY(!c.f.Shape5.visible());
        QVERIFY(c.f.Shape6.visible());
        QCOMPARE(c.f.dispAuto.caption(), QString("Auto Pilot: ON"));
        QVERIFY(!c.f.Command11.enabled());
        QCOMPARE(c.f.AutoActivate_m.caption(), QString("Stop"));
        QCOMPARE_EXACT(c.s.thrust, 222.0);
        QCOMPARE_EXACT(c.s.wingAngle, -0.1);

        c.f.Command7.press();
        QVERIFY(!c.s.autoPilotOn);
        QVERIFY(c.f.Shape5.visible());
        QVERIFY(!c.f.Shape6.visible());
        QCOMPARE(c.f.dispAuto.caption(), QString("Auto Pilot: OFF"));
        QVERIFY(!c.f.Command11.enabled());  // no targets shown: nothing to lock on
        QCOMPARE(c.f.AutoActivate_m.caption(), QString("Activate"));
        QCOMPARE_EXACT(c.s.thrust, 222.0);
        QCOMPARE_EXACT(c.s.wingAngle, -0.1);
    }

    // Switching off offers the lock where showing the targets would: targets
    // shown and heading 0. Elsewhere the button stays disabled.
    void switchingOffEnablesTheLockOnlyWhereItCanWork_data() {
        QTest::addColumn<bool>("targetsShown");
        QTest::addColumn<int>("heading");
        QTest::addColumn<bool>("enabled");
        // Only the first row meets both conditions, targets shown by Command9 and heading 0, so
        // only it ends with Command11 enabled.
        QTest::newRow("targets shown, heading 0") << true << 0 << true;
        QTest::newRow("targets hidden, heading 0") << false << 0 << false;
        QTest::newRow("targets shown, heading 1") << true << 1 << false;
        QTest::newRow("targets hidden, heading 1") << false << 1 << false;
    }
    void switchingOffEnablesTheLockOnlyWhereItCanWork() {
        QFETCH(bool, targetsShown);
        QFETCH(int, heading);
        QFETCH(bool, enabled);
        StartedCockpit c;
        if (targetsShown) c.f.Command9.press();
        c.f.Command7.press();  // on: the lock button goes off
        QVERIFY(!c.f.Command11.enabled());
        c.s.heading = heading;
        // The F3 menu item switches off exactly as the button does, including the Command11 check.
        c.f.AutoActivate_m.press();  // F3: off
        QVERIFY(!c.s.autoPilotOn);
        QCOMPARE(c.f.Command11.enabled(), enabled);
    }

    void switchingOffKeepsTheLastCommands() {
        StartedCockpit c;
        c.f.Command7.press();
        c.ticks(20);
        c.f.Command7.press();
        // With the autopilot off, 20 more ticks keep the last commands bit for bit.
        const double thrust = c.s.thrust, wing = c.s.wingAngle;
        QVERIFY(thrust > 0);
        c.ticks(20);
        QCOMPARE_EXACT(c.s.thrust, thrust);
        QCOMPARE_EXACT(c.s.wingAngle, wing);
    }

    void f3Toggles() {
        StartedCockpit c;
        // F3 alone toggles both ways, with the same indicator and caption changes as the button.
        c.f.AutoActivate_m.press();
        QVERIFY(c.s.autoPilotOn);
        QVERIFY(!c.f.Shape5.visible());
        QCOMPARE(c.f.AutoActivate_m.caption(), QString("Stop"));
        c.f.AutoActivate_m.press();
        QVERIFY(!c.s.autoPilotOn);
        QVERIFY(c.f.Shape5.visible());
        QCOMPARE(c.f.AutoActivate_m.caption(), QString("Activate"));
    }

    void f3DoesNothingWhileTheAutopilotButtonIsDisabled_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void f3DoesNothingWhileTheAutopilotButtonIsDisabled() {
        QFETCH(bool, on);
        StartedCockpit c;
        if (on) c.f.Command7.press();
        // With the button disabled, F3 must change neither the state nor any indicator, caption or
        // lock button.
        c.f.Command7.setEnabled(false);  // as the engaged lock leaves it
        const QString caption = c.f.AutoActivate_m.caption();
        const QString status = c.f.dispAuto.caption();
        c.f.AutoActivate_m.press();
        QCOMPARE(c.s.autoPilotOn, on);
        QCOMPARE(c.f.Shape5.visible(), !on);
        QCOMPARE(c.f.Shape6.visible(), on);
        QCOMPARE(c.f.AutoActivate_m.caption(), caption);
        QCOMPARE(c.f.dispAuto.caption(), status);
        QCOMPARE(c.f.Command11.enabled(), false);
    }

    void resetSwitchesTheAutopilotOff() {
        StartedCockpit c;
        c.f.Command7.press();
        c.ticks(10);
        // Reset turns the autopilot off with all its indicators. The five ticks after it stay at
        // zero thrust and wing, since no step runs.
        c.f.Command1.press();
        QVERIFY(!c.s.autoPilotOn);
        QVERIFY(c.f.Shape5.visible());
        QVERIFY(!c.f.Shape6.visible());
        QCOMPARE(c.f.dispAuto.caption(), QString("Auto Pilot: OFF"));
        QCOMPARE(c.f.AutoActivate_m.caption(), QString("Activate"));
        QVERIFY(!c.f.Command11.enabled());  // the targets are hidden
        c.ticks(5);
        QCOMPARE_EXACT(c.s.thrust, 0.0);
        QCOMPARE_EXACT(c.s.wingAngle, 0.0);
    }

    void resetWithTheAutopilotOffPressesNothing() {
        StartedCockpit c;
        // Resetting while off must not toggle the autopilot on.
        c.f.Command1.press();
        QVERIFY(!c.s.autoPilotOn);
        QVERIFY(c.f.Shape5.visible());
        QVERIFY(!c.f.Command11.enabled());  // untouched: only switching off enables it
    }

    void controlParametersShowTheGains() {
        StartedCockpit c;
        c.f.AngleGainTxtBox.setText("typed");
        c.f.ThrustGainTxtBox.setText("typed");
        // Opening the dialog overwrites typed text with the current gains. They are written in
        // their shortest form: 0.01, 0.1, then 0.0125 and 2.
        c.f.contparam.press();
        QVERIFY(c.f.ControlParametersFrame.visible());
        QCOMPARE(c.f.AngleGainTxtBox.text(), QString("0.01"));
        QCOMPARE(c.f.ThrustGainTxtBox.text(), QString("0.1"));
        c.s.angleGain = 0.0125;
        c.s.thrustGain = 2;
        c.f.contparam.press();
        QCOMPARE(c.f.AngleGainTxtBox.text(), QString("0.0125"));
        QCOMPARE(c.f.ThrustGainTxtBox.text(), QString("2"));
    }

    void apply_data() {
        QTest::addColumn<QString>("angleText");
        QTest::addColumn<QString>("thrustText");
        QTest::addColumn<double>("angleGain");
        QTest::addColumn<double>("thrustGain");
        // The angle gain is read first, and a bad one stops both. A good angle with a bad thrust
        // still applies the angle. Neither case shows a message, and "1e400" overflows a double.
        QTest::newRow("both good") << "0.02" << "0.3" << 0.02 << 0.3;
        QTest::newRow("blanks and exponent") << " 2.5e-2 " << "-1" << 0.025 << -1.0;
        QTest::newRow("bad angle gain") << "abc" << "0.3" << 0.01 << 0.1;
        QTest::newRow("empty angle gain") << "" << "0.3" << 0.01 << 0.1;
        QTest::newRow("nan angle gain") << "nan" << "0.3" << 0.01 << 0.1;
        QTest::newRow("good angle, bad thrust") << "0.02" << "x1" << 0.02 << 0.1;
        QTest::newRow("good angle, empty thrust") << "0.02" << "" << 0.02 << 0.1;
        QTest::newRow("good angle, overflowing thrust") << "0.02" << "1e400" << 0.02 << 0.1;
    }
    void apply() {
        QFETCH(QString, angleText);
        QFETCH(QString, thrustText);
        QFETCH(double, angleGain);
        QFETCH(double, thrustGain);
        StartedCockpit c;
        c.f.contparam.press();
        c.f.AngleGainTxtBox.setText(angleText);
        c.f.ThrustGainTxtBox.setText(thrustText);
        c.f.Command18.press();
        QCOMPARE_EXACT(c.s.angleGain, angleGain);
        QCOMPARE_EXACT(c.s.thrustGain, thrustGain);
        QVERIFY(c.f.ControlParametersFrame.visible());
        QVERIFY(c.services.messages.isEmpty());
        QCOMPARE(c.f.AngleGainTxtBox.text(), angleText);
        QCOMPARE(c.f.ThrustGainTxtBox.text(), thrustText);
    }

    void cancelAfterApplyKeepsTheGains() {
        StartedCockpit c;
        c.f.contparam.press();
        c.f.AngleGainTxtBox.setText("0.02");
        c.f.ThrustGainTxtBox.setText("0.3");
        c.f.Command18.press();
        c.f.AngleGainTxtBox.setText("0.5");  // typed, not applied
        // Cancel hides the dialog but keeps what Apply set. Reopening shows 0.02, not the
        // unapplied 0.5.
        c.f.Command19.press();
        QVERIFY(!c.f.ControlParametersFrame.visible());
        QCOMPARE_EXACT(c.s.angleGain, 0.02);
        QCOMPARE_EXACT(c.s.thrustGain, 0.3);
        c.f.contparam.press();
        QCOMPARE(c.f.AngleGainTxtBox.text(), QString("0.02"));
    }

    void newGainsActAtTheNextTick() {
        StartedCockpit c;
        c.f.Command7.press();
        c.f.contparam.press();
        c.f.AngleGainTxtBox.setText("0.0001");
        c.f.ThrustGainTxtBox.setText("0.01");
        c.f.Command18.press();
        c.ticks(1);  // from rest on the runway: the flight step leaves it there
        const double thrustSum = 0.5 * defaultSpeed() + 0.1 * 2460;
        const double wingSum = 2460 + 0.5 * defaultSpeed();
        QCOMPARE_EXACT(c.s.thrust, 0.01 * thrustSum);
        // With gain 0.0001 the wing command is about 0.253, inside the limit, so it is not
        // clamped.
        QCOMPARE_EXACT(c.s.wingAngle, 0.0001 * wingSum);
        QCOMPARE(c.f.dispAngle.caption(),
                 tk::numberText(tk::cutToHundredths(0.0001 * wingSum * 180 / double(22.0f / 7.0f))));
    }

    void resetRestoresTheGains() {
        StartedCockpit c;
        c.f.contparam.press();
        c.f.AngleGainTxtBox.setText("0.5");
        c.f.ThrustGainTxtBox.setText("0.7");
        c.f.Command18.press();
        // Reset restores the default gains 0.01 and 0.1 and rewrites the dialog's text to match.
        c.f.Command1.press();
        QCOMPARE_EXACT(c.s.angleGain, 0.01);
        QCOMPARE_EXACT(c.s.thrustGain, 0.1);
        QCOMPARE(c.f.AngleGainTxtBox.text(), QString("0.01"));
    }
};

// Qt's macro runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestAutopilot)
#include "test_autopilot.moc"
