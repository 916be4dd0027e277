/*
 * Checks where the scene step puts the cockpit's widgets, in twips, from the simulation state held
 * by a StartedCockpit fixture. Each test either runs whole ticks with c.ticks or calls sceneStep
 * directly after setting fields of c.s, then reads widget coordinates from c.f. The tables trace a
 * common rule: an item's Left is the plane widget's Left (3600 for heading 0, 4320 for heading 1)
 * plus ten times the item's x minus planeX, and its Top is 2040 plus altitude minus the item's
 * height. The last test checks that the U-turn's swap of plane widgets shifts every world item
 * sideways.
 */
#include "support/cockpit_fixture.h"
#include "support/numbers.h"
#include "view/scene.h"

#include <QTest>

namespace {

// A coordinate as the widgets store it: computed in double, kept in single.
double coordinate(const tk::Item& item, const QString& name) {
    // The names must match the "prop" column spelled exactly; any other name ends the whole run
    // through qFatal.
    if (name == "Left") return item.left();
    if (name == "Top") return item.top();
    if (name == "X1") return item.x1();
    if (name == "Y1") return item.y1();
    if (name == "X2") return item.x2();
    if (name == "Y2") return item.y2();
    // qFatal does not return, so the return below only keeps the compiler from warning about a
    // missing value.
    qFatal("unknown property %s", qPrintable(name));
    return 0;
}

}  // namespace

