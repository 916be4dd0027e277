/*
 * Checks single flight steps through the cockpit fixture: each test sets fields of the state c.s,
 * presses buttons on the form c.f, runs c.ticks(n) and then compares the state with the captions,
 * widths, visibility, messages and Timer1 interval that the step leaves. The cases cover the
 * capped thrust and lift terms, brakes on the ground and in the air, landing or crashing around
 * the runway from x 100 to 1100, the 60-step U-turn, and the time and coordinate readouts cut to
 * hundredths. Every test builds its own StartedCockpit, so no state carries over from one test to
 * the next.
 */
#include "model/flight_step.h"
#include "support/cockpit_fixture.h"

#include <QTest>

#include <cmath>

class TestFlightStep : public QObject {
    Q_OBJECT
private slots:
    // The plane starts at x 100 on the runway at altitude 540. One tick moves it 3 * 0.15 = 0.45 m
    // to 100.45. The readouts then show 3 * 3.6 = 10.8 km/h, 100.45 / 1000 cut to "0.1" and 540 /
    // 1000 as "0.54".
    void fullThrustFromRest() {
        StartedCockpit c;
        c.s.thrust = 800;
        c.ticks(1);
        QCOMPARE(c.s.speedX, 3.0);  // 800 * 0.15 = 120, capped at 20, times 0.15
        QCOMPARE(c.s.speedY, 0.0);
        QCOMPARE(c.s.altitude, 540.0);
        QCOMPARE(c.s.planeX, 100.45);
        QCOMPARE(c.f.Label7.caption(), QString("10.8"));
        QCOMPARE(c.f.Label5.caption(), QString("0.1"));
        QCOMPARE(c.f.Label6.caption(), QString("0.54"));
    }

    // At 2000 m and at rest only the weight changes speedY in one tick, and a tolerance absorbs
    // rounding in that sum.
    void weightAloneInTheAir() {
        StartedCockpit c;
        c.s.altitude = 2000;
        c.ticks(1);
        QVERIFY(qAbs(c.s.speedY - -0.441) < 1e-12);
    }

    // On the ground Command14 sets the brakes and shows Shape12 in place of Shape13. Even at full
    // thrust the speed then falls from 50 to 47 in one tick, and a second press releases the
    // brakes.
    void brakesOverrideThrust() {
        StartedCockpit c;
        c.f.Command14.press();
        QVERIFY(!c.f.Shape13.visible());
        QVERIFY(c.f.Shape12.visible());
        c.s.thrust = 800;
        c.s.speedX = 50;
        c.ticks(1);
        QVERIFY(qAbs(c.s.speedX - 47) < 1e-12);
        c.f.Command14.press();
        QVERIFY(c.f.Shape13.visible());
        QVERIFY(!c.f.Shape12.visible());
    }

    // 541 m is one metre above the 540 m runway level, and that is enough for the press to do
    // nothing.
    void brakesCannotBeSwitchedInTheAir() {
        StartedCockpit c;
        c.s.altitude = 541;
        c.f.Command14.press();
        QVERIFY(c.f.Shape13.visible());
        QVERIFY(!c.f.Shape12.visible());
    }

    // Both planes are lifted to 3000 m after the brakes were set on the ground, so equal speeds
    // show that braking needs ground contact.
    void brakesHaveNoEffectInTheAir() {
        StartedCockpit braked, free;
        braked.f.Command14.press();
        for (StartedCockpit* c : {&braked, &free}) {
            c->s.altitude = 3000;
            c->s.speedX = 100;
            c->s.thrust = 50;
            c->ticks(1);
        }
        QCOMPARE(braked.s.speedX, free.s.speedX);
        QVERIFY(braked.s.speedX < 100);  // the air drag acted
    }

