// The pace arithmetic on the substitutable clock: when ticks fall due, how
// the achieved pace is measured, and the menu entries that set it.

#include "support/fake_services.h"
#include "cockpit/pace.h"
#include "toolkit/main_form.h"

#include <QTest>

#include <cmath>

namespace {

// A driver as the window is one: wakes when the pace asks it to, `late`
// seconds after that, runs the ticks due and counts them.
struct Driver {
    FakeServices clock;
    Pace pace;
    double step = 0.15;
    long ticks = 0;
    long wakeUps = 0;
    int mostAtOnce = 0;
    double lastWake = -1;

    void wake() {
        const double now = clock.clock();
        lastWake = now;
        ++wakeUps;
        const int due = pace.ticksDue(now, step);
        mostAtOnce = std::max(mostAtOnce, due);
        for (int i = 0; i < due; ++i) {
            pace.tickRan(now, step);
            ++ticks;
        }
    }
    // Runs for `seconds` of wall time, waking when asked plus `late`.
    void run(double seconds, double late) {
        const double end = clock.now + seconds;
        while (true) {
            const double next = pace.nextWake(lastWake) + late;
            if (next > end) break;
            clock.now = std::max(next, clock.now);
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
        QTest::newRow("hundred times") << int(PaceSpeed::Hundred) << 0.15 << 0.0015;
        QTest::newRow("real time") << int(PaceSpeed::RealTime) << 0.15 << 0.15;
        QTest::newRow("ten times") << int(PaceSpeed::TenTimes) << 0.15 << 0.015;
        QTest::newRow("quarter") << int(PaceSpeed::Quarter) << 0.15 << 0.6;
        QTest::newRow("tenth") << int(PaceSpeed::Tenth) << 0.15 << 1.5;
        QTest::newRow("calibrated step at real time") << int(PaceSpeed::RealTime) << 0.0014 << 0.0014;
        QTest::newRow("calibrated step at ten times: faster than the timer")
            << int(PaceSpeed::TenTimes) << 0.0014 << 0.00014;
        QTest::newRow("calibrated step at a hundred times") << int(PaceSpeed::Hundred) << 0.0014 << 0.000014;
    }
    void gap() {
        QFETCH(int, speed);
        QFETCH(double, step);
        QFETCH(double, gap);
        Pace pace;
        pace.setSpeed(PaceSpeed(speed), 0);
        QCOMPARE(pace.gap(step), gap);
    }

    // One wake-up may run the ticks of a frame and a late frame: few at
    // slow paces, many at fast ones, never without bound.
    void mostAtOnce_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("frame");
        QTest::addColumn<int>("most");
        QTest::newRow("full speed, 17 ms frames") << int(PaceSpeed::Full) << 0.15 << 0.017 << 34;
        QTest::newRow("full speed, 144 Hz") << int(PaceSpeed::Full) << 0.15 << 0.007 << 14;
        QTest::newRow("real time: a few") << int(PaceSpeed::RealTime) << 0.15 << 0.017 << Pace::kFewestAtOnce;
        QTest::newRow("hundred times, calibrated")
            << int(PaceSpeed::Hundred) << 0.0014 << 0.017 << int(std::ceil(0.034 / 0.000014));
        QTest::newRow("hundred times, a tiny step: bounded")
            << int(PaceSpeed::Hundred) << 1e-6 << 0.017 << Pace::kMostAtOnce;
    }
    void mostAtOnce() {
        QFETCH(int, speed);
        QFETCH(double, step);
        QFETCH(double, frame);
        QFETCH(int, most);
        Pace pace;
        pace.setFramePeriod(frame);
        pace.setSpeed(PaceSpeed(speed), 0);
        QCOMPARE(pace.mostAtOnce(step), most);
    }

