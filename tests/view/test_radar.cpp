#include "support/cockpit_fixture.h"
#include "support/numbers.h"
#include "view/radar.h"
#include "view/scene.h"

#include <QTest>

namespace {

// The radar area is 2055 x 2415; plane_rad (135 x 135) stands at 840, 1200.
struct Place {
    double left, top;
};

}  // namespace

Q_DECLARE_METATYPE(Place)

class TestRadar : public QObject {
    Q_OBJECT
private slots:
    void clampJudgesThePreviousCoordinate_data() {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("mapped");
        QTest::addColumn<double>("expected");
        // Extent 2415, back-off 135.
        QTest::newRow("inside: mapped") << 1200.0 << 1389.0 << 1389.0;
        QTest::newRow("inside, mapped beyond: still mapped") << 1200.0 << 5000.0 << 5000.0;
        QTest::newRow("inside, mapped negative: still mapped") << 10.0 << -300.0 << -300.0;
        QTest::newRow("at 0: mapped") << 0.0 << 700.0 << 700.0;
        QTest::newRow("at the far edge: mapped") << 2415.0 << 700.0 << 700.0;
        QTest::newRow("just negative: 0") << -0.5 << 700.0 << 0.0;
        QTest::newRow("negative, mapped negative: 0") << -300.0 << -300.0 << 0.0;
        QTest::newRow("just beyond: edge minus back-off") << 2415.5 << 700.0 << 2280.0;
        QTest::newRow("beyond, mapped beyond: edge") << 2700.0 << 2700.0 << 2280.0;
    }
    void clampJudgesThePreviousCoordinate() {
        QFETCH(double, current);
        QFETCH(double, mapped);
        QFETCH(double, expected);
        QCOMPARE(radarCoordinate(current, 2415, 135, mapped), expected);
    }