    void groundContact_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("crash");
        QTest::newRow("runway start") << 100.0 << false;
        QTest::newRow("runway end") << 1100.0 << false;
        QTest::newRow("just before the runway") << 99.9 << true;
        QTest::newRow("just past the runway") << 1100.01 << true;
        QTest::newRow("middle") << 600.0 << false;
    }
    // Falling from 545 m at -100 m/s takes the plane below 540 within one tick. Over the runway,
    // including both ends at 100 and 1100, the step clamps it to 540 and zeroes speedY. Anywhere
    // else it reports "You Crashed" and sets Timer1's interval to 0.
    void groundContact() {
        QFETCH(double, x);
        QFETCH(bool, crash);
        StartedCockpit c;
        c.s.planeX = x;
        c.s.altitude = 545;
        c.s.speedY = -100;  // a hard touchdown: any vertical speed lands on the runway
        c.ticks(1);
        QCOMPARE(c.services.messages, crash ? QStringList{"You Crashed"} : QStringList{});
        QCOMPARE(c.f.Timer1.interval(), crash ? 0 : 1);
        if (crash) {
            QVERIFY(c.s.altitude < 540);
        } else {
            QCOMPARE(c.s.altitude, 540.0);
            QCOMPARE(c.s.speedY, 0.0);
        }
    }

    // 1099 + 20 * 0.15 = 1102 is past the runway end at 1100, and 1102 / 1000 cut to hundredths
    // reads "1.1".
    void rollingOffTheRunwayCrashes() {
        StartedCockpit c;
        c.s.planeX = 1099;
        c.s.speedX = 20;
        c.ticks(1);
        QCOMPARE(c.services.messages, QStringList{"You Crashed"});
        QCOMPARE(c.f.Timer1.interval(), 0);
        // The rest of the tick still ran: the readouts show the crash position.
        QCOMPARE(c.f.Label5.caption(), QString("1.1"));
    }

    void uTurnFactors_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("heading");
        QTest::newRow("step 1") << 1 << 0.9372 << 0;
        QTest::newRow("step 24") << 24 << 0.0019 << 0;
        QTest::newRow("step 25") << 25 << 0.0 << 1;
        QTest::newRow("step 50") << 50 << 1.0013 << 1;
        QTest::newRow("step 60") << 60 << 1.5890 << 1;
    }
    // Both speeds scale by the same factor, which is 0 at step 25, where the heading flips, and
    // above 1 at step 60, where reversing ends. The image widths follow the ratio f: the plane is
    // f * 1300 and the rocket f * 500, each rounded to float. Only the images for the current
    // heading are visible.
    void uTurnFactors() {
        QFETCH(int, steps);
        QFETCH(double, factor);
        QFETCH(int, heading);
        StartedCockpit c;
        c.s.altitude = 3000;
        c.s.speedX = 100;
        c.s.speedY = 2;
        c.f.reverse_m.press();
        c.ticks(steps);
        QCOMPARE(c.s.heading, heading);
        QVERIFY2(qAbs(c.s.speedX - 100 * factor) < 0.01, qPrintable(QString::number(c.s.speedX)));
        QVERIFY(qAbs(c.s.speedY - 2 * factor) < 0.001);
        const double f = c.s.speedX / 100;
        QCOMPARE(c.f.plane[heading].width(), double(float(f * 1300)));
        QCOMPARE(c.f.Rocket[heading].width(), double(float(f * (1300 / 2.6))));
        QCOMPARE(c.f.plane[heading].visible(), true);
        QCOMPARE(c.f.plane[1 - heading].visible(), false);
        QCOMPARE(c.f.Rocket[heading].visible(), true);
        QCOMPARE(c.f.Rocket[1 - heading].visible(), false);
        QCOMPARE(c.s.reversing, steps < 60);
    }

    // The ratio ends near 1.589, which gives widths of about 1.589 * 1300 ≈ 2066 and 1.589 * 500 ≈
    // 795.
    void uTurnEndsWider() {
        StartedCockpit c;
        c.s.altitude = 3000;
        c.s.speedX = 100;
        c.f.Command13.press();
        c.ticks(60);
        QVERIFY(qAbs(c.f.plane[1].width() - 2066) < 1);
        QVERIFY(qAbs(c.f.Rocket[1].width() - 795) < 1);
        const double x = c.s.planeX;
        c.ticks(1);
        QVERIFY(c.s.planeX < x);  // heading 1 flies towards smaller x
    }

    void uTurnStandingStill() {
        StartedCockpit c;
        c.f.Command13.press();
        c.ticks(60);
        QCOMPARE(c.s.heading, 1);
        QCOMPARE(c.s.planeX, 100.0);
        QCOMPARE(c.s.speedX, 0.0);
    }

    // The heading flips at step 25, so after 30 ticks it is already 1. The second press starts a
    // new U-turn and stores the speed at its first step in reverseSpeedX.
    void reverseRestartsAUTurn() {
        StartedCockpit c;
        c.s.altitude = 3000;
        c.s.speedX = 100;
        c.f.Command13.press();
        c.ticks(30);
        QCOMPARE(c.s.heading, 1);
        const double speedAtRestart = c.s.speedX;
        c.f.Command13.press();
        c.ticks(1);
        QCOMPARE(c.s.reverseSpeedX, speedAtRestart);
        c.ticks(24);
        QCOMPARE(c.s.heading, 0);  // the restarted manoeuvre swaps once more
    }

    // Minutes since the reset, also when the clock has passed midnight since:
    // the clock then reads less than at the reset, a day's seconds less.
    void timeReadout_data() {
        QTest::addColumn<double>("resetAt");  // seconds since midnight
        QTest::addColumn<double>("readAt");
        QTest::addColumn<QString>("text");
        QTest::newRow("90 s") << 36000.0 << 36090.0 << "1.5";
        QTest::newRow("at the reset") << 36000.0 << 36000.0 << "0";
        QTest::newRow("90 s across midnight") << 86370.0 << 60.0 << "1.5";
        QTest::newRow("2 s across midnight") << 86399.0 << 1.0 << "0.03";
        QTest::newRow("two hours across midnight") << 82800.0 << 3600.0 << "120";
        QTest::newRow("reset at midnight") << 0.0 << 86399.0 << "1439.98";
    }
    // For the "90 s across midnight" row, 60 + 86400 - 86370 = 90 s, divided by 60, gives "1.5".
    // For the "reset at midnight" row, 86399 / 60 = 1439.983, which is cut to "1439.98".
    void timeReadout() {
        QFETCH(double, resetAt);
        QFETCH(double, readAt);
        QFETCH(QString, text);
        StartedCockpit c;
        c.services.now = resetAt;
        c.f.Command1.press();
        c.services.now = readAt;
        c.ticks(1);
        QCOMPARE(c.f.dispTime.caption(), text);
    }

    // Ctrl+R turns only while Reverse is enabled: the engaged lock disables
    // it, and a U-turn would turn away from the target the lock chases.
    void reverseMenuEntryRespectsTheButton_data() {
        QTest::addColumn<bool>("lockEngaged");
        QTest::newRow("lock released") << false;
        QTest::newRow("lock engaged") << true;
    }
    // Engaging the lock with Command11 must disable Command13. The reverse_m entry then turns the
    // plane only when Command13 is enabled, which shows in the heading after 60 ticks.
    void reverseMenuEntryRespectsTheButton() {
        QFETCH(bool, lockEngaged);
        StartedCockpit c;
        c.f.Command9.press();
        if (lockEngaged) c.f.Command11.press();
        QCOMPARE(c.f.Command13.enabled(), !lockEngaged);
        c.f.reverse_m.press();
        QCOMPARE(c.s.reversing, !lockEngaged);
        c.ticks(60);
        QCOMPARE(c.s.heading, lockEngaged ? 0 : 1);
    }

    // The reset's own press of Reverse still turns a plane facing heading 1,
    // whatever the button's state.
    void resetTurnsBackWithReverseDisabled() {
        StartedCockpit c;
        c.s.heading = 1;
        c.f.Command13.setEnabled(false);
        c.f.Command1.press();
        QVERIFY(c.s.reversing);
        QCOMPARE(c.s.reverseStep, 0);
    }

    void coordinateReadouts_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<QString>("xText");
        QTest::addColumn<QString>("yText");
        QTest::newRow("cut, not rounded") << 1234.5 << 2999.99 << "1.23" << "2.99";
        QTest::newRow("on the runway") << 500.0 << 540.0 << "0.5" << "0.54";
    }
    // The tiny sample time keeps the position fixed. 1.2345 and 2.99999 are then cut to "1.23" and
    // "2.99", not rounded up.
    void coordinateReadouts() {
        QFETCH(double, x);
        QFETCH(double, altitude);
        QFETCH(QString, xText);
        QFETCH(QString, yText);
        StartedCockpit c;
        c.s.sampleTime = 1e-9;  // the plane barely moves in the tick
        c.s.planeX = x;
        c.s.altitude = altitude;
        c.ticks(1);
        QCOMPARE(c.f.Label5.caption(), xText);
        QCOMPARE(c.f.Label6.caption(), yText);
    }

    // At wing angle 0 the plane stays on the runway even at 100 m/s. At a quarter of piValue the
    // vertical speed reaches the same 3.0 that the thrust cap gives from rest.
    void takeOffNeedsWingAngle() {
        StartedCockpit c;
        c.s.planeX = 200;
        c.s.speedX = 100;
        c.ticks(1);
        QCOMPARE(c.s.altitude, 540.0);  // no lift at wing angle 0
        c.s.wingAngle = double(c.s.piValue) / 4;
        c.ticks(1);
        QCOMPARE(c.s.speedY, 3.0);  // the capped acceleration term lifts it off
        QVERIFY(c.s.altitude > 540);
    }
};

QTEST_APPLESS_MAIN(TestFlightStep)
#include "test_flight_step.moc"
