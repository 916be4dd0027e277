/*
 * Tests for the target-plane pass. Each test drives a StartedCockpit through button presses and
 * ticks, then checks targetClock, the target positions and the sprites, lamps and captions.
 * Pressing Command9 toggles show and hide. Showing puts every target 1000 past the plane's X and
 * restarts targetClock at 0. Each tick while shown works out the positions in closed form from the
 * clock, and only then adds one to the clock. Hiding, Command1 and the lock button Command11
 * interact, so some tests press them in a set order.
 */
#include "support/cockpit_fixture.h"
#include "support/numbers.h"
#include "targets/target_planes.h"

#include <QTest>

#include <cmath>
#include <cstdint>

namespace {

// Flying high and level, so that no ground contact interferes with a tick.
void putInTheAir(StartedCockpit& c, double x) {
    // The targets take their base X from this value when they are shown, which lets a row pick any
    // starting point.
    c.s.planeX = x;
    c.s.altitude = 3000;
}

}  // namespace

class TestTargetPlanes : public QObject {
    Q_OBJECT
private slots:
    void firstPassAfterShow_data() {
        QTest::addColumn<double>("planeX");
        QTest::newRow("on the runway") << 100.0;
        QTest::newRow("far out") << 23456.5;
        QTest::newRow("behind the runway") << -800.25;
    }
    void firstPassAfterShow() {
        QFETCH(double, planeX);
        StartedCockpit c;
        putInTheAir(c, planeX);
        // Showing alone places nothing: the clock stays 0 until the first tick, and that tick runs
        // the pass for clock 0.
        c.f.Command9.press();
        QCOMPARE(c.s.targetClock, std::int64_t(0));
        c.ticks(1);
        QCOMPARE(c.s.targetClock, std::int64_t(1));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(c.s.targetBaseX[i], planeX);
            // At clock 0 no distance has been flown, and both swinging targets have cos(0) = 1, so
            // all three sit at 1000 past the base and at 5500.
            QCOMPARE(c.s.targetX[i], planeX + 1000);
            QCOMPARE(c.s.targetY[i], 5500.0);
            QVERIFY(c.f.Tplane[i].visible());
        }
    }

    void showSetsLampsAndCaptions() {
        StartedCockpit c;
        c.f.Command9.press();
        QVERIFY(!c.f.Shape7.visible());
        QVERIFY(c.f.Shape8.visible());
        QCOMPARE(c.f.Command9.caption(), QString("Hide"));
        QCOMPARE(c.f.show_m.caption(), QString("Hide"));
    }

    void noPassWhileHidden() {
        StartedCockpit c;
        // While the targets are hidden, ticks run no pass: the clock and the zeroed positions stay
        // untouched.
        c.ticks(5);
        QCOMPARE(c.s.targetClock, std::int64_t(0));
        QCOMPARE(c.s.targetX[0], 0.0);
    }

    // The rows work at one law unit per tick: target 0 flies 5, target 1 flies 10 and target 2
    // flies 15 units per tick, each times the level factor. Target 1 swings with cos(clock/100)
    // and target 2 with cos(clock/50), and neither swing depends on the level.
    void positionsInClosedForm_data() {
        // A step of 0.109 s makes one tick one unit of the laws.
        QTest::addColumn<double>("levelFactor");
        QTest::addColumn<qint64>("clock");
        QTest::addColumn<int>("target");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        const double base = 700;
        QTest::newRow("target 0, level 1") << 1.0 << qint64(100) << 0 << base + 1000 + 500 << 5500.0;
        QTest::newRow("target 1, level 1") << 1.0 << qint64(100) << 1 << base + 1000 + 1000
                                           << 1500 * std::cos(1.0) + 4000;
        // 15 per unit × 100 units × factor 1.5 gives 2250, and 100/50 puts the swing at cos 2.
        QTest::newRow("target 2, level 2") << 1.5 << qint64(100) << 2 << base + 1000 + 2250
                                           << 1500 * std::cos(2.0) + 4000;
        // 15 × 50 × 2 gives 1500, and 50/50 gives cos 1, the same phase as target 1 at clock 100.
        QTest::newRow("target 2, level 3") << 2.0 << qint64(50) << 2 << base + 1000 + 1500
                                           << 1500 * std::cos(1.0) + 4000;
        // The clock is a 64-bit count, so 5e9 ticks × 5 gives 2.5e10 with no wraparound.
        QTest::newRow("past 32-bit ticks") << 1.0 << qint64(5'000'000'000) << 0
                                           << base + 1000 + 25'000'000'000.0 << 5500.0;
    }
    void positionsInClosedForm() {
        QFETCH(double, levelFactor);
        QFETCH(qint64, clock);
        QFETCH(int, target);
        QFETCH(double, x);
        QFETCH(double, y);
        StartedCockpit c;
        c.s.sampleTime = 0.109;
        c.s.levelFactor = levelFactor;
        c.s.targetClock = clock;
        // Sets the bases directly, in place of a show, so the pass runs alone at the chosen clock.
        for (double& b : c.s.targetBaseX) b = 700;
        targetPass(c.sim);
        // X is compared within 1e-4 because at 2.5e10 a double cannot keep much finer steps.
        QVERIFY2(near(c.s.targetX[target], x, 1e-4), qPrintable(QString::number(c.s.targetX[target], 'g', 17)));
        QVERIFY2(near(c.s.targetY[target], y, 1e-6), qPrintable(QString::number(c.s.targetY[target], 'g', 17)));
        // One pass adds exactly one to the clock, after the positions were computed from its old
        // value.
        QCOMPARE(c.s.targetClock, std::int64_t(clock) + 1);
    }

    void targetZeroStaysLevel() {
        StartedCockpit c;
        c.f.Command9.press();
        for (int n = 0; n < 500; ++n) {
            c.ticks(1);
            QCOMPARE(c.s.targetY[0], 5500.0);
        }
    }

    void swingingTargetsStayBetween2500And5500() {
        StartedCockpit c;
        c.f.Command9.press();
        // The sentinels lie far outside 2500 to 5500, so the first sample replaces them.
        double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
        // At the default step the ticks come to 0.15 s each. Target 1's period, 2π·100 units, is
        // about 457 ticks, so 1000 ticks cover both extremes of targets 1 and 2.
        for (int n = 0; n < 1000; ++n) {  // 150 s, more than two periods of target 1
            c.ticks(1);
            for (int i = 1; i < 3; ++i) {
                low[i] = std::min(low[i], c.s.targetY[i]);
                high[i] = std::max(high[i], c.s.targetY[i]);
            }
        }
        for (int i = 1; i < 3; ++i) {
            // Discrete samples land near, but not exactly on, the cosine's minimum, so the low end
            // gets a one-unit margin.
            QVERIFY(low[i] >= 2500 && low[i] < 2501);
            // The maximum is exactly 5500 because clock 0 gives cos 0 = 1.
            QCOMPARE(high[i], 5500.0);
        }
    }

    void levelScalesHorizontalSpeedOnly_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<double>("factor");
        QTest::newRow("level 1") << "Level1" << 1.0;
        QTest::newRow("level 2") << "level2" << 1.5;
        QTest::newRow("level 3") << "level3" << 2.0;
    }
    void levelScalesHorizontalSpeedOnly() {
        QFETCH(QString, entry);
        QFETCH(double, factor);
        StartedCockpit levelOne, chosen;
        // The level is moved away first, so the Level1 row checks a return to factor 1, not a
        // default that was never changed.
        chosen.f.level3.press();  // away from the start level first
        // The entry names are used as they stand (Level1, level2, level3) to look up the item to
        // press.
        chosen.f.find(entry)->press();
        QCOMPARE(chosen.s.levelFactor, factor);
        QCOMPARE(chosen.f.Level1.checked(), entry == "Level1");
        QCOMPARE(chosen.f.level2.checked(), entry == "level2");
        QCOMPARE(chosen.f.level3.checked(), entry == "level3");
        for (StartedCockpit* c : {&levelOne, &chosen}) {
            c->f.Command9.press();
            c->ticks(137);
        }
        // Level changes only distances, not how many passes ran, so both clocks match after the
        // same number of ticks.
        QCOMPARE(chosen.s.targetClock, levelOne.s.targetClock);
        for (int i = 0; i < 3; ++i) {
            // The chosen fixture's base serves both fixtures, since both are fresh and shown from
            // the same plane X.
            const double startX = chosen.s.targetBaseX[i] + 1000;
            const double travelled = chosen.s.targetX[i] - startX;
            const double travelledAtOne = levelOne.s.targetX[i] - startX;
            QVERIFY(travelledAtOne > 0);
            QVERIFY2(near(travelled, factor * travelledAtOne, 1e-9 * travelled),
                     qPrintable(QString("%1 vs %2").arg(travelled).arg(travelledAtOne)));
            // Heights depend only on the clock, so they match exactly at every level.
            QCOMPARE(chosen.s.targetY[i], levelOne.s.targetY[i]);
        }
    }

    void levelChangeAppliesToTheWholeElapsedTime() {
        StartedCockpit c;
        c.f.Command9.press();
        c.ticks(40);
        c.f.level3.press();
        // The closed form multiplies all elapsed time by the current factor. After 40 ticks at
        // level 1, switching to level 3 makes the pass at clock 40 put target 0 at 2 × 40 steps,
        // not at 40 steps plus a doubled tail.
        c.ticks(1);  // the pass of clock 40
        // This is 5 law units per tick times the default 0.15 s step over the 0.109 s unit, at
        // factor 1.
        const double perTickAtOne = 5 * 1 * 0.15 / 0.109;
        QVERIFY(near(c.s.targetX[0] - (c.s.targetBaseX[0] + 1000), 2 * perTickAtOne * 40, 1e-9));
    }

    void resetReturnsToLevelOne() {
        StartedCockpit c;
        c.f.level2.press();
        c.f.Command1.press();
        QCOMPARE(c.s.levelFactor, 1.0);
        QVERIFY(c.f.Level1.checked());
        QVERIFY(!c.f.level2.checked());
        QVERIFY(!c.f.level3.checked());
    }

    void showEnablesLockButtonOnlyWhenAllowed_data() {
        QTest::addColumn<bool>("autopilotOn");
        QTest::addColumn<int>("heading");
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<bool>("enabledAfter");
        // Command11 is enabled on show only when Shape5 is visible (Shape6 hidden) and the heading
        // is 0. Show never disables a button that was already enabled.
        QTest::newRow("autopilot off, heading 0") << false << 0 << false << true;
        QTest::newRow("autopilot on") << true << 0 << false << false;
        QTest::newRow("heading 1") << false << 1 << false << false;
        QTest::newRow("autopilot on, heading 1") << true << 1 << false << false;
        QTest::newRow("heading 1 leaves an enabled button") << false << 1 << true << true;
        QTest::newRow("autopilot on leaves an enabled button") << true << 0 << true << true;
    }
    void showEnablesLockButtonOnlyWhenAllowed() {
        QFETCH(bool, autopilotOn);
        QFETCH(int, heading);
        QFETCH(bool, enabledBefore);
        QFETCH(bool, enabledAfter);
        StartedCockpit c;
        c.f.Shape5.setVisible(!autopilotOn);
        c.f.Shape6.setVisible(autopilotOn);
        c.s.heading = heading;
        c.f.Command11.setEnabled(enabledBefore);
        c.f.Command9.press();
        QCOMPARE(c.f.Command11.enabled(), enabledAfter);
    }

    void hideWhileLockedReleasesThenDisables() {
        StartedCockpit c;
        c.f.Command9.press();
        // Shape10 hidden is how this test sees the lock as engaged.
        c.f.Command11.press();
        QVERIFY(!c.f.Shape10.visible());
        // The radar blips are made visible first, so the test shows that hiding clears them too.
        for (tk::Item& blip : c.f.Tplanerad) blip.setVisible(true);
        // Hiding while locked first releases the lock: lamps swap back, captions become Lock, and
        // Command7 and Command13 are enabled again. Then Command11 is disabled and the sprites are
        // hidden.
        c.f.Command9.press();
        QVERIFY(c.f.Shape10.visible());
        QVERIFY(!c.f.Shape11.visible());
        QCOMPARE(c.f.Command11.caption(), QString("Lock"));
        QCOMPARE(c.f.lock_m.caption(), QString("Lock"));
        QVERIFY(c.f.Command7.enabled());
        QVERIFY(c.f.Command13.enabled());
        QVERIFY(!c.f.Command11.enabled());
        QVERIFY(c.f.Shape7.visible());
        QVERIFY(!c.f.Shape8.visible());
        QCOMPARE(c.f.Command9.caption(), QString("Show"));
        QCOMPARE(c.f.show_m.caption(), QString("Show"));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!c.f.Tplane[i].visible());
            QVERIFY(!c.f.Tplanerad[i].visible());
        }
    }

    void hideWithoutLockDoesNotPressLockButton() {
        StartedCockpit c;
        c.f.Command9.press();
        c.f.Command9.press();
        // The initial captions are still there, so hiding without a lock never ran the lock
        // button's handler.
        QCOMPARE(c.f.Command11.caption(), QString("AutoLock Target #"));
        QCOMPARE(c.f.lock_m.caption(), QString("&Lock"));
        QVERIFY(!c.f.Command11.enabled());
        QVERIFY(c.f.Shape10.visible());
    }

    // Hiding stops the pass without clearing the positions, so the last computed values stay.
    void hiddenTargetsKeepTheirLastPositions() {
        StartedCockpit c;
        c.f.Command9.press();
        c.ticks(30);
        double x[3], y[3];
        for (int i = 0; i < 3; ++i) { x[i] = c.s.targetX[i]; y[i] = c.s.targetY[i]; }
        c.f.Command9.press();
        c.ticks(30);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(c.s.targetX[i], x[i]);
            QCOMPARE(c.s.targetY[i], y[i]);
        }
    }

    // A hit hides only the sprite it hit: the pass goes on while the targets
    // are shown, and every target flies on exactly as if none had been hit.
    void destroyedTargetsHideOnlyTheirSprites_data() {
        QTest::addColumn<QList<int>>("destroyed");
        QTest::newRow("target 1") << QList<int>{0};
        QTest::newRow("target 2") << QList<int>{1};
        QTest::newRow("targets 1 and 3") << QList<int>{0, 2};
        QTest::newRow("all three") << QList<int>{0, 1, 2};
    }
    void destroyedTargetsHideOnlyTheirSprites() {
        QFETCH(QList<int>, destroyed);
        StartedCockpit hit, untouched;
        for (StartedCockpit* c : {&hit, &untouched}) {
            c->f.Command9.press();
            c->ticks(25);
        }
        for (int i : destroyed) hit.f.Tplane[i].setVisible(false);  // as a rocket hit leaves them
        double x[3];
        for (int i = 0; i < 3; ++i) x[i] = hit.s.targetX[i];
        hit.ticks(40);
        untouched.ticks(40);
        // 25 ticks before the hit plus 40 after give clock 65. A hidden sprite does not stop the
        // clock.
        QCOMPARE(hit.s.targetClock, std::int64_t(65));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(hit.s.targetX[i] > x[i]);
            QCOMPARE(hit.s.targetX[i], untouched.s.targetX[i]);
            QCOMPARE(hit.s.targetY[i], untouched.s.targetY[i]);
            // Only the chosen sprites stay hidden: the pass does not bring a destroyed target back
            // into view.
            QCOMPARE(hit.f.Tplane[i].visible(), !destroyed.contains(i));
        }
    }

    void destroyedTargetOneKeepsMoving() {
        StartedCockpit c;
        c.f.Command9.press();
        c.ticks(25);
        c.f.Tplane[1].setVisible(false);
        const double x1 = c.s.targetX[1];
        c.ticks(10);
        QCOMPARE(c.s.targetClock, std::int64_t(35));
        QVERIFY(c.s.targetX[1] > x1);
        QVERIFY(!c.f.Tplane[1].visible());
    }

    void newShowRestartsDestroyedTargets() {
        StartedCockpit c;
        c.f.Command9.press();
        c.ticks(25);
        c.f.Tplane[0].setVisible(false);
        c.f.Tplane[2].setVisible(false);
        c.f.Command9.press();  // hide
        putInTheAir(c, 4321);
        // A new show restarts the clock at 0, takes a new base from the current plane X, and makes
        // every sprite visible again, destroyed ones included.
        c.f.Command9.press();  // show again
        for (int i = 0; i < 3; ++i) QVERIFY(c.f.Tplane[i].visible());
        c.ticks(1);
        QCOMPARE(c.s.targetClock, std::int64_t(1));
        for (int i = 0; i < 3; ++i) QCOMPARE(c.s.targetX[i], 4321.0 + 1000);
    }

    void f4AlternatesShowAndHide() {
        StartedCockpit c;
        QCOMPARE(c.f.show_m.caption(), QString("Sho&w"));
        QCOMPARE(c.f.Command9.caption(), QString("Show Target Planes"));
        // Odd presses show and even presses hide, and the menu item and Command9 keep the same
        // caption after each press.
        for (int n = 1; n <= 6; ++n) {
            c.f.show_m.press();
            const bool shown = n % 2 == 1;
            const QString caption = shown ? "Hide" : "Show";
            QCOMPARE(c.f.Command9.caption(), caption);
            QCOMPARE(c.f.show_m.caption(), caption);
            QCOMPARE(c.f.Shape7.visible(), !shown);
            QCOMPARE(c.f.Shape8.visible(), shown);
            QCOMPARE(c.f.Tplane[0].visible(), shown);
        }
    }

    void targetReadoutsStayEmpty() {
        StartedCockpit c;
        // The target readouts keep an empty caption through show, lock, hide and ticks.
        auto empty = [&c] { return c.f.dispTargX.caption().isEmpty() && c.f.dispTargY.caption().isEmpty(); };
        QVERIFY(empty());
        c.f.Command9.press();
        c.ticks(5);
        QVERIFY(empty());
        c.f.Command11.press();
        c.ticks(5);
        QVERIFY(empty());
        c.f.Command9.press();
        c.ticks(5);
        QVERIFY(empty());
    }

    void resetWhileShownHidesThemAndReleasesAnEngagedLock() {
        StartedCockpit c;
        c.f.Command9.press();
        c.f.Command11.press();
        c.ticks(3);
        // Reset while shown acts like a hide, including the lock release. After it the pass stops,
        // as the unchanged clock below confirms.
        c.f.Command1.press();
        QVERIFY(c.f.Shape7.visible());
        QVERIFY(!c.f.Shape8.visible());
        for (int i = 0; i < 3; ++i) QVERIFY(!c.f.Tplane[i].visible());
        QVERIFY(c.f.Shape10.visible());
        QVERIFY(!c.f.Shape11.visible());
        QCOMPARE(c.f.Command11.caption(), QString("Lock"));
        QVERIFY(!c.f.Command11.enabled());
        QVERIFY(c.f.Command7.enabled());
        QVERIFY(c.f.Command13.enabled());
        const std::int64_t clock = c.s.targetClock;
        c.ticks(3);
        QCOMPARE(c.s.targetClock, clock);
    }

    void resetWhileHiddenKeepsALockEngaged() {
        StartedCockpit c;
        // A lock can be engaged with no targets shown, and a reset while hidden leaves it engaged.
        c.f.Command11.press();  // engaged with no targets shown
        c.f.Command1.press();
        QVERIFY(!c.f.Shape10.visible());
        QVERIFY(c.f.Shape11.visible());
        QCOMPARE(c.f.Command9.caption(), QString("Show Target Planes"));
    }
};

// Runs the slots without creating an application object, so the fixture's items are used without a
// running GUI.
QTEST_APPLESS_MAIN(TestTargetPlanes)
#include "test_target_planes.moc"
