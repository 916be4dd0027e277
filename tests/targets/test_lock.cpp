/*
 * Checks the target lock: the unclamped thrust and wing terms lockLaw computes for an aim point
 * placed relative to the plane, how lockPass clamps them, writes the warning and truncates the
 * readouts, how chosenTarget reads TargetIndex text, and how Command11, lock_m and the lamps
 * engage and release the lock. Every slot builds a fresh StartedCockpit. Some call lockLaw or
 * lockPass directly on hand-placed state; others press Command9 and then Command11 and run ticks,
 * so the pass runs inside the simulation. With the default gains, thrust is 50·sign·ln(|dx|+0.01)
 * and wing is 0.1·dy.
 */
#include "support/cockpit_fixture.h"
#include "support/numbers.h"
#include "targets/lock.h"

#include <QTest>

#include <cmath>

namespace {

// Puts the aim point of target k at dx ahead and dy above the plane.
void placeAimPoint(FlightState& s, int k, double dx, double dy) {
    // The plane is fixed at x 100 and altitude 540 so the offsets come out exactly. For example,
    // dx 0 and dy 0 put the target at (350, 140), and the law gets back dx as targetX−250−planeX
    // and dy as targetY+400−altitude.
    s.planeX = 100;
    s.altitude = 540;
    s.targetX[k] = s.planeX + 250 + dx;
    s.targetY[k] = s.altitude - 400 + dy;
}

// The wing-angle limit is a quarter of pi, with pi taken as the float 22/7 and widened to double.
// QCOMPARE checks it exactly against the clamp, and the angle readout shows it as 45.
const double kMaxAngle = double(22.0f / 7.0f) / 4;

}  // namespace

