#include "support/cockpit_fixture.h"
#include "support/numbers.h"
#include "view/scene.h"

#include <QTest>

namespace {

// Screen place of the cloud with the plane(0) sprite (3600, 2040) and the
// layout cloud (1935 x 1005).
double cloudLeft(double planeX, double cloudX) { return stored(3600 - 10 * (planeX - cloudX)); }
double cloudTop(double altitude, double cloudAltitude) {
    return stored(2040 + (altitude - cloudAltitude) - 1005 / 1.3);
}

constexpr double kUnused = 0.987654;  // a random number nobody should draw

}  // namespace

class TestCloud : public QObject {
    Q_OBJECT
private slots:
    // A cloud is out of view only strictly beyond an edge of the window
    // (15360 x 11520); then it is recycled 1000 m ahead, 400..1600 m above.
    void outOfViewIsRecycledAhead_data() {
        QTest::addColumn<double>("planeX");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("cloudX");
        QTest::addColumn<double>("cloudAltitude");
        QTest::addColumn<double>("r");
        QTest::addColumn<bool>("gone");
        QTest::newRow("in view") << 100.0 << 540.0 << 1000.0 << 1300.0 << 0.3 << false;
        QTest::newRow("left, beyond") << 100.0 << 540.0 << -500.0 << 1300.0 << 0.0 << true;
        QTest::newRow("left edge exactly") << 100.0 << 540.0 << -453.5 << 1300.0 << 0.3 << false;
        QTest::newRow("left edge, just beyond") << 100.0 << 540.0 << -453.75 << 1300.0 << 0.3 << true;
        QTest::newRow("right edge exactly") << 100.0 << 540.0 << 1276.0 << 1300.0 << 0.3 << false;
        QTest::newRow("right edge, just beyond") << 100.0 << 540.0 << 1276.25 << 1300.0 << 0.123456 << true;
        QTest::newRow("above") << 5000.0 << 3000.0 << 5500.0 << 6000.0 << 0.999999 << true;
        QTest::newRow("below, the plane far up") << 5000.0 << 12000.0 << 5500.0 << 1005.0 << 0.5 << true;
    }
    void outOfViewIsRecycledAhead() {
        QFETCH(double, planeX);
        QFETCH(double, altitude);
        QFETCH(double, cloudX);
        QFETCH(double, cloudAltitude);
        QFETCH(double, r);
        QFETCH(bool, gone);
        StartedCockpit c;
        c.s.planeX = planeX;
        c.s.altitude = altitude;
        c.s.cloudX = cloudX;
        c.s.cloudAltitude = cloudAltitude;
        c.services.randoms = {r, kUnused};
        sceneStep(c.sim);

        // This tick shows the cloud where it was; a new one appears next tick.
        QCOMPARE(c.f.cloud1.left(), cloudLeft(planeX, cloudX));
        QCOMPARE(c.f.cloud1.top(), cloudTop(altitude, cloudAltitude));
        QCOMPARE(c.s.cloudGone, gone ? 1 : 0);
        if (!gone) {
            QCOMPARE(c.s.cloudX, cloudX);
            QCOMPARE(c.s.cloudAltitude, cloudAltitude);
            QCOMPARE(c.services.randoms.size(), size_t(2));
            return;
        }
        QCOMPARE(c.s.cloudX, planeX + 1000);
        QCOMPARE(c.s.cloudAltitude, altitude + double(float(1200 * r + 400)));
        QCOMPARE(c.services.randoms.size(), size_t(1));

        sceneStep(c.sim);
        QCOMPARE(c.f.cloud1.left(), cloudLeft(planeX, planeX + 1000));
        QCOMPARE(c.f.cloud1.top(), cloudTop(altitude, c.s.cloudAltitude));
        QCOMPARE(c.s.cloudGone, 0);  // a new cloud ahead is in view in this window
    }

    // Heading 1: the new cloud is put below the plane; if that is under the
    // cloud's height (1005), the next tick lifts it there.
    void headingOnePutsTheCloudBelow_data() {
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("recycledAltitude");
        QTest::addColumn<double>("nextAltitude");
        QTest::newRow("at rest on the runway") << 540.0 << 0.5 << -460.0 << 1005.0;
        QTest::newRow("low, r 0") << 1500.0 << 0.0 << 1100.0 << 1100.0;
        QTest::newRow("just under the cloud's height") << 2000.0 << 0.5 << 1000.0 << 1005.0;
        QTest::newRow("high") << 6000.0 << 0.75 << 4700.0 << 4700.0;
    }
    void headingOnePutsTheCloudBelow() {
        QFETCH(double, altitude);
        QFETCH(double, r);
        QFETCH(double, recycledAltitude);
        QFETCH(double, nextAltitude);
        StartedCockpit c;
        c.s.heading = 1;  // plane(1) at Left 4320
        c.s.altitude = altitude;
        c.s.cloudX = 1400;  // Left 4320 + 13000: just left the view on the right
        c.s.cloudAltitude = altitude;
        c.services.randoms = {r, kUnused};
        sceneStep(c.sim);
        QCOMPARE(c.f.cloud1.left(), 17320.0);
        QCOMPARE(c.s.cloudGone, 1);
        QCOMPARE(c.s.cloudX, 100.0 - 1000);
        QCOMPARE(c.s.cloudAltitude, recycledAltitude);

        sceneStep(c.sim);
        QCOMPARE(c.s.cloudAltitude, nextAltitude);
        QCOMPARE(c.f.cloud1.top(), stored(2040 + (altitude - nextAltitude) - 1005 / 1.3));
        // 1000 m ahead is 10000 twips left of plane(1): out of view, and it stays there.
        QCOMPARE(c.f.cloud1.left(), 4320.0 - 10000);
        QCOMPARE(c.s.cloudGone, 1);
        QCOMPARE(c.s.cloudX, -900.0);
        QCOMPARE(c.services.randoms.size(), size_t(1));
    }

