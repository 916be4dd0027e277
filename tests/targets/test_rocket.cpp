/*
 * Checks the rocket. Pressing Command12 or shoot_m arms a launch at step 0. stepRocket then
 * launches from the plane, decays the push, moves the rocket, tests it against the hit windows of
 * shown targets, and parks it beside the plane when it is not flying. The helpers make a rocket
 * hover in place and scatter the targets far away, so each slot decides exactly which window the
 * rocket sits in. Most slots call stepRocket directly. Some run whole ticks to show that the
 * target pass comes first and that landing ends the flight.
 */
#include "support/cockpit_fixture.h"
#include "support/numbers.h"
#include "targets/rocket.h"

#include <QTest>

#include <cmath>
#include <cstdint>

namespace {

// A rocket in flight that neither moves nor falls during the next step:
// no push, and a climb that gravity cancels exactly.
void hover(StartedCockpit& c, double x, double altitude) {
    c.s.rocketFlying = true;
    // A nonzero step makes stepRocket treat the rocket as mid-flight instead of launching it from
    // the plane, as it does at step 0.
    c.s.rocketStep = 10;
    c.s.rocketPush = 0;
    c.s.rocketSpeedX = 0;
    // At step 0.15 this is 2.94, exactly gravity's −19.6 times the step. The vertical speed
    // reaches 0 before the move, so the altitude holds exactly.
    c.s.rocketSpeedY = 19.6 * c.s.sampleTime;
    c.s.rocketX = x;
    c.s.rocketAltitude = altitude;
}

// Puts target i far from every other, with its point at (x, y).
void placeTarget(StartedCockpit& c, int i, double x, double y) {
    c.s.targetX[i] = x;
    c.s.targetY[i] = y;
}

void scatterTargets(StartedCockpit& c) {
    // The targets sit at x −100000, −200000 and −300000 with y −100000, far from every rocket
    // position in these tests.
    for (int i = 0; i < 3; ++i) placeTarget(c, i, -100000.0 * (i + 1), -100000);
}

}  // namespace

