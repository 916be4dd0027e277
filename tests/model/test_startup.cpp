/*
 * Checks start-up and reset against a FakeServices object. It covers the calibration that scales
 * the 0.15 s step by how long a timed loop took, the values and captions a fresh cockpit shows,
 * what a reset keeps, restarts or ends, and the Change Sample Time prompt. Each test builds its
 * own StartedCockpit or Sim, so no state carries from one to the next. Calibration is driven
 * through the services' now and clockStep. The prompt is driven by the answers queued in
 * inputAnswers, and the prompts and messages shown are kept for comparison.
 */
#include "model/startup.h"
#include "support/cockpit_fixture.h"

#include <QTest>

#include <chrono>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // The step is loopSeconds / 0.109 * 0.15, so 0.0545 s gives 0.075 and 0.218 s gives 0.3. A
    // loop time of zero or below keeps 0.15.
    void calibrationScalesTheStep_data() {
        QTest::addColumn<double>("loopSeconds");
        QTest::addColumn<double>("step");
        QTest::newRow("reference machine") << 0.109 << 0.15;
        QTest::newRow("twice as fast") << 0.0545 << 0.075;
        QTest::newRow("twice as slow") << 0.218 << 0.3;
        QTest::newRow("clock did not advance") << 0.0 << 0.15;
        QTest::newRow("midnight passed") << -86399.9 << 0.15;
        // A slow machine's step keeps to the 1 s that Change Sample Time allows.
        QTest::newRow("just under the cap") << 0.72 << 0.72 / 0.109 * 0.15;
        // 0.72 s scales to about 0.991 s and stands; 0.73 s would scale to about 1.005 s, so it is
        // held at 1.
        QTest::newRow("0.73 s: capped at 1 s") << 0.73 << 1.0;
        QTest::newRow("0.8 s: capped at 1 s") << 0.8 << 1.0;
        QTest::newRow("5 s: capped at 1 s") << 5.0 << 1.0;
    }
    void calibrationScalesTheStep() {
        QFETCH(double, loopSeconds);
        QFETCH(double, step);
        FakeServices services;
        // 0.05 s short of the 86400 seconds in a day, so the "midnight passed" row measures a
        // negative loop time. The start time is kept in single precision, hence the float
        // comparison.
        services.now = 86399.95;
        services.clockStep = loopSeconds;
        Sim sim(services);
        sampletime(sim);
        QVERIFY(qAbs(sim.s.sampleTime - step) < 1e-9);
        QCOMPARE(sim.s.startTime, float(86399.95));
    }

    void calibrationLoopReallyRuns() {
        // A real monotonic clock: a loop the optimiser dropped would measure ~0.
        struct RealClock : FakeServices {
            // Seconds from the steady clock, so the calibration loop is timed in real time instead
            // of by the services' readings.
            double clock() override {
                using namespace std::chrono;
                return duration<double>(steady_clock::now().time_since_epoch()).count();
            }
        } services;
        Sim sim(services);
        sampletime(sim);
        // Undoes the scaling to get back the measured loop time. A step capped at 1 s gives back
        // about 0.727 s, which still passes.
        const double loopSeconds = sim.s.sampleTime / 0.15 * 0.109;
        QVERIFY2(loopSeconds > 50e-6, qPrintable(QString::number(loopSeconds)));
    }

    void valuesAfterStartUp() {
        StartedCockpit c;
        QCOMPARE(c.s.planeX, 100.0);
        QCOMPARE(c.s.altitude, 540.0);
        QCOMPARE(c.s.groundLevel, 540.0f);
        QCOMPARE(c.s.speedX, 0.0);
        QCOMPARE(c.s.speedY, 0.0);
        QCOMPARE(c.s.heading, 0);
        QCOMPARE(c.s.wingAngle, 0.0);
        QCOMPARE(c.s.thrust, 0.0);
        QCOMPARE(c.s.piValue, 22.0f / 7.0f);
        // 22/7 is held in single precision; this is its float value widened to double, not the
        // double nearest 22/7.
        QCOMPARE(double(c.s.piValue), 3.1428570747375488);
        QCOMPARE(c.s.sampleTime, 0.15);
        QCOMPARE(c.s.angleGain, 0.01);
        QCOMPARE(c.s.thrustGain, 0.1);
        QCOMPARE(c.s.lastTarget, 2);
        QCOMPARE(c.s.levelFactor, 1.0);
        QCOMPARE(c.s.cloudX, 1000.0);
        // 1800 * 0.5 + 400 = 1300, passed through float as start-up stores it.
        QCOMPARE(c.s.cloudAltitude, double(float(1800 * 0.5 + 400)));
        for (int i = 0; i <= 6; ++i) QCOMPARE(c.s.treeX[i], 300.0 * i);
        QCOMPARE(c.f.dispThrust.caption(), QString("0"));
        QCOMPARE(c.f.dispAngle.caption(), QString("0"));
        QCOMPARE(c.f.Text3.text(), QString("500"));
        QCOMPARE(c.f.Text4.text(), QString("3"));
        QCOMPARE(c.f.AngleGainTxtBox.text(), QString("0.01"));
        QCOMPARE(c.f.ThrustGainTxtBox.text(), QString("0.1"));
        QCOMPARE(c.f.Label8.caption(), QString("0"));
        QCOMPARE(c.f.Label9.caption(), QString("0"));
        QCOMPARE(c.f.dispEngine.caption(), QString("Engine: ON"));
        QCOMPARE(c.f.dispAuto.caption(), QString("Auto Pilot: OFF"));
        QVERIFY(c.f.Level1.checked());
        QVERIFY(!c.f.level2.checked() && !c.f.level3.checked());
        QVERIFY(c.f.cloud1.visible());
        QCOMPARE(c.f.Timer1.interval(), 1);
        QCOMPARE(c.f.DesAltline.x2(), 15360.0);
        QCOMPARE(c.f.Frame1.top(), double(float(11520 - 1.75 * 1455)));
    }

    void resetLeavesTheSampleTimeAndBrakes() {
        StartedCockpit c;
        c.services.inputAnswers = {"0.05"};
        c.f.sampletime_m.press();
        c.f.Command14.press();  // brakes on
        c.f.Command1.press();
        // The accepted answer is stored in single precision, so the reset leaves float 0.05 in
        // place, not the double 0.05.
        QCOMPARE(c.s.sampleTime, double(0.05f));
        QVERIFY(!c.f.Shape13.visible());
        QVERIFY(c.f.Shape12.visible());
    }

    void resetMenuEntryBecomesReset() {
        StartedCockpit c;
        c.s.planeX = 700;
        // The menu entry resets the plane to x 100 and takes the caption Reset.
        c.f.Engine_ON_M.press();
        QCOMPARE(c.s.planeX, 100.0);
        QCOMPARE(c.f.Engine_ON_M.caption(), QString("Reset"));
    }

    void resetAfterACrashRestartsTheTicks() {
        StartedCockpit c;
        // A tick from x 1100 at speed 10 ends with Timer1's interval at 0, which stops the ticks.
        // Command1 sets the interval back to 1 along with the start position.
        c.s.planeX = 1100;
        c.s.speedX = 10;
        c.ticks(1);
        QCOMPARE(c.f.Timer1.interval(), 0);
        c.f.Command1.press();
        QCOMPARE(c.f.Timer1.interval(), 1);
        QCOMPARE(c.s.planeX, 100.0);
        QCOMPARE(c.s.altitude, 540.0);
    }

    void resetFacingBackTurnsAroundOnTheSpot() {
        StartedCockpit c;
        // After 30 ticks of a U-turn the plane faces heading 1. The reset then starts a U-turn of
        // its own from step 0, on the spot: the heading flips on its 25th tick. After 60 steps in
        // all the turn ends, with reverseStep left at 60 and the plane still at x 100.
        c.f.Command13.press();
        c.ticks(30);
        QCOMPARE(c.s.heading, 1);
        c.f.Command1.press();
        QVERIFY(c.s.reversing);
        QCOMPARE(c.s.reverseStep, 0);
        c.ticks(24);
        QCOMPARE(c.s.heading, 1);
        c.ticks(1);
        QCOMPARE(c.s.heading, 0);
        QVERIFY(c.f.plane[0].visible());
        QVERIFY(!c.f.plane[1].visible());
        c.ticks(35);
        QVERIFY(!c.s.reversing);
        QCOMPARE(c.s.reverseStep, 60);
        QCOMPARE(c.s.planeX, 100.0);
    }

    void resetDuringAUTurnEndsIt() {
        StartedCockpit c;
        c.f.Command13.press();
        // Ten steps is before the flip at step 25, so the reset ends the turn and the heading
        // stays 0.
        c.ticks(10);  // still heading 0
        c.f.Command1.press();
        QVERIFY(!c.s.reversing);
        QCOMPARE(c.s.heading, 0);
    }

    // A reset that cuts a U-turn short leaves the images of the current
    // heading as wide as a completed U-turn leaves them, never the sliver the
    // U-turn had reached; a reset outside a U-turn leaves the widths alone.
    void resetDuringAUTurnLeavesVisibleImages_data() {
        QTest::addColumn<int>("steps");  // U-turn steps before the reset; -1: no U-turn
        QTest::addColumn<int>("heading");  // at the reset
        // Step 24 is the last tick before the heading flips, with the images at their narrowest;
        // step 25 is the first tick after.
        QTest::newRow("no U-turn") << -1 << 0;
        QTest::newRow("pressed, no step yet") << 0 << 0;
        QTest::newRow("step 10") << 10 << 0;
        QTest::newRow("step 24, narrowest") << 24 << 0;
        QTest::newRow("step 25, just turned") << 25 << 1;
        QTest::newRow("step 59") << 59 << 1;
    }
    void resetDuringAUTurnLeavesVisibleImages() {
        QFETCH(int, steps);
        QFETCH(int, heading);
        // A whole 60-step U-turn, for the widths it leaves on the heading-1 images: about 2066 for
        // the plane and 795 for the rocket.
        StartedCockpit completed;  // the widths a whole U-turn leaves
        completed.f.Command13.press();
        completed.ticks(60);
        const double planeWidth = completed.f.plane[1].width();
        const double rocketWidth = completed.f.Rocket[1].width();
        QVERIFY(qAbs(planeWidth - 2066) < 1 && qAbs(rocketWidth - 795) < 1);

        StartedCockpit c;
        // Widths straight from the layout, which a reset outside a U-turn must keep.
        const double layoutPlane = c.f.plane[0].width(), layoutRocket = c.f.Rocket[0].width();
        const bool cutShort = steps >= 0;
        if (cutShort) c.f.Command13.press();
        // qMax turns the -1 of the no-U-turn row into zero ticks.
        c.ticks(qMax(steps, 0));
        QCOMPARE(c.s.heading, heading);
        c.f.Command1.press();
        QCOMPARE(c.f.plane[heading].width(), cutShort ? planeWidth : layoutPlane);
        QCOMPARE(c.f.Rocket[heading].width(), cutShort ? rocketWidth : layoutRocket);
        QVERIFY(c.f.plane[heading].visible());
        // Facing heading 1, the reset turns the plane back with a U-turn of
        // its own; either way it ends facing heading 0, as wide as before.
        c.ticks(60);
        QCOMPARE(c.s.heading, 0);
        QVERIFY(!c.s.reversing);
        QVERIFY(c.f.plane[0].visible());
        QCOMPARE(c.f.plane[0].width(), cutShort ? planeWidth : layoutPlane);
    }

    void changeSampleTime_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("message");
        QTest::addColumn<double>("step");
        // Zero, below zero, above 1, not a number, and 1e-50 (0 in single precision) are all
        // refused with the message and leave 0.15. 1 itself is accepted, and an empty answer
        // changes nothing without a word.
        QTest::newRow("zero") << "0" << true << 0.15;
        QTest::newRow("negative") << "-1" << true << 0.15;
        QTest::newRow("too large") << "1.5" << true << 0.15;
        QTest::newRow("not a number") << "abc" << true << 0.15;
        QTest::newRow("underflows to zero") << "1e-50" << true << 0.15;
        QTest::newRow("one") << "1" << false << 1.0;
        QTest::newRow("small") << "0.05" << false << double(0.05f);
        QTest::newRow("empty or cancel") << "" << false << 0.15;
    }
    void changeSampleTime() {
        QFETCH(QString, answer);
        QFETCH(bool, message);
        QFETCH(double, step);
        StartedCockpit c;
        c.services.inputAnswers = {answer};
        c.f.sampletime_m.press();
        // The prompt is shown exactly once and shows the step in force, 0.15 straight after
        // start-up.
        QCOMPARE(c.services.prompts,
                 QStringList{"Current Sample time is: 0.15. Enter the new value"});
        QCOMPARE(c.services.messages.size(), message ? 1 : 0);
        if (message) QCOMPARE(c.services.messages[0], QString("Your entered value is not reasonable"));
        QCOMPARE(c.s.sampleTime, step);
    }
};

QTEST_APPLESS_MAIN(TestStartup)
#include "test_startup.moc"