class TestLock : public QObject {
    Q_OBJECT
private slots:
    // The rows are worked through the unclamped law. For dx −5, the sign is −1 and 50·ln(5.01) is
    // 80.57, giving −80.57. For dx 1000, 50·ln(1000.01) is 345.388. For dy 100, the wing is
    // 0.1·100 = 10, far past the limit, because lockLaw itself does not clamp.
    void lawTerms_data() {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("sign");
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("wing");
        QTest::newRow("at the aim point") << 0.0 << 0.0 << 1.0 << 50 * std::log(0.01) << 0.0;
        QTest::newRow("5 m past it") << -5.0 << 0.0 << -1.0 << -80.571795754838670 << 0.0;
        QTest::newRow("1000 m behind") << 1000.0 << 0.0 << 1.0 << 345.38826394660686 << 0.0;
        QTest::newRow("half a metre behind") << 0.5 << 0.0 << 1.0 << 50 * std::log(0.51) << 0.0;
        QTest::newRow("half a metre past") << -0.5 << 0.0 << -1.0 << -50 * std::log(0.51) << 0.0;
        QTest::newRow("5 m below") << 1000.0 << 5.0 << 1.0 << 345.38826394660686 << 0.5;
        QTest::newRow("100 m below") << 1000.0 << 100.0 << 1.0 << 345.38826394660686 << 10.0;
        QTest::newRow("100 m above") << 1000.0 << -100.0 << 1.0 << 345.38826394660686 << -10.0;
    }
    void lawTerms() {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, sign);
        QFETCH(double, thrust);
        QFETCH(double, wing);
        // All three targets must obey the same law, each in a fresh cockpit.
        for (int k = 0; k < 3; ++k) {
            StartedCockpit c;
            placeAimPoint(c.s, k, dx, dy);
            const LockLaw law = lockLaw(c.s, k);
            QVERIFY(near(law.dx, dx));
            QVERIFY(near(law.dy, dy));
            QCOMPARE(law.sign, sign);
            // If the check fails, the message prints the thrust to 17 digits so the miss can be
            // read off.
            QVERIFY2(near(law.thrust, thrust, 1e-9), qPrintable(QString::number(law.thrust, 'g', 17)));
            QVERIFY2(near(law.wingAngle, wing, 1e-12), qPrintable(QString::number(law.wingAngle, 'g', 17)));
        }
    }

    // Doubling thrustGain to 0.2 doubles the thrust. With angleGain 0.001 and dy 5, the wing is
    // 10·0.001·5 = 0.05. So the law scales thrust by 500·gain and wing by 10·gain.
    void lawUsesTheGains() {
        StartedCockpit c;
        placeAimPoint(c.s, 1, 1000, 5);
        c.s.thrustGain = 0.2;
        c.s.angleGain = 0.001;
        const LockLaw law = lockLaw(c.s, 1);
        QVERIFY(near(law.thrust, 2 * 345.38826394660686));
        QVERIFY(near(law.wingAngle, 0.05));
    }

    // The pass clamps thrust to [0, 800] and the wing to ±kMaxAngle, and it writes a warning only
    // when a clamp bites. The readouts cut to two decimals rather than rounding: 345.388 shows as
    // 345.38, and a wing of 0.5 rad shows as 28.63, since 0.5·180/(22/7) is 28.636.
    void passSetsLimitsMessagesAndReadouts_data() {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("thrustGain");
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("wing");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("thrustText");
        QTest::addColumn<QString>("angleText");
        const QString none = "(none)";
        QTest::newRow("dx 0") << 0.0 << 0.0 << 0.1 << 0.0 << 0.0 << "Thrust limit was reached!" << "0" << "0";
        QTest::newRow("dx -5") << -5.0 << 0.0 << 0.1 << 0.0 << 0.0 << "Thrust limit was reached!" << "0" << "0";
        QTest::newRow("dx 1000") << 1000.0 << 0.0 << 0.1 << 345.38826394660686 << 0.0 << none << "345.38" << "0";
        // On the far side, within 0.99 m, ln(|dx|+0.01) is negative and the sign −1 turns it
        // positive. So −50·ln(0.51) = 33.67 passes the clamp untouched.
        QTest::newRow("far side within 0.99 m") << -0.5 << 0.0 << 0.1 << -50 * std::log(0.51) << 0.0 << none
                                                << "33.66" << "0";
        QTest::newRow("dy 5") << 1000.0 << 5.0 << 0.1 << 345.38826394660686 << 0.5 << none << "345.38" << "28.63";
        QTest::newRow("dy 100") << 1000.0 << 100.0 << 0.1 << 345.38826394660686 << kMaxAngle
                                << "Angle limit was reached!" << "345.38" << "45";
        QTest::newRow("dy -100") << 1000.0 << -100.0 << 0.1 << 345.38826394660686 << -kMaxAngle
                                 << "angle limit was reached!" << "345.38" << "-45";
        // Both clamps bite here, yet the warning is the thrust one, so the pass writes it after
        // the angle warning.
        QTest::newRow("thrust message comes last") << 0.0 << 100.0 << 0.1 << 0.0 << kMaxAngle
                                                   << "Thrust limit was reached!" << "0" << "45";
        // Gain 1 gives 500·ln(1000.01) ≈ 3454, which the pass caps at 800.
        QTest::newRow("thrust above 800") << 1000.0 << 0.0 << 1.0 << 800.0 << 0.0 << "Thrust limit was reached!"
                                          << "800" << "0";
    }
    void passSetsLimitsMessagesAndReadouts() {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, thrustGain);
        QFETCH(double, thrust);
        QFETCH(double, wing);
        QFETCH(QString, warning);
        QFETCH(QString, thrustText);
        QFETCH(QString, angleText);
        StartedCockpit c;
        c.f.Command11.press();  // engaged
        // The caption is preset so that a row hitting no limit can be seen to leave it alone.
        c.f.dispWarn.setCaption("(none)");
        c.s.thrustGain = thrustGain;
        placeAimPoint(c.s, 0, dx, dy);
        lockPass(c.sim);
        QVERIFY(near(c.s.targetDX[0], dx));
        QVERIFY(near(c.s.targetDY[0], dy));
        QVERIFY2(near(c.s.thrust, thrust), qPrintable(QString::number(c.s.thrust, 'g', 17)));
        QVERIFY2(near(c.s.wingAngle, wing, 1e-12), qPrintable(QString::number(c.s.wingAngle, 'g', 17)));
        QCOMPARE(c.f.dispWarn.caption(), warning);
        QCOMPARE(c.f.dispThrust.caption(), thrustText);
        QCOMPARE(c.f.dispAngle.caption(), angleText);
    }

    // The typed number minus one, rounded half to even, must land in 0..2. "2.5" gives 1.5, which
    // rounds to 2. "1.5" gives 0.5, which rounds to 0. "0.5" gives −0.5, which rounds to 0. "3.6"
    // gives 2.6, which rounds to 3 and is rejected. "0.4" gives −0.6, which rounds to −1 and is
    // rejected.
    void chosenTarget_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");  // -1: no target
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("2") << "2" << 1;
        QTest::newRow("3") << "3" << 2;
        QTest::newRow("2.5 to the even 2") << "2.5" << 2;
        QTest::newRow("1.5 to the even 0") << "1.5" << 0;
        QTest::newRow("3.5 to the even 2") << "3.5" << 2;
        QTest::newRow("0.5 to the even 0") << "0.5" << 0;
        QTest::newRow("1.4") << "1.4" << 0;
        QTest::newRow("1.6") << "1.6" << 1;
        QTest::newRow("blanks around") << " 2 " << 1;
        QTest::newRow("exponent") << "2e0" << 1;
        QTest::newRow("3.6 beyond the last") << "3.6" << -1;
        QTest::newRow("0.4 before the first") << "0.4" << -1;
        QTest::newRow("0") << "0" << -1;
        QTest::newRow("4") << "4" << -1;
        QTest::newRow("-1") << "-1" << -1;
        QTest::newRow("1e30") << "1e30" << -1;
        QTest::newRow("-1e30") << "-1e30" << -1;
        QTest::newRow("3e9") << "3e9" << -1;
        QTest::newRow("1e300 overflows single") << "1e300" << -1;
        QTest::newRow("abc") << "abc" << -1;
        QTest::newRow("nan") << "nan" << -1;
        QTest::newRow("inf") << "inf" << -1;
        QTest::newRow("hex") << "0x2" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("trailing text") << "2x" << -1;
    }
    void chosenTarget() {
        QFETCH(QString, text);
        QFETCH(int, index);
        // The global qualifier reaches the free function, which this slot's own name hides.
        const std::optional<int> k = ::chosenTarget(text);
        QCOMPARE(k.has_value(), index >= 0);
        if (k) QCOMPARE(*k, index);
    }

    // The same rows now drive a whole lock pass, not just the parse.
    void passChasesTheChosenTargetOnly_data() { chosenTarget_data(); }
    void passChasesTheChosenTargetOnly() {
        QFETCH(QString, text);
        QFETCH(int, index);
        StartedCockpit c;
        c.f.Command11.press();
        c.f.TargetIndex.setText(text);
        // Each target gets its own offsets, 100·(k+1) ahead and 2·(k+1) above, so the result shows
        // which one was chased.
        for (int k = 0; k < 3; ++k) placeAimPoint(c.s, k, 100.0 * (k + 1), 2.0 * (k + 1));
        // These sentinel offsets may change only for the chased target.
        for (int k = 0; k < 3; ++k) c.s.targetDX[k] = c.s.targetDY[k] = -12345;
        c.s.thrust = 77;
        c.s.wingAngle = 0.125;
        c.f.dispThrust.setCaption("thrust before");
        c.f.dispAngle.setCaption("angle before");
        c.f.dispWarn.setCaption("warning before");
        lockPass(c.sim);
        // The pass reads the box but never rewrites what was typed.
        QCOMPARE(c.f.TargetIndex.text(), text);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(c.s.targetDX[k], k == index ? 100.0 * (k + 1) : -12345.0);
            QCOMPARE(c.s.targetDY[k], k == index ? 2.0 * (k + 1) : -12345.0);
        }
        // With no usable index, the pass changes nothing, not even the readouts.
        if (index < 0) {
            QCOMPARE(c.s.thrust, 77.0);
            QCOMPARE(c.s.wingAngle, 0.125);
            QCOMPARE(c.f.dispThrust.caption(), QString("thrust before"));
            QCOMPARE(c.f.dispAngle.caption(), QString("angle before"));
            QCOMPARE(c.f.dispWarn.caption(), QString("warning before"));
        } else {
            QVERIFY(near(c.s.thrust, 50 * std::log(100.0 * (index + 1) + 0.01)));
            // The wing 0.1·2·(k+1) stays at or below 0.6, under kMaxAngle, and the thrust stays
            // under 800. So no limit bites and the warning is left as it was.
            QVERIFY(near(c.s.wingAngle, 0.2 * (index + 1), 1e-12));
            QCOMPARE(c.f.dispWarn.caption(), QString("warning before"));
        }
    }

    // Command11 is never pressed, so the pass leaves the preset thrust and wing, and the offsets
    // keep their start value of 0.
    void releasedLockChasesNothing() {
        StartedCockpit c;
        placeAimPoint(c.s, 0, 1000, 5);
        c.s.thrust = 12;
        lockPass(c.sim);
        QCOMPARE(c.s.thrust, 12.0);
        QCOMPARE(c.s.wingAngle, 0.0);
        QCOMPARE(c.s.targetDX[0], 0.0);
    }

    // Shape10 is the grey lamp and is hidden while the lock is engaged. The start caption
    // "AutoLock Target #" does not come back on release; "Lock" takes its place. Command7 and
    // Command13 are disabled exactly while the lock is engaged.
    void engageAndRelease() {
        StartedCockpit c;
        QVERIFY(c.f.Shape10.visible());
        QVERIFY(c.f.Shape11.visible());  // under the grey one
        QCOMPARE(c.f.Command11.caption(), QString("AutoLock Target #"));
        c.f.Command11.press();
        QVERIFY(!c.f.Shape10.visible());
        QVERIFY(c.f.Shape11.visible());
        QCOMPARE(c.f.Command11.caption(), QString("UnLock"));
        QCOMPARE(c.f.lock_m.caption(), QString("UnLock"));
        QVERIFY(!c.f.Command7.enabled());
        QVERIFY(!c.f.Command13.enabled());
        c.f.Command11.press();
        QVERIFY(c.f.Shape10.visible());
        QVERIFY(!c.f.Shape11.visible());
        QCOMPARE(c.f.Command11.caption(), QString("Lock"));
        QCOMPARE(c.f.lock_m.caption(), QString("Lock"));
        QVERIFY(c.f.Command7.enabled());
        QVERIFY(c.f.Command13.enabled());
    }

    // The menu entry engages the lock only when Command11 is enabled, the heading is 0 and no
    // U-turn is under way.
    void lockMenuEntry_data() {
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<int>("heading");
        QTest::addColumn<bool>("uTurn");
        QTest::addColumn<bool>("engages");
        QTest::newRow("enabled, heading 0") << true << 0 << false << true;
        QTest::newRow("disabled, heading 0") << false << 0 << false << false;
        QTest::newRow("enabled, heading 1") << true << 1 << false << false;
        QTest::newRow("disabled, heading 1") << false << 1 << false << false;
        QTest::newRow("enabled, heading 0, during a U-turn") << true << 0 << true << false;
    }
    void lockMenuEntry() {
        QFETCH(bool, buttonEnabled);
        QFETCH(int, heading);
        QFETCH(bool, uTurn);
        QFETCH(bool, engages);
        StartedCockpit c;
        c.f.Command11.setEnabled(buttonEnabled);
        c.s.heading = heading;
        c.s.reversing = uTurn;
        c.f.lock_m.press();
        QCOMPARE(c.f.Shape10.visible(), !engages);
        // A refused entry keeps the start caption "&Lock", while an engaged one reads "UnLock".
        QCOMPARE(c.f.lock_m.caption(), engages ? QString("UnLock") : QString("&Lock"));
        if (!engages) return;
        c.f.lock_m.press();
        QVERIFY(c.f.Shape10.visible());
        QCOMPARE(c.f.lock_m.caption(), QString("Lock"));
    }

    // Command9 shows the targets, which enables Command11.
    void showThenLockChasesTargetInTheTick() {
        StartedCockpit c;
        c.f.Command9.press();
        QVERIFY(c.f.Command11.enabled());
        c.f.Command11.press();
        c.ticks(1);
        // Target 0 starts at 1100 m and 5500 m: aim point 750 m ahead, 5360 m up.
        QVERIFY(near(c.s.thrust, 50 * std::log(750.01)));
        // The aim point is thousands of metres above the plane, so 0.1·dy far exceeds the limit
        // and the wing clamps.
        QCOMPARE(c.s.wingAngle, kMaxAngle);
        QCOMPARE(c.f.dispWarn.caption(), QString("Angle limit was reached!"));
        QCOMPARE(c.f.dispAngle.caption(), QString("45"));
    }

    // The lock pass runs while the targets are shown, whichever are hit: a
    // lock on destroyed target 1 chases its computed place, as for 2 and 3.
    void destroyedTargetZeroIsStillChased() {
        StartedCockpit c;
        c.f.Command9.press();
        c.f.Command11.press();
        c.ticks(2);
        // This hides target 0's sprite, as a hit would, after two ticks of chasing.
        c.f.Tplane[0].setVisible(false);
        // The commands are marked so that a skipped pass could not pass the checks with stale
        // values.
        c.s.thrust = 10;
        c.s.wingAngle = 0.01;
        c.ticks(20);
        // This recomputes the lock's x error from the state after 20 ticks, with the plane's
        // motion included.
        const double dx = c.s.targetX[0] - 250 - c.s.planeX;
        QVERIFY(dx > 750);  // it has moved on from its start
        QVERIFY(near(c.s.thrust, 50 * std::log(dx + 0.01), 1e-9));
        QCOMPARE(c.s.wingAngle, kMaxAngle);
        // The lock stays engaged throughout.
        QVERIFY(!c.f.Shape10.visible());
    }

    // The lock laws chase forwards: engaging needs heading 0 and no U-turn
    // under way, whoever presses the button. Releasing always works.
    void engageOnlyWhenTheLawsCanWork_data() {
        QTest::addColumn<int>("heading");
        QTest::addColumn<bool>("uTurn");
        QTest::addColumn<bool>("engagedBefore");
        QTest::addColumn<bool>("engagedAfter");
        QTest::newRow("heading 0: engages") << 0 << false << false << true;
        QTest::newRow("heading 1: refused") << 1 << false << false << false;
        QTest::newRow("during a U-turn: refused") << 0 << true << false << false;
        QTest::newRow("heading 1, during a U-turn: refused") << 1 << true << false << false;
        QTest::newRow("heading 0: releases") << 0 << false << true << false;
        QTest::newRow("heading 1: releases") << 1 << false << true << false;
        QTest::newRow("during a U-turn: releases") << 0 << true << true << false;
    }
    void engageOnlyWhenTheLawsCanWork() {
        QFETCH(int, heading);
        QFETCH(bool, uTurn);
        QFETCH(bool, engagedBefore);
        QFETCH(bool, engagedAfter);
        StartedCockpit c;
        c.f.Command9.press();  // targets shown: the button is enabled
        if (engagedBefore) c.f.Command11.press();
        // This checks the precondition: the lock is engaged exactly when the row says it was.
        QCOMPARE(!c.f.Shape10.visible(), engagedBefore);
        const QString caption = c.f.Command11.caption();
        c.s.heading = heading;
        c.s.reversing = uTurn;
        c.f.Command11.press();
        QCOMPARE(!c.f.Shape10.visible(), engagedAfter);
        // Command7 and Command13 follow the lock state, whether the press engaged, refused or
        // released.
        QCOMPARE(c.f.Command7.enabled(), !engagedAfter);
        QCOMPARE(c.f.Command13.enabled(), !engagedAfter);
        if (!engagedBefore && !engagedAfter) {  // refused: nothing changed
            QVERIFY(c.f.Shape11.visible());  // under the grey lamp, as at start
            QCOMPARE(c.f.Command11.caption(), caption);
            QCOMPARE(c.f.lock_m.caption(), QString("&Lock"));
        } else {
            // After a real engage or release, Shape11 follows the lock. This differs from the
            // start, where it is shown under the grey lamp.
            QCOMPARE(c.f.Shape11.visible(), engagedAfter);
        }
    }

    // "2" chases index 1, whose sprite is hidden before any tick runs.
    void destroyedChosenTargetIsStillChased() {
        StartedCockpit c;
        c.f.TargetIndex.setText("2");
        c.f.Command9.press();
        c.f.Command11.press();
        c.f.Tplane[1].setVisible(false);
        c.ticks(20);
        const double dx = c.s.targetX[1] - 250 - c.s.planeX;
        QVERIFY(dx > 750);  // it has moved on from its start
        QVERIFY(near(c.s.thrust, 50 * std::log(dx + 0.01), 1e-9));
    }

    // Releasing the lock holds the last commanded thrust and wing through the following ticks.
    void releaseKeepsTheLastCommands() {
        StartedCockpit c;
        c.f.Command9.press();
        c.f.Command11.press();
        c.ticks(1);
        const double thrust = c.s.thrust, wing = c.s.wingAngle;
        c.f.Command11.press();
        c.ticks(5);
        QCOMPARE(c.s.thrust, thrust);
        QCOMPARE(c.s.wingAngle, wing);
    }

    // The button engages the lock even with the targets hidden, as the disabled Command7 shows.
    // But no lock pass runs, so thrust and wing keep their start value of 0.
    void lockWithTargetsHiddenChasesNothing() {
        StartedCockpit c;
        c.f.Command11.press();
        c.ticks(5);
        QCOMPARE(c.s.thrust, 0.0);
        QCOMPARE(c.s.wingAngle, 0.0);
        QVERIFY(!c.f.Command7.enabled());
    }

    // Unreadable text stops the chase without being cleared. Typing a valid index resumes the
    // chase at the very next tick.
    void badIndexWhileShownChasesNothing() {
        StartedCockpit c;
        c.f.Command9.press();
        c.f.Command11.press();
        c.f.TargetIndex.setText("abc");
        c.ticks(5);
        QCOMPARE(c.s.thrust, 0.0);
        QCOMPARE(c.s.wingAngle, 0.0);
        QCOMPARE(c.f.TargetIndex.text(), QString("abc"));
        c.f.TargetIndex.setText("3");
        c.ticks(1);
        QVERIFY(c.s.thrust > 0);
    }
};

// The tests run without a QApplication.
QTEST_APPLESS_MAIN(TestLock)
#include "test_lock.moc"