    // In the restored window (10110 wide) a cloud 1000 m ahead lies beyond the
    // right edge: it is recycled once and then left alone until it has been
    // in view again.
    void recycledOnceWhileOutOfView() {
        StartedCockpit c;
        c.f.main.setWidth(10110);
        c.s.cloudX = -600;  // Left -3400: out on the left
        c.s.cloudAltitude = 1300;
        c.services.randoms = {0.25, 0.5, kUnused};

        sceneStep(c.sim);
        QCOMPARE(c.s.cloudX, 1100.0);
        QCOMPARE(c.s.cloudAltitude, 540.0 + 700);
        QCOMPARE(c.s.cloudGone, 1);

        for (int i = 0; i < 3; ++i) {
            sceneStep(c.sim);
            QCOMPARE(c.f.cloud1.left(), 13600.0);  // beyond 10110
            QCOMPARE(c.s.cloudGone, 1);
            QCOMPARE(c.s.cloudX, 1100.0);
            QCOMPARE(c.s.cloudAltitude, 1240.0);
            QCOMPARE(c.services.randoms.size(), size_t(2));
        }

        c.s.planeX = 600;  // the cloud comes into view
        sceneStep(c.sim);
        QCOMPARE(c.f.cloud1.left(), 8600.0);
        QCOMPARE(c.s.cloudGone, 0);
        QCOMPARE(c.s.cloudX, 1100.0);

        c.s.planeX = 1700;  // and leaves it on the left: recycled again
        sceneStep(c.sim);
        QCOMPARE(c.f.cloud1.left(), -2400.0);
        QCOMPARE(c.s.cloudGone, 1);
        QCOMPARE(c.s.cloudX, 2700.0);
        QCOMPARE(c.s.cloudAltitude, 540.0 + 1000);
        QCOMPARE(c.services.randoms.size(), size_t(1));
    }

    // After a reset the cloud stands at x 1000 (Left 12600); whether the first
    // tick recycles it depends on the window.
    void firstTickAfterReset_data() {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<bool>("recycled");
        QTest::newRow("maximised window: in view") << 15360.0 << false;
        QTest::newRow("restored window: out of view") << 10110.0 << true;
    }
    void firstTickAfterReset() {
        QFETCH(double, windowWidth);
        QFETCH(bool, recycled);
        StartedCockpit c;
        c.f.main.setWidth(windowWidth);
        QCOMPARE(c.s.cloudGone, 0);
        const double startAltitude = c.s.cloudAltitude;
        c.services.randoms = {0.75};
        c.ticks(1);
        QCOMPARE(c.f.cloud1.left(), 12600.0);
        QCOMPARE(c.s.cloudGone, recycled ? 1 : 0);
        QCOMPARE(c.s.cloudX, recycled ? 1100.0 : 1000.0);
        QCOMPARE(c.s.cloudAltitude, recycled ? 540.0 + 1300 : startAltitude);
    }

    void lowCloudLiftedToItsHeight_data() {
        QTest::addColumn<double>("cloudAltitude");
        QTest::addColumn<double>("kept");
        QTest::newRow("far below") << -3000.0 << 1005.0;
        QTest::newRow("just below") << 1004.5 << 1005.0;
        QTest::newRow("at the height") << 1005.0 << 1005.0;
        QTest::newRow("above") << 1005.5 << 1005.5;
    }
    void lowCloudLiftedToItsHeight() {
        QFETCH(double, cloudAltitude);
        QFETCH(double, kept);
        StartedCockpit c;
        c.s.cloudAltitude = cloudAltitude;
        sceneStep(c.sim);
        QCOMPARE(c.s.cloudAltitude, kept);
        QCOMPARE(c.f.cloud1.top(), cloudTop(540, kept));
        QCOMPARE(c.s.cloudGone, 0);
    }
};

QTEST_APPLESS_MAIN(TestCloud)
#include "test_cloud.moc"