    // An object out of the radar's reach: its blip blinks between the mapped
    // place beyond the edge and the edge itself.
    void blipOfAFarTargetBlinks_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<double>("dx");  // plane minus target
        QTest::addColumn<double>("dy");
        QTest::addColumn<QList<Place>>("places");
        QTest::newRow("15000 m to the right") << 0 << -15000.0 << 0.0
            << QList<Place>{{2340, 1200}, {1920, 1200}, {2340, 1200}, {1920, 1200}};
        QTest::newRow("15000 m to the left") << 1 << 15000.0 << 0.0
            << QList<Place>{{-660, 1200}, {0, 1200}, {-660, 1200}, {0, 1200}};
        QTest::newRow("15000 m above") << 2 << 0.0 << -15000.0
            << QList<Place>{{840, -300}, {840, 0}, {840, -300}, {840, 0}};
        QTest::newRow("15000 m below") << 1 << 0.0 << 15000.0
            << QList<Place>{{840, 2700}, {840, 2280}, {840, 2700}, {840, 2280}};
        QTest::newRow("within reach") << 2 << -12150.0 << -12000.0
            << QList<Place>{{2055, 0}, {2055, 0}};
        QTest::newRow("right and above") << 0 << -20000.5 << -13000.25
            << QList<Place>{{stored(840 + 2000.05), stored(1200 - 1300.025)}, {1920, 0},
                            {stored(840 + 2000.05), stored(1200 - 1300.025)}};
    }
    void blipOfAFarTargetBlinks() {
        QFETCH(int, target);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(QList<Place>, places);
        StartedCockpit c;
        c.f.Tplane[target].setVisible(true);
        c.s.targetDX[target] = dx;
        c.s.targetDY[target] = dy;
        for (int step = 0; step < places.size(); ++step) {
            radarStep(c.sim);
            const tk::Item& blip = c.f.Tplanerad[target];
            QVERIFY(blip.visible());
            QCOMPARE(blip.left(), places[step].left);
            QCOMPARE(blip.top(), places[step].top);
        }
    }

    // A blip found at a negative coordinate goes to 0 whatever its object's
    // place; the mapped place is used from the next tick on.
    void negativePreviousCoordinateGoesToZeroFirst_data() {
        QTest::addColumn<QString>("blip");
        QTest::addColumn<Place>("previous");
        QTest::addColumn<Place>("first");
        QTest::addColumn<Place>("mapped");
        // Rocket 300 m ahead, 200 m below; runway at rest; target 1000 m ahead, 500 m up.
        QTest::newRow("rocket, Top") << "rocket_rad" << Place{900, -5} << Place{870, 0} << Place{870, 1220};
        QTest::newRow("rocket, Left") << "rocket_rad" << Place{-5, 900} << Place{0, 1220} << Place{870, 1220};
        QTest::newRow("rocket, both") << "rocket_rad" << Place{-5, -5} << Place{0, 0} << Place{870, 1220};
        QTest::newRow("runway, Top") << "runway_rad" << Place{840, -0.5} << Place{840, 0} << Place{840, 1389};
        QTest::newRow("target, Top") << "Tplanerad(2)" << Place{1000, -1} << Place{940, 0} << Place{940, 1150};
    }
    void negativePreviousCoordinateGoesToZeroFirst() {
        QFETCH(QString, blip);
        QFETCH(Place, previous);
        QFETCH(Place, first);
        QFETCH(Place, mapped);
        StartedCockpit c;
        c.s.rocketFlying = true;
        c.s.rocketX = c.s.planeX + 300;
        c.s.rocketAltitude = c.s.altitude - 200;
        c.f.Tplane[2].setVisible(true);
        c.s.targetDX[2] = -1000;
        c.s.targetDY[2] = -500;
        tk::Item* item = c.f.find(blip);
        QVERIFY(item);
        item->setLeft(previous.left);
        item->setTop(previous.top);
        radarStep(c.sim);
        QCOMPARE(item->left(), first.left);
        QCOMPARE(item->top(), first.top);
        radarStep(c.sim);
        QCOMPARE(item->left(), mapped.left);
        QCOMPARE(item->top(), mapped.top);
    }

    // The runway blip stands one plane-blip height below altitude 0, and
    // comes back to 10 above the bottom edge, not its own height of 15.
    void runwayBlip_data() {
        QTest::addColumn<double>("planeX");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<QList<Place>>("places");
        QTest::newRow("at rest") << 100.0 << 540.0 << QList<Place>{{840, 1389}, {840, 1389}};
        QTest::newRow("flying on") << 2600.0 << 3000.0 << QList<Place>{{590, 1635}};
        QTest::newRow("at 10800 m: on the edge") << 100.0 << 10800.0
                                                  << QList<Place>{{840, 2415}, {840, 2415}};
        QTest::newRow("above 10800 m: blinks") << 100.0 << 11000.0
            << QList<Place>{{840, 2435}, {840, 2405}, {840, 2435}, {840, 2405}};
        QTest::newRow("far past the runway: blinks left") << 20000.0 << 540.0
            << QList<Place>{{-1150, 1389}, {0, 1389}, {-1150, 1389}};
        QTest::newRow("far before it: blinks right") << -20000.0 << 540.0
            << QList<Place>{{2850, 1389}, {2055 - 255, 1389}, {2850, 1389}};
    }
    void runwayBlip() {
        QFETCH(double, planeX);
        QFETCH(double, altitude);
        QFETCH(QList<Place>, places);
        StartedCockpit c;
        c.s.planeX = planeX;
        c.s.altitude = altitude;
        for (int step = 0; step < places.size(); ++step) {
            radarStep(c.sim);
            QCOMPARE(c.f.runway_rad.left(), places[step].left);
            QCOMPARE(c.f.runway_rad.top(), places[step].top);
        }
    }

    void rocketBlip_data() {
        QTest::addColumn<bool>("flying");
        QTest::addColumn<Place>("previous");
        QTest::addColumn<Place>("expected");
        // The rocket 3000 m ahead and 2000 m below the plane.
        QTest::newRow("parked: on the plane") << false << Place{1500, 600} << Place{840, 1200};
        QTest::newRow("parked: on the plane, no clamp") << false << Place{-50, 3000} << Place{840, 1200};
        QTest::newRow("flying") << true << Place{840, 1200} << Place{1140, 1400};
        QTest::newRow("flying, blip beyond the bottom") << true << Place{840, 2500} << Place{1140, 2280};
    }
    void rocketBlip() {
        QFETCH(bool, flying);
        QFETCH(Place, previous);
        QFETCH(Place, expected);
        StartedCockpit c;
        c.s.altitude = 4000;
        c.s.rocketFlying = flying;
        c.s.rocketX = c.s.planeX + 3000;
        c.s.rocketAltitude = c.s.altitude - 2000;
        c.f.rocket_rad.setLeft(previous.left);
        c.f.rocket_rad.setTop(previous.top);
        radarStep(c.sim);
        QCOMPARE(c.f.rocket_rad.left(), expected.left);
        QCOMPARE(c.f.rocket_rad.top(), expected.top);
        QVERIFY(c.f.rocket_rad.visible());
    }

    // Hiding a target hides its blip and leaves it where it was; shown again,
    // the clamp first judges that old place.
    void targetBlipFollowsItsTarget() {
        StartedCockpit c;
        for (int i = 0; i < 3; ++i) {
            c.f.Tplanerad[i].setVisible(true);
            c.f.Tplanerad[i].setLeft(500 + i);
            c.f.Tplanerad[i].setTop(600 + i);
            c.s.targetDX[i] = -1000;
            c.s.targetDY[i] = 0;
        }
        radarStep(c.sim);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!c.f.Tplanerad[i].visible());
            QCOMPARE(c.f.Tplanerad[i].left(), 500.0 + i);
            QCOMPARE(c.f.Tplanerad[i].top(), 600.0 + i);
        }

        c.f.Tplane[1].setVisible(true);
        c.s.targetDX[1] = -15000;  // out of reach: the blip ends beyond the edge
        radarStep(c.sim);
        QVERIFY(c.f.Tplanerad[1].visible());
        QVERIFY(!c.f.Tplanerad[0].visible());
        QVERIFY(!c.f.Tplanerad[2].visible());
        QCOMPARE(c.f.Tplanerad[1].left(), 2340.0);
        c.f.Tplane[1].setVisible(false);
        radarStep(c.sim);
        QVERIFY(!c.f.Tplanerad[1].visible());
        QCOMPARE(c.f.Tplanerad[1].left(), 2340.0);

        c.s.targetDX[1] = -1000;  // now within reach
        c.f.Tplane[1].setVisible(true);
        radarStep(c.sim);
        QVERIFY(c.f.Tplanerad[1].visible());
        QCOMPARE(c.f.Tplanerad[1].left(), 1920.0);
        radarStep(c.sim);
        QCOMPARE(c.f.Tplanerad[1].left(), 940.0);
    }

    void xButtonHidesAndMenuShows() {
        StartedCockpit c;
        QVERIFY(c.f.radar.visible());
        c.f.Command10.press();
        QVERIFY(!c.f.radar.visible());
        c.f.Command10.press();
        QVERIFY(!c.f.radar.visible());
        c.f.showradar_m.press();
        QVERIFY(c.f.radar.visible());
        c.f.showradar_m.press();
        QVERIFY(c.f.radar.visible());
    }

    // The radar step reads the offsets that the scene step wrote earlier in
    // the same tick, and runs whether or not the radar itself is shown.
    void hiddenRadarGoesOnThroughTheTick() {
        StartedCockpit c;
        c.f.Command10.press();
        c.f.Tplane[1].setVisible(true);
        c.s.targetX[1] = c.s.planeX + 5000;
        c.s.targetY[1] = 3540;
        c.s.targetDX[1] = 777;  // stale: the scene step replaces it
        c.ticks(1);
        QCOMPARE(c.f.runway_rad.left(), 840.0);
        QCOMPARE(c.f.runway_rad.top(), 1389.0);
        QVERIFY(c.f.Tplanerad[1].visible());
        QCOMPARE(c.f.Tplanerad[1].left(), 1340.0);
        QCOMPARE(c.f.Tplanerad[1].top(), 900.0);
        QVERIFY(!c.f.radar.visible());
        c.f.showradar_m.press();
        QVERIFY(c.f.radar.visible());
        QCOMPARE(c.f.Tplanerad[1].left(), 1340.0);
    }

    // While the main window itself is not visible, the tick skips the radar
    // but still runs the scene.
    void skippedWhileTheWindowIsNotVisible() {
        StartedCockpit c;
        c.f.main.setVisible(false);
        c.f.Tplane[2].setVisible(true);
        c.ticks(2);
        QCOMPARE(c.f.runway.top(), 2670.0);
        QCOMPARE(c.f.runway_rad.left(), 840.0);
        QCOMPARE(c.f.runway_rad.top(), 1320.0);  // its layout place
        QVERIFY(!c.f.Tplanerad[2].visible());
        QCOMPARE(c.f.Tplanerad[2].left(), 1560.0);

        c.f.main.setVisible(true);
        c.ticks(1);
        QCOMPARE(c.f.runway_rad.top(), 1389.0);
        QVERIFY(c.f.Tplanerad[2].visible());
    }
};

QTEST_APPLESS_MAIN(TestRadar)
#include "test_radar.moc"