class TestScene : public QObject {
    Q_OBJECT
private slots:
    void firstTickAfterReset_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("prop");
        QTest::addColumn<double>("expected");
        // At rest (planeX 100, altitude 540) the runway's Top is 2130 + altitude = 2670, and the
        // ground line sits at that same height.
        QTest::newRow("runway Left") << "runway" << "Left" << 3600.0;
        QTest::newRow("runway Top") << "runway" << "Top" << 2670.0;
        QTest::newRow("ground Y1") << "ground" << "Y1" << 2670.0;
        QTest::newRow("ground Y2") << "ground" << "Y2" << 2670.0;
        QTest::newRow("ground X1 keeps its layout") << "ground" << "X1" << 0.0;
        QTest::newRow("ground X2 keeps its layout") << "ground" << "X2" << 15240.0;
        for (int i = 0; i < 5; ++i) {
            const QString tree = QString("tree(%1)").arg(i);
            // Tree i stands 300 m further on, so its Left moves 3000 twips per tree: 2600, 5600,
            // up to 14600.
            QTest::addRow("%s Left", qPrintable(tree)) << tree << "Left" << 2600.0 + 3000 * i;
            QTest::addRow("%s Top", qPrintable(tree)) << tree << "Top" << stored(2580 - 525 / 1.3);
        }
        // The rocket sits 2250/54 m ahead of the plane, so its Left is 3600 + 10 × 2250/54, about
        // 4016.67, which is why this value is stored rather than exact.
        QTest::newRow("parked rocket Left") << "Rocket(0)" << "Left" << stored(3600 + 10 * 2250 / 54.0);
        // Parked 400 m below the plane: 2040 + 400 = 2440.
        QTest::newRow("parked rocket Top") << "Rocket(0)" << "Top" << 2440.0;
        // Rocket(1) belongs to heading 1, so the heading-0 scene leaves it where the layout put
        // it.
        QTest::newRow("other rocket stays") << "Rocket(1)" << "Left" << 5400.0;
        QTest::newRow("other rocket stays, Top") << "Rocket(1)" << "Top" << 2400.0;
        // The dashed line's height is rocketAltitude − 220: the parked rocket at 140 m gives −80.
        QTest::newRow("dashed line above the window") << "DesAltline" << "Y1" << -80.0;
        QTest::newRow("dashed line level") << "DesAltline" << "Y2" << -80.0;
        QTest::newRow("dashed line from 0") << "DesAltline" << "X1" << 0.0;
        QTest::newRow("dashed line to the window's width") << "DesAltline" << "X2" << 15360.0;
        QTest::newRow("cloud Left") << "cloud1" << "Left" << 12600.0;
        // The reset drew 0.5: the cloud stands at 1300 m.
        QTest::newRow("cloud Top") << "cloud1" << "Top" << stored(2040 + (540 - 1300) - 1005 / 1.3);
        QTest::newRow("airplane never moves") << "plane(0)" << "Left" << 3600.0;
        QTest::newRow("airplane never moves, Top") << "plane(0)" << "Top" << 2040.0;
    }
    void firstTickAfterReset() {
        QFETCH(QString, item);
        QFETCH(QString, prop);
        QFETCH(double, expected);
        // A fresh fixture for each row, so no row sees what an earlier row's tick changed.
        StartedCockpit c;
        // Where the rocket step parks the rocket under the plane.
        c.s.rocketX = c.s.planeX + 2250.0 / 54;
        c.s.rocketAltitude = c.s.altitude - 400;
        // One whole tick runs every step, not just the scene step; the two checks below confirm
        // that the plane stayed at rest, so the expectations apply.
        c.ticks(1);
        QCOMPARE(c.s.planeX, 100.0);
        QCOMPARE(c.s.altitude, 540.0);
        const tk::Item* widget = c.f.find(item);
        QVERIFY(widget);
        QCOMPARE(coordinate(*widget, prop), expected);
    }

    void everyTargetPlacedShownOrHidden_data() {
        QTest::addColumn<double>("planeX");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("targetX");
        QTest::addColumn<double>("targetY");
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden, ahead and above") << 100.0 << 540.0 << 1100.0 << 5500.0 << false;
        QTest::newRow("hidden, behind and below") << 7000.25 << 9000.5 << 2500.125 << 4000.0 << false;
        QTest::newRow("shown, far ahead") << 300.0 << 2000.0 << 30000.7 << 2600.3 << true;
    }
    void everyTargetPlacedShownOrHidden() {
        QFETCH(double, planeX);
        QFETCH(double, altitude);
        QFETCH(double, targetX);
        QFETCH(double, targetY);
        QFETCH(bool, shown);
        StartedCockpit c;
        c.s.planeX = planeX;
        c.s.altitude = altitude;
        for (int i = 0; i < 3; ++i) {
            c.s.targetX[i] = targetX + 100 * i;
            c.s.targetY[i] = targetY - 10 * i;
            // Both targetDX and targetDY start from values the scene would never compute, so
            // passing proves sceneStep overwrites them with plane minus target.
            c.s.targetDX[i] = 12345;  // what a lock pass left earlier in the tick
            c.s.targetDY[i] = -12345;
            // Visibility is set to the row's value and checked unchanged afterwards. It is not
            // derived from position.
            c.f.Tplane[i].setVisible(shown);
        }
        sceneStep(c.sim);
        for (int i = 0; i < 3; ++i) {
            const double dx = planeX - (targetX + 100 * i);
            const double dy = altitude - (targetY - 10 * i);
            QCOMPARE(c.s.targetDX[i], dx);
            QCOMPARE(c.s.targetDY[i], dy);
            // First row, target 0: dx = 100 − 1100 = −1000, so Left = 3600 + 10000 = 13600; dy =
            // 540 − 5500 = −4960, so Top = −2920.
            QCOMPARE(c.f.Tplane[i].left(), stored(3600 - 10 * dx));
            QCOMPARE(c.f.Tplane[i].top(), stored(2040 + dy));
            QCOMPARE(c.f.Tplane[i].visible(), shown);  // the scene never shows or hides them
        }
    }

    void onlyTheRocketOfTheHeadingMoves_data() {
        QTest::addColumn<int>("heading");
        QTest::addColumn<double>("rocketX");
        QTest::addColumn<double>("rocketAltitude");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        // The plane rests at x 100, altitude 540.
        QTest::newRow("heading 0, flying ahead") << 0 << 400.5 << 900.0 << 3600 + 3005.0 << 2040 - 360.0;
        QTest::newRow("heading 0, behind and low") << 0 << 20.0 << -100.0 << 3600 - 800.0 << 2040 + 640.0;
        // Heading 1 measures from plane(1)'s Left 4320: 4320 + 10 × (0 − 100) = 3320.
        QTest::newRow("heading 1, from plane(1)") << 1 << 0.0 << 140.0 << 4320 - 1000.0 << 2040 + 400.0;
    }
    void onlyTheRocketOfTheHeadingMoves() {
        QFETCH(int, heading);
        QFETCH(double, rocketX);
        QFETCH(double, rocketAltitude);
        QFETCH(double, left);
        QFETCH(double, top);
        StartedCockpit c;
        c.s.heading = heading;
        c.s.rocketX = rocketX;
        c.s.rocketAltitude = rocketAltitude;
        // Assumes heading is 0 or 1. The other rocket's coordinates are recorded before the step
        // to prove it is not touched.
        tk::Item& other = c.f.Rocket[1 - heading];
        const double otherLeft = other.left(), otherTop = other.top();
        sceneStep(c.sim);
        QCOMPARE(c.f.Rocket[heading].left(), left);
        QCOMPARE(c.f.Rocket[heading].top(), top);
        QCOMPARE(other.left(), otherLeft);
        QCOMPARE(other.top(), otherTop);
    }

    void runwayAndGroundLine_data() {
        QTest::addColumn<int>("heading");
        QTest::addColumn<double>("planeX");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("at rest") << 0 << 100.0 << 540.0 << 3600.0 << 2670.0;
        // 3600 − 10 × (2100 − 100) = −16400; 2130 + 4000 = 6130.
        QTest::newRow("past the runway, high") << 0 << 2100.0 << 4000.0 << -16400.0 << 6130.0;
        // 4320 − 10 × (50 − 100) = 4820; the ground's X1 and X2 below stay at the layout's 0 and
        // 15240 whatever the state.
        QTest::newRow("heading 1, before the runway") << 1 << 50.0 << 1000.5 << 4820.0 << 3130.5;
    }
    void runwayAndGroundLine() {
        QFETCH(int, heading);
        QFETCH(double, planeX);
        QFETCH(double, altitude);
        QFETCH(double, left);
        QFETCH(double, top);
        StartedCockpit c;
        c.s.heading = heading;
        c.s.planeX = planeX;
        c.s.altitude = altitude;
        sceneStep(c.sim);
        QCOMPARE(c.f.runway.left(), left);
        QCOMPARE(c.f.runway.top(), top);
        QCOMPARE(c.f.ground.y1(), top);
        QCOMPARE(c.f.ground.y2(), top);
        QCOMPARE(c.f.ground.x1(), 0.0);
        QCOMPARE(c.f.ground.x2(), 15240.0);
    }

    void dashedLineFollowsTheRocket_data() {
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("rocketAltitude");
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<double>("y");
        QTest::newRow("parked, at rest") << 540.0 << 140.0 << 15360.0 << -80.0;
        // Parked 400 m under the plane, the line lies at altitude - 620.
        QTest::newRow("parked, at 5000 m") << 5000.0 << 4600.0 << 15360.0 << 4380.0;
        QTest::newRow("parked, at 620 m") << 620.0 << 220.0 << 15360.0 << 0.0;
        // The line depends only on rocketAltitude, not on the plane's: 3000 − 220 = 2780.
        QTest::newRow("rocket climbing: the line moves down") << 540.0 << 3000.0 << 15360.0 << 2780.0;
        QTest::newRow("rocket fallen") << 540.0 << 539.5 << 15360.0 << 319.5;
        QTest::newRow("window resized") << 540.0 << 140.0 << 20160.0 << -80.0;
    }
    void dashedLineFollowsTheRocket() {
        QFETCH(double, altitude);
        QFETCH(double, rocketAltitude);
        QFETCH(double, windowWidth);
        QFETCH(double, y);
        StartedCockpit c;
        c.s.altitude = altitude;
        c.s.rocketAltitude = rocketAltitude;
        // The width is changed and X1 is moved to 50 before the step, so the checks show that the
        // step stretches the line from 0 to the current window width.
        c.f.main.setWidth(windowWidth);
        c.f.DesAltline.setX1(50);
        sceneStep(c.sim);
        QCOMPARE(c.f.DesAltline.y1(), y);
        QCOMPARE(c.f.DesAltline.y2(), y);
        QCOMPARE(c.f.DesAltline.x1(), 0.0);
        QCOMPARE(c.f.DesAltline.x2(), windowWidth);
    }

    // The U-turn swaps plane(0) (Left 3600) for plane(1) (Left 4320) on its
    // 25th step: the whole world jumps 720 twips right, and back on the next swap.
    void uTurnSwapMovesTheWorld() {
        StartedCockpit c;
        // Only items placed relative to the plane are listed; the rockets, the ground line and the
        // dashed line are left out.
        const QList<tk::Item*> world{&c.f.runway, &c.f.tree[0], &c.f.tree[1], &c.f.tree[2],
                                     &c.f.tree[3], &c.f.tree[4], &c.f.cloud1, &c.f.Tplane[0],
                                     &c.f.Tplane[1], &c.f.Tplane[2]};
        auto lefts = [&] {
            QList<double> out;
            for (tk::Item* item : world) out << item->left();
            return out;
        };
        auto tops = [&] {
            QList<double> out;
            for (tk::Item* item : world) out << item->top();
            return out;
        };
        // Takes the list by value so the recorded "before" lists stay unchanged.
        auto shifted = [](QList<double> v, double by) {
            for (double& x : v) x += by;
            return v;
        };

        // Pressing Command13 starts the U-turn; 24 ticks later the heading is still 0.
        c.f.Command13.press();
        c.ticks(24);
        QCOMPARE(c.s.heading, 0);
        const QList<double> before = lefts(), topsBefore = tops();
        QCOMPARE(c.f.runway.left(), 3600.0);
        c.ticks(1);
        QCOMPARE(c.s.heading, 1);
        // planeX has not changed, so the 720-twip shift comes only from the plane widget's Left
        // changing from 3600 to 4320.
        QCOMPARE(c.s.planeX, 100.0);
        QCOMPARE(lefts(), shifted(before, 720));
        QCOMPARE(tops(), topsBefore);

        // 25 + 35 = 60 ticks after the press the U-turn is over. The positions still carry the 720
        // shift, because heading 1 keeps measuring from plane(1).
        c.ticks(35);  // the U-turn ends
        QVERIFY(!c.s.reversing);
        QCOMPARE(lefts(), shifted(before, 720));
        c.f.Command13.press();
        c.ticks(24);
        QCOMPARE(c.s.heading, 1);
        c.ticks(1);
        QCOMPARE(c.s.heading, 0);
        // After the second swap every Left matches the first snapshot exactly, with no drift left
        // from the round trip.
        QCOMPARE(lefts(), before);
        QCOMPARE(tops(), topsBefore);
    }
};

// Runs the slots without creating a QApplication. The .moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_APPLESS_MAIN(TestScene)
#include "test_scene.moc"
