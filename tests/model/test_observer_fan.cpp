// Watchers sharing the simulation's one observer slot: alone, a watcher has
// the slot to itself; with others, each hears every call once, in the order
// they came; leaving gives the slot back to the one left.

#include "support/cockpit_fixture.h"
#include "support/recording_observer.h"

#include <QTest>

class TestObserverFan : public QObject {
    Q_OBJECT
private slots:
    void aLoneWatcherHasTheSlotToItself() {
        StartedCockpit c;
        RecordingObserver a;
        c.sim.watch(&a);
        QCOMPARE(c.sim.observer, static_cast<SimObserver*>(&a));
        c.sim.watch(&a);  // twice is once
        QCOMPARE(c.sim.observer, static_cast<SimObserver*>(&a));
        c.sim.unwatch(&a);
        QVERIFY(!c.sim.observer);
    }

    void everyWatcherHearsEveryCallOnce() {
        StartedCockpit c;
        RecordingObserver a, b;
        c.sim.watch(&a);
        c.sim.watch(&b);
        QCOMPARE(c.sim.observer, static_cast<SimObserver*>(&c.sim.fan));
        c.f.Command7.press();  // the autopilot on: an event, then its law each tick
        c.ticks(3);
        for (const RecordingObserver* w : {&a, &b}) {
            QCOMPARE(w->ticks, 3);
            QCOMPARE(w->autopilotCalls, 3);
            QCOMPARE(w->events, std::vector<SimEvent>{SimEvent::AutopilotOn});
        }
        c.f.Command9.press();  // the targets and the lock: its law too
        c.f.Command7.press();
        c.f.Command11.press();
        c.ticks(1);
        QCOMPARE(a.lockCalls, 1);
        QCOMPARE(b.lockCalls, 1);
    }

    // The one left takes the slot back, so the tick pays for no fan.
    void leavingGivesTheSlotBack_data() {
        QTest::addColumn<int>("leaving");
        QTest::newRow("the first leaves") << 0;
        QTest::newRow("the second leaves") << 1;
    }
    void leavingGivesTheSlotBack() {
        QFETCH(int, leaving);
        StartedCockpit c;
        RecordingObserver w[2];
        c.sim.watch(&w[0]);
        c.sim.watch(&w[1]);
        c.sim.unwatch(&w[leaving]);
        QCOMPARE(c.sim.observer, static_cast<SimObserver*>(&w[1 - leaving]));
        c.ticks(2);
        QCOMPARE(w[leaving].ticks, 0);
        QCOMPARE(w[1 - leaving].ticks, 2);
        RecordingObserver stranger;
        c.sim.unwatch(&stranger);  // not there: nothing changes
        QCOMPARE(c.sim.observer, static_cast<SimObserver*>(&w[1 - leaving]));
    }

    void theFanKeepsOrderAndCapacity() {
        ObserverFan fan;
        RecordingObserver w[ObserverFan::kCapacity + 1];
        for (int i = 0; i < ObserverFan::kCapacity; ++i) QVERIFY(fan.add(&w[i]));
        QVERIFY(!fan.add(&w[ObserverFan::kCapacity]));
        QVERIFY(!fan.add(&w[0]));
        fan.remove(&w[1]);
        QCOMPARE(fan.count(), ObserverFan::kCapacity - 1);
        QCOMPARE(fan.at(0), static_cast<SimObserver*>(&w[0]));
        QCOMPARE(fan.at(1), static_cast<SimObserver*>(&w[2]));
        QCOMPARE(fan.at(2), static_cast<SimObserver*>(&w[3]));
    }
};

QTEST_APPLESS_MAIN(TestObserverFan)
#include "test_observer_fan.moc"
