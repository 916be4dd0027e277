// The sampler: marks land on the tick they belong to, the strips follow the
// flight, and detaching stops all of it.

#include "support/cockpit_fixture.h"
#include "support/exact_compare.h"
#include "telemetry/sampler.h"

#include <QTest>

#include <cmath>
#include <functional>

using telemetry::EventMark;
using telemetry::Sampler;

// Checks a Sampler attached as the sim's observer. Each event mark lands on its 1-based tick, with
// a time equal to the running sum of 0.15 s steps, and marks from one tick keep their order.
// Stored marks are capped at kEventCapacity, dropping the oldest, and marks waiting between two
// ticks are capped at kPendingCapacity, keeping the first. Every strip's last point follows the
// latest tick. Detaching or destroying the sampler clears the observer, and attaching again starts
// from zero. These two declarations let an Action and a SimEvent serve as QTest data columns.
Q_DECLARE_METATYPE(std::function<void(StartedCockpit&)>)
Q_DECLARE_METATYPE(SimEvent)

namespace {

using Action = std::function<void(StartedCockpit&)>;
// A command pressed after these ticks and before the next one belongs to tick kTicksBefore + 1.
constexpr int kTicksBefore = 10;

// Scans the marks oldest first and returns the first one of the given event, or null when there is
// none.
const EventMark* firstMark(const Sampler& sampler, SimEvent event) {
    for (std::size_t i = 0; i < sampler.events().size(); ++i)
        if (sampler.events()[i].event == event) return &sampler.events()[i];
    return nullptr;
}

}  // namespace

