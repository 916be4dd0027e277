/*
 * Checks the wing gauge, a 600-twip line drawn through the centre of the Shape2 background and
 * tilted by the wing angle. Tests set state on a StartedCockpit, run a full tick or wingGaugeStep
 * alone, and read the line's end points. Expected ends are centre ∓ 300·cos(angle) across and
 * centre ± 300·sin(angle) down, each cut to single precision. Until the first tick, the line keeps
 * its layout ends.
 */
#include "support/cockpit_fixture.h"
#include "support/exact_compare.h"
#include "cockpit/wing_gauge.h"

#include <QTest>

#include <cmath>

class TestWingGauge : public QObject {
    Q_OBJECT
private slots:
    void endPoints_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("y1");
        QTest::addColumn<double>("x2");
        QTest::addColumn<double>("y2");
        // A quarter of 22/7 computed in float, about 0.7857 rad. At that angle 300·cos ≈ 212.06,
        // so x1 = 667.5 − 212.06 = 455.44; 300·sin ≈ 212.2, so y1 = 879.7.
        const double lim = double(22.0f / 7.0f / 4);
        QTest::newRow("level") << 0.0 << 367.5 << 667.5 << 967.5 << 667.5;
        // 300·sin(0.01) ≈ 3.0, so the left end drops to 670.5 and the right end rises to 664.5, 6
        // apart.
        QTest::newRow("0.01: right end 6 twips higher") << 0.01 << 367.52 << 670.5 << 967.48 << 664.5;
        QTest::newRow("upper limit") << lim << 455.44 << 879.7 << 879.56 << 455.3;
        QTest::newRow("lower limit") << -lim << 455.44 << 455.3 << 879.56 << 879.7;
    }
    void endPoints() {
        QFETCH(double, angle);
        QFETCH(double, x1);
        QFETCH(double, y1);
        QFETCH(double, x2);
        QFETCH(double, y2);
        StartedCockpit c;
        // A near-zero sample time lets the tick redraw the gauge while the flight barely moves, so
        // the exact checks below can use the angle as it was set.
        c.s.sampleTime = 1e-9;
        c.s.wingAngle = angle;
        c.ticks(1);
        const tk::Item& w = c.f.wing;
        // The expected values are given to two decimals.
        QVERIFY2(qAbs(w.x1() - x1) < 0.006, qPrintable(QString::number(w.x1(), 'f', 4)));
        QVERIFY2(qAbs(w.y1() - y1) < 0.006, qPrintable(QString::number(w.y1(), 'f', 4)));
        QVERIFY2(qAbs(w.x2() - x2) < 0.006, qPrintable(QString::number(w.x2(), 'f', 4)));
        QVERIFY2(qAbs(w.y2() - y2) < 0.006, qPrintable(QString::number(w.y2(), 'f', 4)));
        // Exactly: true cosine and sine in double precision, each end cut to single.
        QCOMPARE_EXACT(w.x1(), double(float(667.5 - 300 * std::cos(angle))));
        QCOMPARE_EXACT(w.y1(), double(float(667.5 + 300 * std::sin(angle))));
        QCOMPARE_EXACT(w.x2(), double(float(667.5 + 300 * std::cos(angle))));
        QCOMPARE_EXACT(w.y2(), double(float(667.5 - 300 * std::sin(angle))));
        // 600 twips long at every angle.
        QVERIFY(qAbs(std::hypot(w.x2() - w.x1(), w.y2() - w.y1()) - 600) < 1e-3);
    }

    // Setting the angle without a tick leaves the layout ends, with x1 at 960, right of x2 at 360,
    // until the gauge first draws.
    void layoutPositionUntilTheFirstTick() {
        StartedCockpit c;
        c.s.wingAngle = 0.3;
        QCOMPARE(c.f.wing.x1(), 960.0);
        QCOMPARE(c.f.wing.y1(), 720.0);
        QCOMPARE(c.f.wing.x2(), 360.0);
        QCOMPARE(c.f.wing.y2(), 720.0);
    }

    // After one tick at zero angle the line is level at 667.5; the Command3 press and the two
    // Command2 presses must show up as tilt on the very next tick.
    void followsEveryTick() {
        StartedCockpit c;
        c.s.altitude = 3000;
        c.s.speedX = 100;
        c.ticks(1);
        QCOMPARE(c.f.wing.y1(), 667.5);
        c.f.Command3.press();
        c.ticks(1);
        QVERIFY(c.f.wing.y2() < c.f.wing.y1());  // right end up
        c.f.Command2.press();
        c.f.Command2.press();
        c.ticks(1);
        QVERIFY(c.f.wing.y2() > c.f.wing.y1());  // right end down
    }

    // The upper-limit ends appear after a single tick, so the gauge must step after the autopilot
    // has changed the angle within that tick.
    void followsTheAutopilotInTheSameTick() {
        StartedCockpit c;
        c.f.Command7.press();
        c.ticks(1);  // the autopilot sets the upper limit before the gauge step
        QVERIFY(qAbs(c.f.wing.x2() - 879.56) < 0.006);
        QVERIFY(qAbs(c.f.wing.y2() - 455.3) < 0.006);
    }

    // Moving Shape2 to left 220 and top 140 shifts the centre from 667.5 to 767.5 across and 567.5
    // down, so at zero angle x1 = 767.5 − 300 = 467.5 and x2 = 1067.5.
    void centreIsReadFromTheBackgroundEveryTick() {
        StartedCockpit c;
        c.f.Shape2.setLeft(220);
        c.f.Shape2.setTop(140);
        wingGaugeStep(c.sim);
        QCOMPARE(c.f.wing.x1(), 467.5);
        QCOMPARE(c.f.wing.x2(), 1067.5);
        QCOMPARE(c.f.wing.y1(), 567.5);

        // The centre itself is a single-precision value.
        c.f.Shape2.setLeft(120.1);
        c.f.Shape2.setWidth(1095.3);
        wingGaugeStep(c.sim);
        // The centre is rounded to float before 300 is taken off, and the end is rounded again;
        // the next check shows that rounding the whole sum only once gives a different value.
        const float cx = float(double(float(120.1)) + double(float(1095.3)) / 2);
        QCOMPARE_EXACT(c.f.wing.x1(), double(float(double(cx) - 300)));
        QVERIFY(c.f.wing.x1() != double(float(double(float(120.1)) + double(float(1095.3)) / 2 - 300)));
    }

    // The tilt depends on wingAngle alone, so changing heading between two gauge steps must leave
    // y2 exactly where it was.
    void headingDoesNotChangeTheTilt() {
        StartedCockpit c;
        c.s.wingAngle = 0.2;
        wingGaugeStep(c.sim);
        const double y2 = c.f.wing.y2();
        c.s.heading = 1;
        wingGaugeStep(c.sim);
        QCOMPARE(c.f.wing.y2(), y2);
    }
};

QTEST_APPLESS_MAIN(TestWingGauge)
#include "test_wing_gauge.moc"