class TestRocket : public QObject {
    Q_OBJECT
private slots:
    void shootArmsALaunch_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("button") << "Command12";
        QTest::newRow("menu") << "shoot_m";
    }
    // Either command arms the rocket and resets the step to 0, whatever it held before.
    void shootArmsALaunch() {
        QFETCH(QString, command);
        StartedCockpit c;
        c.s.rocketStep = 42;
        c.f.find(command)->press();
        QVERIFY(c.s.rocketFlying);
        QCOMPARE(c.s.rocketStep, std::int64_t(0));
    }

    // Worked numbers: the push of 100 decays to 99.99, and speedX is 200 + 99.99·0.15 = 214.9985,
    // mirrored for heading 1. The rocket starts sprite width/40 ahead of the plane, 56.25 m for
    // width 2250. One step then gives 1000 + 56.25 + 32.249775 = 1088.499775, or 1000 + 56.25 −
    // 32.249775 for heading 1. A width of 1300 gives a start offset of 32.5 m.
    void launch_data() {
        QTest::addColumn<int>("heading");
        QTest::addColumn<double>("spriteWidth");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("speedX");
        QTest::addColumn<double>("push");
        // planeX 1000, altitude 3000, speedX 200, speedY 30, step 0.15.
        QTest::newRow("heading 0") << 0 << 2250.0 << 1088.499775 << 214.9985 << 99.99;
        QTest::newRow("heading 1") << 1 << 2250.0 << 1024.000225 << -214.9985 << -99.99;
        QTest::newRow("narrowed sprite") << 0 << 1300.0 << 1064.749775 << 214.9985 << 99.99;
    }
    void launch() {
        QFETCH(int, heading);
        QFETCH(double, spriteWidth);
        QFETCH(double, x);
        QFETCH(double, speedX);
        QFETCH(double, push);
        StartedCockpit c;
        scatterTargets(c);
        c.s.heading = heading;
        c.f.plane[heading].setWidth(spriteWidth);
        // The sprite is hidden first, so seeing it afterwards shows that the launch step showed
        // it.
        c.f.Rocket[heading].setVisible(false);
        c.s.planeX = 1000;
        c.s.altitude = 3000;
        c.s.speedX = 200;
        c.s.speedY = 30;
        c.f.Command12.press();
        stepRocket(c.sim);
        QCOMPARE(c.s.rocketStep, std::int64_t(1));
        QVERIFY(c.s.rocketFlying);
        QVERIFY(c.f.Rocket[heading].visible());
        QVERIFY(near(c.s.rocketPush, push, 1e-12));
        QCOMPARE(c.s.rocketGravity, -19.6);
        QVERIFY2(near(c.s.rocketSpeedX, speedX), qPrintable(QString::number(c.s.rocketSpeedX, 'g', 17)));
        QVERIFY2(near(c.s.rocketX, x), qPrintable(QString::number(c.s.rocketX, 'g', 17)));
        // A tenth of the plane's climb, then one step of gravity.
        QVERIFY(near(c.s.rocketSpeedY, 0.06));
        // The rocket starts 432 m below the plane and then climbs 0.06·0.15 = 0.009 m in the step.
        QVERIFY(near(c.s.rocketAltitude, 3000 - 432 + 0.009));
        QVERIFY(c.f.InfoBox.caption().isEmpty());
    }

    // Fired either way, the rocket loses its push at the same pace.
    void pushDecaysTowardsZero_data() {
        QTest::addColumn<int>("heading");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("push");
        QTest::newRow("heading 0, 1 step") << 0 << 1 << 99.99;
        QTest::newRow("heading 0, 2 steps") << 0 << 2 << 99.98;
        // The push loses 0.01 per step, so after 150 steps it is 100 − 1.5 = 98.5.
        QTest::newRow("heading 0, 150 steps") << 0 << 150 << 98.5;
        QTest::newRow("heading 1, 1 step") << 1 << 1 << -99.99;
        QTest::newRow("heading 1, 2 steps") << 1 << 2 << -99.98;
        QTest::newRow("heading 1, 150 steps") << 1 << 150 << -98.5;
    }
    void pushDecaysTowardsZero() {
        QFETCH(int, heading);
        QFETCH(int, steps);
        QFETCH(double, push);
        StartedCockpit c;
        scatterTargets(c);
        c.s.heading = heading;
        c.s.altitude = 1e6;  // far from the ground for the whole flight
        c.f.Command12.press();
        for (int n = 0; n < steps; ++n) stepRocket(c.sim);
        QVERIFY(c.s.rocketFlying);
        QCOMPARE(c.s.rocketStep, std::int64_t(steps));
        QVERIFY2(near(c.s.rocketPush, push, 1e-9), qPrintable(QString::number(c.s.rocketPush, 'g', 17)));
    }

    // Near zero a push of either sign takes one decay step towards the other
    // side; a push of exactly 0 stays.
    void pushNearZero_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<QList<double>>("pushes");
        // A decay step of 0.01 overshoots a push of 0.005, flipping its sign each step instead of
        // settling at zero.
        QTest::newRow("just above zero") << 0.005 << QList<double>{-0.005, 0.005, -0.005};
        QTest::newRow("just below zero") << -0.005 << QList<double>{0.005, -0.005, 0.005};
        QTest::newRow("zero") << 0.0 << QList<double>{0.0, 0.0};
    }
    void pushNearZero() {
        QFETCH(double, start);
        QFETCH(QList<double>, pushes);
        StartedCockpit c;
        scatterTargets(c);
        // Hovering high and still leaves the push as the only value the steps change.
        hover(c, 0, 1e6);
        c.s.rocketPush = start;
        for (double push : pushes) {
            stepRocket(c.sim);
            QVERIFY2(near(c.s.rocketPush, push, 1e-15), qPrintable(QString::number(c.s.rocketPush, 'g', 17)));
        }
    }

    // From rest, the launch tick already ends the flight, with step 1. The next tick parks the
    // rocket at planeX + width/54 and altitude 140. The step stays 1 because parking does not
    // count steps.
    void shotOnTheRunwayEndsOnTheLaunchTick() {
        StartedCockpit c;  // at rest on the runway, targets hidden
        scatterTargets(c);
        c.f.Command12.press();
        c.ticks(1);
        QCOMPARE(c.s.rocketStep, std::int64_t(1));
        QVERIFY(!c.s.rocketFlying);
        QVERIFY(near(c.s.rocketX, 156.25 + 14.9985 * 0.15));  // the last flight position
        QVERIFY(near(c.s.rocketAltitude, 108 - 2.94 * 0.15));
        c.ticks(1);
        QVERIFY(near(c.s.rocketX, 100 + 2250.0 / 54));
        QCOMPARE(c.s.rocketAltitude, 140.0);
        QCOMPARE(c.s.rocketStep, std::int64_t(1));
    }

    void hitTestRunsOnTheLandingTick() {
        StartedCockpit c;
        scatterTargets(c);
        // The launch tick ends near (158.5, 107.6), which is 8.5 m right of and 192 m below this
        // target: inside its window.
        placeTarget(c, 1, 150, 300);  // its window holds the launch tick's position
        c.f.Tplane[1].setVisible(true);
        c.f.Command12.press();
        c.ticks(1);
        QVERIFY(!c.s.rocketFlying);
        QCOMPARE(c.f.InfoBox.caption(), QString("Target Plane # 2 was distroyed"));
    }

    // With the default sprite width, the window is open on both sides: more than 0 and less than
    // 900 m to the right of targetX, and less than 0 and more than 540 m below targetY. Points
    // exactly on an edge miss.
    void hitWindowIsStrict_data() {
        QTest::addColumn<double>("dx");  // rocket relative to the target's point
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("hit");
        QTest::newRow("inside") << 450.0 << -270.0 << true;
        QTest::newRow("exactly at targetX") << 0.0 << -270.0 << false;
        QTest::newRow("just right of targetX") << 0.001 << -270.0 << true;
        QTest::newRow("exactly four widths right") << 900.0 << -270.0 << false;
        QTest::newRow("just inside four widths") << 899.999 << -270.0 << true;
        QTest::newRow("left of the target") << -1.0 << -270.0 << false;
        QTest::newRow("exactly at targetY") << 450.0 << 0.0 << false;
        QTest::newRow("just below targetY") << 450.0 << -0.001 << true;
        QTest::newRow("exactly one height below") << 450.0 << -540.0 << false;
        QTest::newRow("just above one height below") << 450.0 << -539.999 << true;
        QTest::newRow("above the target") << 450.0 << 1.0 << false;
    }
    void hitWindowIsStrict() {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, hit);
        StartedCockpit c;
        scatterTargets(c);
        placeTarget(c, 0, 5000, 8000);
        c.f.Tplane[0].setVisible(true);
        hover(c, 5000 + dx, 8000 + dy);
        stepRocket(c.sim);
        // Exact equality shows the hover held still, so the rocket is tested at exactly the row's
        // offset.
        QCOMPARE(c.s.rocketX, 5000 + dx);  // the hover really held still
        QCOMPARE(c.s.rocketAltitude, 8000 + dy);
        QCOMPARE(c.s.rocketFlying, !hit);
        QCOMPARE(c.f.Tplane[0].visible(), !hit);
        QCOMPARE(c.f.InfoBox.caption(), hit ? QString("Target Plane # 1 was distroyed") : QString());
    }

    // A width of 1125 shrinks the window to 450 m. A rocket 450 m right misses, and one 449 m
    // right hits.
    void hitWindowFollowsTheSprite() {
        // Half the sprite width, half the window: 450 m instead of 900 m.
        StartedCockpit c;
        scatterTargets(c);
        c.f.plane[0].setWidth(1125);
        placeTarget(c, 0, 5000, 8000);
        c.f.Tplane[0].setVisible(true);
        hover(c, 5450, 7800);
        stepRocket(c.sim);
        QVERIFY(c.s.rocketFlying);
        hover(c, 5449, 7800);
        stepRocket(c.sim);
        QVERIFY(!c.s.rocketFlying);
    }

    // Every target inside is hidden. The message names the highest-numbered one, so each hit
    // overwrites the message in index order.
    void severalTargetsInOneTick_data() {
        QTest::addColumn<QList<int>>("inside");
        QTest::addColumn<QString>("message");
        QTest::newRow("0 and 1") << QList<int>{0, 1} << "Target Plane # 2 was distroyed";
        QTest::newRow("0 and 2") << QList<int>{0, 2} << "Target Plane # 3 was distroyed";
        QTest::newRow("1 and 2") << QList<int>{1, 2} << "Target Plane # 3 was distroyed";
        QTest::newRow("all three") << QList<int>{0, 1, 2} << "Target Plane # 3 was distroyed";
    }
    void severalTargetsInOneTick() {
        QFETCH(QList<int>, inside);
        QFETCH(QString, message);
        StartedCockpit c;
        scatterTargets(c);
        for (int i = 0; i < 3; ++i) c.f.Tplane[i].setVisible(true);
        // Targets at (5000+10i, 8000+5i) each hold the rocket at (5100, 7800) in their windows.
        for (int i : inside) placeTarget(c, i, 5000 + 10 * i, 8000 + 5 * i);
        hover(c, 5100, 7800);
        stepRocket(c.sim);
        QVERIFY(!c.s.rocketFlying);
        for (int i = 0; i < 3; ++i) QCOMPARE(c.f.Tplane[i].visible(), !inside.contains(i));
        QCOMPARE(c.f.InfoBox.caption(), message);
    }

    // A target that is not shown is not there to hit: a rocket passing the
    // last place of a hidden or destroyed target flies on, silently.
    void onlyShownTargetsAreHit_data() {
        QTest::addColumn<bool>("destroyedFirst");
        QTest::newRow("targets hidden") << false;
        QTest::newRow("target destroyed by an earlier rocket") << true;
    }
    // On the destroyed path, the first hit ends the flight, and the second hover puts the rocket
    // back in flight for the real check.
    void onlyShownTargetsAreHit() {
        QFETCH(bool, destroyedFirst);
        StartedCockpit c;
        scatterTargets(c);
        placeTarget(c, 2, 5000, 8000);
        if (destroyedFirst) {
            c.f.Tplane[2].setVisible(true);
            hover(c, 5100, 7800);
            stepRocket(c.sim);
            QCOMPARE(c.f.InfoBox.caption(), QString("Target Plane # 3 was distroyed"));
            c.f.InfoBox.setCaption(QString());
        }
        QVERIFY(!c.f.Tplane[2].visible());
        hover(c, 5100, 7800);
        stepRocket(c.sim);
        QVERIFY(c.s.rocketFlying);
        QVERIFY(c.f.InfoBox.caption().isEmpty());
        QVERIFY(!c.f.Tplane[2].visible());
    }

    // A second shot mid-flight throws the flight away: one step later the state matches a fresh
    // launch exactly, and the step is back at 1.
    void shootTwiceRestartsTheLaunch() {
        StartedCockpit twice, once;
        for (StartedCockpit* c : {&twice, &once}) {
            scatterTargets(*c);
            c->s.planeX = 2000;
            c->s.altitude = 4000;
            c->s.speedX = 150;
        }
        twice.f.Command12.press();
        for (int n = 0; n < 30; ++n) stepRocket(twice.sim);
        // The rocket has moved well away first, so the restart cannot match the fresh launch by
        // chance.
        QVERIFY(twice.s.rocketX > 2500);
        twice.f.Command12.press();
        stepRocket(twice.sim);
        once.f.Command12.press();
        stepRocket(once.sim);
        QCOMPARE(twice.s.rocketStep, std::int64_t(1));
        QCOMPARE(twice.s.rocketX, once.s.rocketX);
        QCOMPARE(twice.s.rocketAltitude, once.s.rocketAltitude);
        QCOMPARE(twice.s.rocketSpeedX, once.s.rocketSpeedX);
        QCOMPARE(twice.s.rocketSpeedY, once.s.rocketSpeedY);
        QCOMPARE(twice.s.rocketPush, once.s.rocketPush);
    }

    // A parked rocket sits width/54 ahead for heading 0, which is 41.67 m for width 2250, and
    // width/20 for heading 1: 112.5 m for width 2250 and 50 m for width 1000. In both headings it
    // sits 400 m below the plane.
    void parking_data() {
        QTest::addColumn<int>("heading");
        QTest::addColumn<double>("spriteWidth");
        QTest::addColumn<double>("x");
        QTest::newRow("heading 0") << 0 << 2250.0 << 1234 + 2250.0 / 54;
        QTest::newRow("heading 1") << 1 << 2250.0 << 1234 + 112.5;
        QTest::newRow("heading 1, narrowed") << 1 << 1000.0 << 1234 + 50.0;
    }
    void parking() {
        QFETCH(int, heading);
        QFETCH(double, spriteWidth);
        QFETCH(double, x);
        StartedCockpit c;
        c.s.heading = heading;
        c.f.plane[heading].setWidth(spriteWidth);
        c.s.planeX = 1234;
        c.s.altitude = 2000;
        c.s.rocketStep = 7;
        stepRocket(c.sim);
        QVERIFY(!c.s.rocketFlying);
        QVERIFY(near(c.s.rocketX, x));
        QCOMPARE(c.s.rocketAltitude, 1600.0);
        // Parking leaves the step count as it was.
        QCOMPARE(c.s.rocketStep, std::int64_t(7));
    }

    void parkedRocketHitsNothing() {
        StartedCockpit c;
        // The parked rocket at about (1275.7, 1600) is 75.7 m right of and 500 m below this
        // target, inside its window. Yet nothing is hit, because only a flying rocket is tested.
        placeTarget(c, 0, 1200, 2100);  // the parked rocket lies inside this window
        c.f.Tplane[0].setVisible(true);
        c.s.planeX = 1234;
        c.s.altitude = 2000;
        stepRocket(c.sim);
        QVERIFY(c.f.Tplane[0].visible());
        QVERIFY(c.f.InfoBox.caption().isEmpty());
    }

    void rocketSeesThisTicksTargetPositions() {
        // All three targets start at 1100 m, 5500 m on the first pass; before
        // it their positions are still zero.
        StartedCockpit c;
        c.f.Command9.press();
        // The rocket is 400 m right of and 200 m below the place all three targets take on the
        // first pass. A hit on all three shows that the target pass ran before the rocket step in
        // the same tick.
        hover(c, 1500, 5300);
        c.ticks(1);
        QCOMPARE(c.f.InfoBox.caption(), QString("Target Plane # 3 was distroyed"));
        for (int i = 0; i < 3; ++i) QVERIFY(!c.f.Tplane[i].visible());
        c.ticks(3);
        QCOMPARE(c.s.targetClock, std::int64_t(4));  // the targets are still shown: the pass goes on
    }

    void resetClearsTheMessageAndGrounds() {
        StartedCockpit c;
        scatterTargets(c);
        placeTarget(c, 0, 5000, 8000);
        c.f.Tplane[0].setVisible(true);
        hover(c, 5100, 7800);
        stepRocket(c.sim);
        QVERIFY(!c.f.InfoBox.caption().isEmpty());
        // Command1 clears the message and grounds even a freshly armed rocket.
        c.f.Command12.press();
        c.f.Command1.press();
        QVERIFY(c.f.InfoBox.caption().isEmpty());
        QVERIFY(!c.s.rocketFlying);
    }
};

// The tests run without a QApplication.
QTEST_APPLESS_MAIN(TestRocket)
#include "test_rocket.moc"
