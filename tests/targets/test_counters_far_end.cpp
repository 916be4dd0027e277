// The two tick counters, targetClock and rocketStep, at the far end of their
// 64-bit range: the targets' closed-form positions stay finite and exact, the
// counts go on by one, and nothing overflows.
//
// How far is meaningful: the target pass places a target at its travel per
// tick times the count. Up to 2^50 ticks the rounding of that product stays
// within a quarter of one tick's travel, whatever the step and the level, so
// every pass moves every target on by about one tick's travel; much beyond
// it the positions stand still or jump. At the timer's fastest, a tick a
// millisecond, 2^50 ticks take 35 years and the end of int64 292 million
// years, so the increment never overflows in use; at the end of int64 the
// positions are meaningless but still finite.

#include "support/cockpit_fixture.h"
#include "support/exact_compare.h"
#include "support/invariants.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kMeaningfulCount = std::int64_t(1) << 50;
constexpr std::int64_t kLastCount = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kTicksPerYear = std::int64_t(1000) * 3600 * 24 * 366;
static_assert(kMeaningfulCount / kTicksPerYear >= 35, "2^50 ticks outlast any session");
static_assert(kLastCount / kTicksPerYear >= 290'000'000, "and the end of int64 all the more");

constexpr int kTicks = 3;  // run the counters up to the far end itself, not past it

double expectedTargetX(const FlightState& s, int i, std::int64_t clock) {
    const double perTick = (5 * s.levelFactor) * (i + 1) * s.sampleTime / 0.109;
    return perTick * double(clock) + s.targetBaseX[i] + 1000;
}

}  // namespace

class TestCountersFarEnd : public QObject {
    Q_OBJECT
private slots:
    void farEnd_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<bool>("meaningful");
        QTest::newRow("up to 2^50") << qint64(kMeaningfulCount - kTicks) << true;
        QTest::newRow("up to the end of int64") << qint64(kLastCount - kTicks) << false;
    }
    void farEnd() {
        QFETCH(qint64, start);
        QFETCH(bool, meaningful);
        StartedCockpit c;
        // The fastest targets: the largest step the menu accepts, level 3.
        c.services.inputAnswers = {QStringLiteral("1")};
        c.f.sampletime_m.press();
        c.f.level3.press();
        c.s.altitude = 3000;
        c.s.speedX = 100;
        c.f.Command9.press();   // show
        c.f.Command11.press();  // and chase target 3
        c.f.TargetIndex.setText(QStringLiteral("3"));
        c.s.targetClock = start;
        // A rocket that has been flying as long, above the ground.
        c.f.Command12.press();
        c.s.rocketStep = start;
        c.s.rocketAltitude = 5000;
        c.s.rocketX = c.s.planeX;
        c.s.rocketSpeedX = c.s.rocketSpeedY = 0;
        c.s.rocketPush = 0;

        double lastX[3] = {};
        for (int t = 1; t <= kTicks; ++t) {
            const std::int64_t clock = c.s.targetClock;
            c.ticks(1);
            QCOMPARE(qint64(c.s.targetClock), qint64(clock + 1));
            QCOMPARE(qint64(c.s.rocketStep), start + t);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE_EXACT(c.s.targetX[i], expectedTargetX(c.s, i, clock));
                QVERIFY(std::isfinite(c.f.Tplane[i].left()) && std::isfinite(c.f.Tplane[i].top()));
                if (meaningful && t > 1) QVERIFY(c.s.targetX[i] > lastX[i]);
                lastX[i] = c.s.targetX[i];
            }
            const QString broken = brokenInvariant(c.sim, c.f.Timer1.interval() == 0);
            QVERIFY2(broken.isEmpty(), qPrintable(broken));
        }
        QCOMPARE(qint64(c.s.targetClock), qint64(meaningful ? kMeaningfulCount : kLastCount));
        QCOMPARE(qint64(c.s.rocketStep), qint64(meaningful ? kMeaningfulCount : kLastCount));
        QVERIFY(c.s.rocketFlying);  // no second launch from a wrapped count
    }
};

QTEST_APPLESS_MAIN(TestCountersFarEnd)
#include "test_counters_far_end.moc"