    // Over a minute of wall time, the ticks keep to the pace whether the
    // wake-ups come on time or late, the driver wakes at most once a frame,
    // and a late wake-up catches up what one frame may, never in a burst.
    void ticksKeepThePace_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("late");
        QTest::addColumn<double>("perSecond");
        QTest::addColumn<double>("wakeUpsPerSecond");
        const double frames = 60;
        QTest::newRow("full speed, on time") << int(PaceSpeed::Full) << 0.15 << 0.0 << 1000.0 << frames;
        QTest::newRow("full speed, late") << int(PaceSpeed::Full) << 0.15 << 0.004 << 1000.0 << frames;
        QTest::newRow("real time, on time") << int(PaceSpeed::RealTime) << 0.15 << 0.0 << 1 / 0.15 << 1 / 0.15;
        QTest::newRow("real time, late") << int(PaceSpeed::RealTime) << 0.15 << 0.004 << 1 / 0.15 << 1 / 0.15;
        QTest::newRow("tenth") << int(PaceSpeed::Tenth) << 0.15 << 0.0003 << 0.1 / 0.15 << 0.1 / 0.15;
        QTest::newRow("ten times") << int(PaceSpeed::TenTimes) << 0.15 << 0.0003 << 10 / 0.15 << 10 / 0.15;
        QTest::newRow("calibrated, real time, late: by the frame")
            << int(PaceSpeed::RealTime) << 0.0014 << 0.0002 << 1 / 0.0014 << frames;
        QTest::newRow("calibrated, ten times: faster than the timer")
            << int(PaceSpeed::TenTimes) << 0.0014 << 0.0001 << 10 / 0.0014 << frames;
        QTest::newRow("calibrated, a hundred times")
            << int(PaceSpeed::Hundred) << 0.0014 << 0.001 << 100 / 0.0014 << frames;
    }
    void ticksKeepThePace() {
        QFETCH(int, speed);
        QFETCH(double, step);
        QFETCH(double, late);
        QFETCH(double, perSecond);
        QFETCH(double, wakeUpsPerSecond);
        Driver d;
        d.step = step;
        d.pace.setFramePeriod(1.0 / 60);
        d.pace.setSpeed(PaceSpeed(speed), d.clock.now);
        d.run(60, late);
        QVERIFY2(std::abs(d.ticks / 60.0 - perSecond) <= perSecond * 0.005 + 1 / 60.0,
                 qPrintable(QString::number(d.ticks / 60.0)));
        QVERIFY2(d.wakeUps / 60.0 <= wakeUpsPerSecond * 1.005 + 1 / 60.0,
                 qPrintable(QString::number(d.wakeUps / 60.0)));
        QVERIFY(d.mostAtOnce <= d.pace.mostAtOnce(step));
    }

    // A frame that comes late runs the ticks it missed; one later still
    // runs what a frame may and leaves the rest due for the next frame.
    void aLateFrameCatchesUp() {
        Driver d;
        d.pace.setFramePeriod(0.017);
        d.pace.setSpeed(PaceSpeed::Full, d.clock.now);
        d.wake();
        QCOMPARE(d.ticks, 1L);
        d.clock.now += 0.017;
        d.wake();
        QCOMPARE(d.ticks, 18L);
        d.clock.now += 0.045;  // late by more than a frame, less than a stall
        d.wake();
        QCOMPARE(d.ticks, 18L + 34);
        d.clock.now += 0.017;
        d.wake();
        QCOMPARE(d.ticks, 18L + 45 + 17);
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

    void noTickWhilePaused() {
        Pace pace;
        pace.restart(99);
        QCOMPARE(pace.ticksDue(99.0005, 0.15), 1);  // full speed: one a millisecond
        QCOMPARE(pace.ticksDue(99.0105, 0.15), 11);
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
    // pace, the slowest included; where a wake-up runs many ticks, to within
    // a tick a second.
    void realTimeFactor_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("within");  // relative
        QTest::newRow("real time") << int(PaceSpeed::RealTime) << 0.15 << 1.0 << 1e-6;
        QTest::newRow("tenth: a tick every 1.5 s") << int(PaceSpeed::Tenth) << 0.15 << 0.1 << 1e-6;
        QTest::newRow("quarter") << int(PaceSpeed::Quarter) << 0.15 << 0.25 << 1e-6;
        QTest::newRow("ten times, calibrated") << int(PaceSpeed::TenTimes) << 0.0014 << 10.0 << 1.4e-4;
        QTest::newRow("hundred times, calibrated") << int(PaceSpeed::Hundred) << 0.0014 << 100.0 << 1.4e-5;
    }
    void realTimeFactor() {
        QFETCH(int, speed);
        QFETCH(double, step);
        QFETCH(double, factor);
        QFETCH(double, within);
        Driver d;
        d.step = step;
        d.pace.setSpeed(PaceSpeed(speed), d.clock.now);
        d.run(10, 0);
        QVERIFY2(std::abs(d.pace.realTimeFactor(d.clock.now) - factor) < factor * within,
                 qPrintable(QString::number(d.pace.realTimeFactor(d.clock.now), 'g', 9)));
    }

    // About 71,000 ticks a second, 1190 a frame: the last second ran at the
    // full pace for half a second, then at half of it. Measured over that
    // second, 75×; over the last few frames alone it would read 50×.
    void theFactorSpansASecondAtTheFastestPace() {
        Pace pace;
        const double step = 0.0014, frame = 1.0 / 60;
        double now = 0;
        for (int i = 1; i <= 120; ++i) {
            now = i * frame;
            const int ticks = now > 1.5 + 1e-9 ? 595 : 1190;
            for (int t = 0; t < ticks; ++t) pace.tickRan(now, step);
        }
        QCOMPARE(qRound(pace.realTimeFactor(now)), 75);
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