class TestSampler : public QObject {
    Q_OBJECT
private slots:
    // After kTicksBefore ticks, the action; a command between two ticks
    // belongs to the next tick, what happens in a tick to that tick.
    void marksLandOnTheirTick_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<SimEvent>("event");
        QTest::addColumn<int>("tick");
        // After the ten ticks, the next tick is number 11.
        const int next = kTicksBefore + 1;
        QTest::newRow("autopilot on") << Action([](StartedCockpit& c) { c.f.Command7.press(); })
                                      << SimEvent::AutopilotOn << next;
        QTest::newRow("autopilot off") << Action([](StartedCockpit& c) {
            c.f.Command7.press();
            c.ticks(3);
            c.f.AutoActivate_m.press();
        }) << SimEvent::AutopilotOff << next + 3;
        QTest::newRow("gains applied") << Action([](StartedCockpit& c) {
            c.f.contparam.press();
            c.f.AngleGainTxtBox.setText("0.02");
            c.f.Command18.press();
        }) << SimEvent::GainsApplied << next;
        QTest::newRow("lock engaged") << Action([](StartedCockpit& c) {
            c.f.Command9.press();
            c.f.lock_m.press();
        }) << SimEvent::LockEngaged << next;
        QTest::newRow("lock released by hiding the targets") << Action([](StartedCockpit& c) {
            c.f.Command9.press();
            c.f.Command11.press();
            c.ticks(5);
            c.f.show_m.press();
        }) << SimEvent::LockReleased << next + 5;
        QTest::newRow("U-turn") << Action([](StartedCockpit& c) { c.f.Command13.press(); }) << SimEvent::UTurn
                                << next;
        QTest::newRow("reset") << Action([](StartedCockpit& c) { c.f.Engine_ON_M.press(); }) << SimEvent::Reset
                               << next;
        QTest::newRow("crash, in the tick it happens") << Action([](StartedCockpit& c) {
            c.s.planeX = 5000;
            c.s.altitude = 541;
            c.s.speedY = -10;
            c.ticks(1);
        }) << SimEvent::Crash << next;
        QTest::newRow("crash after a few ticks of falling") << Action([](StartedCockpit& c) {
            c.s.planeX = 5000;
            c.s.altitude = 552;
            // The same fall needs several ticks here, so the crash lands on the third tick after
            // the action, tick 13.
            c.s.speedY = -30;  // about 4.6 m a tick: ground in the third
            c.ticks(3);
        }) << SimEvent::Crash << next + 2;
    }
    void marksLandOnTheirTick() {
        QFETCH(Action, action);
        QFETCH(SimEvent, event);
        QFETCH(int, tick);
        StartedCockpit c;
        Sampler sampler;
        sampler.attach(c.sim);
        c.ticks(kTicksBefore);
        action(c);
        // Four more ticks make sure any waiting mark has been written down.
        c.ticks(4);
        const EventMark* mark = firstMark(sampler, event);
        QVERIFY(mark);
        QCOMPARE(int(mark->tick), tick);
        double time = 0;
        // The expected time is built as a running sum of 0.15, which can differ in its last bits
        // from tick × 0.15. The exact comparison below relies on that sum.
        for (int i = 0; i < tick; ++i) time += 0.15;
        QCOMPARE_EXACT(mark->time, time);
    }

    void marksOfOneTickKeepTheirOrder() {
        StartedCockpit c;
        Sampler sampler;
        sampler.attach(c.sim);
        c.f.Command7.press();
        c.ticks(1);
        c.f.Command1.press();  // reset: switches the autopilot off
        // Only the AutopilotOn mark from tick 1 is stored at this point.
        QCOMPARE(int(sampler.events().size()), 1);  // the reset's marks wait for a tick
        c.ticks(1);
        // Tick 2 adds Reset and then AutopilotOff, in the order they happened.
        QCOMPARE(int(sampler.events().size()), 3);
        QCOMPARE(sampler.events()[1].event, SimEvent::Reset);
        QCOMPARE(sampler.events()[2].event, SimEvent::AutopilotOff);
        QCOMPARE(int(sampler.events()[2].tick), 2);
    }

    void marksAreBounded() {
        StartedCockpit c;
        Sampler sampler;
        sampler.attach(c.sim);
        // Forty rounds beyond the capacity make the store drop its oldest marks.
        const int rounds = int(Sampler::kEventCapacity) + 40;
        for (int i = 0; i < rounds; ++i) {
            c.f.Command14.press();  // brakes: no mark
            c.f.Command13.press();
            c.ticks(1);
        }
        QCOMPARE(sampler.events().size(), Sampler::kEventCapacity);
        QCOMPARE(int(sampler.events().back().tick), rounds);
        // Each round adds one U-turn mark on its own tick, so the first mark kept is always on
        // tick rounds − kEventCapacity + 1, which is 41.
        QCOMPARE(int(sampler.events()[0].tick), rounds - int(Sampler::kEventCapacity) + 1);

        // Between two ticks only so many marks wait; the first ones stay.
        c.s.reversing = false;  // the lock engages only outside a U-turn
        // The presses take turns engaging and releasing the lock. Only the first kPendingCapacity
        // wait, so this batch starts with LockEngaged, and the mark just before it is still from
        // tick rounds.
        for (int i = 0; i < 3 * Sampler::kPendingCapacity; ++i) c.f.Command11.press();
        c.ticks(1);
        QCOMPARE(sampler.events().back().event, SimEvent::LockReleased);
        QCOMPARE(sampler.events()[sampler.events().size() - Sampler::kPendingCapacity].event,
                 SimEvent::LockEngaged);
        QCOMPARE(int(sampler.events()[sampler.events().size() - Sampler::kPendingCapacity - 1].tick), rounds);
    }

    void stripsFollowTheFlight() {
        StartedCockpit c;
        Sampler sampler;
        sampler.attach(c.sim);
        c.f.Command7.press();
        c.ticks(50);
        QCOMPARE(int(sampler.ticks()), 50);
        // Each span has its own strip, and the last point of each holds the latest tick.
        for (int span = 0; span < Sampler::kSpanCount; ++span) {
            const telemetry::Strip& strip = sampler.strip(span);
            QCOMPARE(strip.span(), Sampler::kSpans[span]);
            const telemetry::StripPoint& last = strip[strip.size() - 1];
            QCOMPARE_EXACT(last.time, sampler.time());
            // Speed is stored in km/h from the magnitude of speedX, altitude in km, and the wing
            // angle in degrees.
            QCOMPARE(last.hi[telemetry::kSpeed], float(std::abs(c.s.speedX) * 3.6));
            QCOMPARE(last.hi[telemetry::kAltitude], float(c.s.altitude / 1000));
            QCOMPARE(last.hi[telemetry::kThrust], float(c.s.thrust));
            QCOMPARE(last.hi[telemetry::kWing], float(c.s.wingAngle * 180 / double(c.s.piValue)));
            // The desired 500 km/h goes to m/s and back before it is narrowed to float.
            QCOMPARE(last.desiredSpeed, float(double(500.0f) / 3.6 * 3.6));
            QCOMPARE(last.desiredAltitude, 3.0f);
        }
        c.f.Command7.press();  // off: no desired values from now on
        c.ticks(1);
        const telemetry::Strip& strip = sampler.strip(0);
        // NaN in a strip point means no desired value, because the autopilot is off.
        QVERIFY(std::isnan(strip[strip.size() - 1].desiredSpeed));
        QVERIFY(std::isnan(strip[strip.size() - 1].desiredAltitude));
    }

    void detachingStopsSamplingAndAttachingStartsAfresh() {
        StartedCockpit c;
        Sampler sampler;
        sampler.attach(c.sim);
        // attach makes the sampler the sim's observer.
        QCOMPARE(c.sim.observer, static_cast<SimObserver*>(&sampler));
        c.f.Command13.press();
        c.ticks(5);
        sampler.detach();
        QVERIFY(!c.sim.observer);
        c.f.Command7.press();
        c.ticks(5);
        QCOMPARE(int(sampler.ticks()), 5);
        // Only the U-turn from before detaching is kept. The autopilot switch-on and the later
        // ticks are not seen.
        QCOMPARE(int(sampler.events().size()), 1);

        sampler.attach(c.sim);
        // Attaching again clears the tick count, time, marks and strips.
        QCOMPARE(int(sampler.ticks()), 0);
        QCOMPARE(sampler.time(), 0.0);
        QVERIFY(sampler.events().empty());
        QCOMPARE(int(sampler.strip(1).size()), 0);
    }

    void destroyingDetaches() {
        StartedCockpit c;
        {
            Sampler sampler;
            sampler.attach(c.sim);
        }
        QVERIFY(!c.sim.observer);
        // This tick must not reach the destroyed sampler.
        c.ticks(1);
    }
};

// An appless main: the tests run without a QApplication.
QTEST_APPLESS_MAIN(TestSampler)
#include "test_sampler.moc"
