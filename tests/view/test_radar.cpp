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
    void clampJudgesTheMappedCoordinate_data() {
        QTest::addColumn<double>("mapped");
        QTest::addColumn<double>("expected");
        // Extent 2415, back-off 135.
        QTest::newRow("inside: mapped") << 1389.0 << 1389.0;
        QTest::newRow("at 0: mapped") << 0.0 << 0.0;
        QTest::newRow("at the far edge: mapped") << 2415.0 << 2415.0;
        QTest::newRow("just negative: 0") << -0.5 << 0.0;
        QTest::newRow("far negative: 0") << -30000.0 << 0.0;
        QTest::newRow("just beyond: edge minus back-off") << 2415.5 << 2280.0;
        QTest::newRow("far beyond: edge minus back-off") << 50000.0 << 2280.0;
    }
    void clampJudgesTheMappedCoordinate() {
        QFETCH(double, mapped);
        QFETCH(double, expected);
        QCOMPARE(radarCoordinate(2415, 135, mapped), expected);
    }

    // An object out of the radar's reach: its blip rests at the edge, tick
    // after tick, for every blip on either axis and on either side.
    void blipOfAFarObjectRestsAtTheEdge_data() {
        QTest::addColumn<QString>("blip");
        QTest::addColumn<double>("dx");  // plane minus object, m
        QTest::addColumn<double>("dy");
        QTest::addColumn<Place>("place");
        QTest::newRow("target, 15000 m to the right") << "Tplanerad(0)" << -15000.0 << 0.0 << Place{1920, 1200};
        QTest::newRow("target, 15000 m to the left") << "Tplanerad(1)" << 15000.0 << 0.0 << Place{0, 1200};
        QTest::newRow("target, 15000 m above") << "Tplanerad(2)" << 0.0 << -15000.0 << Place{840, 0};
        QTest::newRow("target, 15000 m below") << "Tplanerad(1)" << 0.0 << 15000.0 << Place{840, 2280};
        QTest::newRow("target, right and above") << "Tplanerad(0)" << -20000.5 << -13000.25 << Place{1920, 0};
        QTest::newRow("target, just within reach") << "Tplanerad(2)" << -12150.0 << -12000.0 << Place{2055, 0};
        QTest::newRow("rocket, 15000 m to the right") << "rocket_rad" << -15000.0 << 0.0 << Place{1920, 1200};
        QTest::newRow("rocket, 15000 m to the left") << "rocket_rad" << 15000.0 << 0.0 << Place{0, 1200};
        QTest::newRow("rocket, 15000 m above") << "rocket_rad" << 0.0 << -15000.0 << Place{840, 0};
        QTest::newRow("rocket, 15000 m below") << "rocket_rad" << 0.0 << 15000.0 << Place{840, 2280};
        // The runway blip: dx and dy are the plane's offsets from the
        // runway's start at altitude 0, and its Top comes back to 10 above the edge.
        QTest::newRow("runway, 20000 m behind") << "runway_rad" << 20000.0 << 540.0 << Place{0, 1389};
        QTest::newRow("runway, 20000 m ahead") << "runway_rad" << -20000.0 << 540.0 << Place{1800, 1389};
        QTest::newRow("runway, 11000 m below") << "runway_rad" << 0.0 << 11000.0 << Place{840, 2405};
        QTest::newRow("runway, 14000 m above (plane below it)") << "runway_rad" << 0.0 << -14000.0 << Place{840, 0};
    }
    void blipOfAFarObjectRestsAtTheEdge() {
        QFETCH(QString, blip);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(Place, place);
        StartedCockpit c;
        c.s.planeX = 5000;
        c.s.altitude = 30000;
        if (blip.startsWith("Tplanerad")) {
            const int i = blip.mid(10, 1).toInt();
            c.f.Tplane[i].setVisible(true);
            c.s.targetDX[i] = dx;
            c.s.targetDY[i] = dy;
        } else if (blip == "rocket_rad") {
            c.s.rocketFlying = true;
            c.s.rocketX = c.s.planeX - dx;
            c.s.rocketAltitude = c.s.altitude - dy;
        } else {
            c.s.planeX = 100 + dx;
            c.s.altitude = dy;
        }
        tk::Item* item = c.f.find(blip);
        QVERIFY(item);
        for (int step = 0; step < 3; ++step) {
            radarStep(c.sim);
            QVERIFY(item->visible());
            QCOMPARE(item->left(), place.left);
            QCOMPARE(item->top(), place.top);
        }
    }

    // Where a blip was plays no part: found beyond an edge, it takes its
    // mapped place at once.
    void previousPlacePlaysNoPart_data() {
        QTest::addColumn<QString>("blip");
        QTest::addColumn<Place>("previous");
        QTest::addColumn<Place>("mapped");
        // Rocket 300 m ahead, 200 m below; runway at rest; target 1000 m ahead, 500 m up.
        QTest::newRow("rocket, Top") << "rocket_rad" << Place{900, -5} << Place{870, 1220};
        QTest::newRow("rocket, Left") << "rocket_rad" << Place{-5, 900} << Place{870, 1220};
        QTest::newRow("rocket, both") << "rocket_rad" << Place{-5, -5} << Place{870, 1220};
        QTest::newRow("rocket, beyond the bottom") << "rocket_rad" << Place{840, 2500} << Place{870, 1220};
        QTest::newRow("runway, Top") << "runway_rad" << Place{840, -0.5} << Place{840, 1389};
        QTest::newRow("runway, beyond the right") << "runway_rad" << Place{3000, 1389} << Place{840, 1389};
        QTest::newRow("target, Top") << "Tplanerad(2)" << Place{1000, -1} << Place{940, 1150};
        QTest::newRow("target, beyond the right") << "Tplanerad(2)" << Place{2340, 1150} << Place{940, 1150};
    }
    void previousPlacePlaysNoPart() {
        QFETCH(QString, blip);
        QFETCH(Place, previous);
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
        QTest::newRow("above 10800 m: rests 10 above the edge") << 100.0 << 11000.0
            << QList<Place>{{840, 2405}, {840, 2405}, {840, 2405}};
        QTest::newRow("far past the runway: rests left") << 20000.0 << 540.0
            << QList<Place>{{0, 1389}, {0, 1389}};
        QTest::newRow("far before it: rests right") << -20000.0 << 540.0
            << QList<Place>{{2055 - 255, 1389}, {2055 - 255, 1389}};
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
        QTest::newRow("flying, previous place beyond the bottom") << true << Place{840, 2500} << Place{1140, 1400};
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
    // it goes straight to its mapped place.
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
        c.s.targetDX[1] = -15000;  // out of reach: the blip rests at the edge
        radarStep(c.sim);
        QVERIFY(c.f.Tplanerad[1].visible());
        QVERIFY(!c.f.Tplanerad[0].visible());
        QVERIFY(!c.f.Tplanerad[2].visible());
        QCOMPARE(c.f.Tplanerad[1].left(), 1920.0);
        c.f.Tplane[1].setVisible(false);
        c.s.targetDX[1] = -1000;
        radarStep(c.sim);
        QVERIFY(!c.f.Tplanerad[1].visible());
        QCOMPARE(c.f.Tplanerad[1].left(), 1920.0);

        c.f.Tplane[1].setVisible(true);  // within reach now
        radarStep(c.sim);
        QVERIFY(c.f.Tplanerad[1].visible());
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
