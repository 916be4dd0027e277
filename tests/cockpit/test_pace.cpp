// The pace arithmetic on the substitutable clock: when ticks fall due, how
// the achieved pace is measured, and the menu entries that set it.

#include "support/fake_services.h"
#include "cockpit/pace.h"
#include "toolkit/main_form.h"

#include <QTest>

#include <cmath>

namespace {

// A driver as the window is one: wakes when the next tick is due, `late`
// seconds after it, runs the ticks due and counts them.
struct Driver {
    FakeServices clock;
    Pace pace;
    double step = 0.15;
    long ticks = 0;
    int mostAtOnce = 0;

    void wake() {
        const double now = clock.clock();
        const int due = pace.ticksDue(now, step);
        mostAtOnce = std::max(mostAtOnce, due);
        for (int i = 0; i < due; ++i) {
            pace.tickRan(now, step);
            ++ticks;
        }
    }
    // Runs for `seconds` of wall time, waking at every due time plus `late`.
    void run(double seconds, double late) {
        const double end = clock.now + seconds;
        while (true) {
            const double next = std::max(pace.nextDue(), clock.now + Pace::kShortestGap) + late;
            if (next > end) break;
            clock.now = next;
            wake();
        }
        clock.now = end;
    }
};

}  // namespace

class TestPace : public QObject {
    Q_OBJECT
private slots:
    void gap_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("gap");
        QTest::newRow("full speed keeps the millisecond") << int(PaceSpeed::Full) << 0.15 << 0.001;
        QTest::newRow("real time") << int(PaceSpeed::RealTime) << 0.15 << 0.15;
        QTest::newRow("ten times") << int(PaceSpeed::TenTimes) << 0.15 << 0.015;
        QTest::newRow("quarter") << int(PaceSpeed::Quarter) << 0.15 << 0.6;
        QTest::newRow("tenth") << int(PaceSpeed::Tenth) << 0.15 << 1.5;
        QTest::newRow("calibrated step at real time") << int(PaceSpeed::RealTime) << 0.0014 << 0.0014;
        QTest::newRow("calibrated step at ten times: capped") << int(PaceSpeed::TenTimes) << 0.0014 << 0.001;
    }
    void gap() {
        QFETCH(int, speed);
        QFETCH(double, step);
        QFETCH(double, gap);
        Pace pace;
        pace.setSpeed(PaceSpeed(speed), 0);
        QCOMPARE(pace.gap(step), gap);
    }

    // Over a minute of wall time, the ticks keep to the pace whether the
    // wake-ups come on time or late, and a late wake-up catches up in a few
    // ticks, never in a burst.
    void ticksKeepThePace_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("late");
        QTest::addColumn<double>("perSecond");
        QTest::newRow("real time, on time") << int(PaceSpeed::RealTime) << 0.15 << 0.0 << 1 / 0.15;
        QTest::newRow("real time, late") << int(PaceSpeed::RealTime) << 0.15 << 0.004 << 1 / 0.15;
        QTest::newRow("tenth") << int(PaceSpeed::Tenth) << 0.15 << 0.0003 << 0.1 / 0.15;
        QTest::newRow("ten times") << int(PaceSpeed::TenTimes) << 0.15 << 0.0003 << 10 / 0.15;
        QTest::newRow("calibrated, real time, late") << int(PaceSpeed::RealTime) << 0.0014 << 0.0002 << 1 / 0.0014;
        QTest::newRow("calibrated, ten times: a tick a millisecond")
            << int(PaceSpeed::TenTimes) << 0.0014 << 0.0001 << 1000.0;
    }
    void ticksKeepThePace() {
        QFETCH(int, speed);
        QFETCH(double, step);
        QFETCH(double, late);
        QFETCH(double, perSecond);
        Driver d;
        d.step = step;
        d.pace.setSpeed(PaceSpeed(speed), d.clock.now);
        d.run(60, late);
        QVERIFY2(std::abs(d.ticks / 60.0 - perSecond) <= perSecond * 0.005 + 1 / 60.0,
                 qPrintable(QString::number(d.ticks / 60.0)));
        QVERIFY(d.mostAtOnce <= Pace::kMostTicksAtOnce);
    }

    void aStallIsForgiven() {
        Driver d;
        d.pace.setSpeed(PaceSpeed::TenTimes, d.clock.now);  // a tick every 15 ms
        d.run(1, 0);
        const long before = d.ticks;
        d.clock.now += 10;  // a modal box was open for ten seconds
        d.wake();
        QCOMPARE(d.ticks - before, 1L);
        QCOMPARE(d.pace.nextDue(), d.clock.now + 0.015);
    }

    void noTickWhilePausedOrAtFullSpeed() {
        Pace pace;
        QCOMPARE(pace.ticksDue(100, 0.15), 0);  // full speed: the timer's own pace
        pace.setSpeed(PaceSpeed::RealTime, 100);
        QCOMPARE(pace.ticksDue(100, 0.15), 1);  // due at once
        pace.setPaused(true, 100);
        QCOMPARE(pace.ticksDue(200, 0.15), 0);
        pace.setPaused(false, 200);
        QCOMPARE(pace.ticksDue(200, 0.15), 1);
        pace.tickRan(200, 0.15);
        QCOMPARE(pace.ticksDue(200.1, 0.15), 0);
        QCOMPARE(pace.ticksDue(200.15, 0.15), 1);
    }

    // The measured pace is the simulated time over the wall time, at every
    // pace, the slowest included.
    void realTimeFactor_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("factor");
        QTest::newRow("real time") << int(PaceSpeed::RealTime) << 0.15 << 1.0;
        QTest::newRow("tenth: a tick every 1.5 s") << int(PaceSpeed::Tenth) << 0.15 << 0.1;
        QTest::newRow("quarter") << int(PaceSpeed::Quarter) << 0.15 << 0.25;
        QTest::newRow("ten times, calibrated: capped") << int(PaceSpeed::TenTimes) << 0.0014 << 1.4;
    }
    void realTimeFactor() {
        QFETCH(int, speed);
        QFETCH(double, step);
        QFETCH(double, factor);
        Driver d;
        d.step = step;
        d.pace.setSpeed(PaceSpeed(speed), d.clock.now);
        d.run(10, 0);
        QVERIFY2(std::abs(d.pace.realTimeFactor(d.clock.now) - factor) < factor * 1e-6,
                 qPrintable(QString::number(d.pace.realTimeFactor(d.clock.now))));
    }

    void fullSpeedIsMeasuredToo() {
        FakeServices clock;
        Pace pace;
        for (int i = 0; i < 3000; ++i) {
            clock.now += 0.001;
            pace.tickRan(clock.now, 0.15);
        }
        QCOMPARE(qRound(pace.realTimeFactor(clock.now) * 1000), 150'000);
        QCOMPARE(pace.caption(clock.now), QStringLiteral("150\u00D7 real time"));
    }

    void noFactorWhilePausedOrStopped() {
        Driver d;
        d.pace.setSpeed(PaceSpeed::RealTime, d.clock.now);
        QCOMPARE(d.pace.realTimeFactor(d.clock.now), 0.0);  // nothing measured yet
        d.run(5, 0);
        QCOMPARE(d.pace.caption(d.clock.now), QStringLiteral("1.0\u00D7 real time"));
        // The ticks stop (a crash): after a second the pace reads 0.
        d.clock.now += 1.01;
        QCOMPARE(d.pace.realTimeFactor(d.clock.now), 0.0);
        d.pace.setPaused(true, d.clock.now);
        QCOMPARE(d.pace.realTimeFactor(d.clock.now), 0.0);
        QCOMPARE(d.pace.caption(d.clock.now), QStringLiteral("Paused"));
    }

    void entriesFollowThePace() {
        MainForm f;
        Pace pace;
        FakeServices clock;
        int changes = 0, steps = 0;
        wirePaceEntries(f, pace, [&] { return clock.clock(); }, [&] { ++changes; }, [&] { ++steps; });
        QVERIFY(f.pace_full.checked() && !f.pause_m.checked() && !f.step_m.enabled());

        f.step_m.press();  // not paused: no tick
        QCOMPARE(steps, 0);
        f.pause_m.press();
        QVERIFY(pace.paused() && f.pause_m.checked() && f.step_m.enabled());
        f.step_m.press();
        f.step_m.press();
        QCOMPARE(steps, 2);

        f.pace_x025.press();
        QCOMPARE(pace.speed(), PaceSpeed::Quarter);
        QVERIFY(pace.paused());  // the pace does not end the pause
        int checked = 0;
        for (const tk::Item* e : f.pace_m.children()) checked += e->checked();
        QCOMPARE(checked, 1);
        QVERIFY(f.pace_x025.checked());

        f.pause_m.press();
        QVERIFY(!pace.paused() && !f.pause_m.checked() && !f.step_m.enabled());
        QCOMPARE(changes, 3);
    }
};

QTEST_APPLESS_MAIN(TestPace)
#include "test_pace.moc"
