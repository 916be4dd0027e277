// The observer hooks: each command tells what it did, once; the laws are
// shown to the observer before they write; every tick ends with one call.

#include "support/cockpit_fixture.h"
#include "support/exact_compare.h"
#include "support/recording_observer.h"

#include <QTest>

#include <functional>

// Lets a data column hold a lambda: QTest::addColumn<Action> and QFETCH need the type registered
// with Qt's meta-type system.
Q_DECLARE_METATYPE(std::function<void(StartedCockpit&)>)

namespace {

using Action = std::function<void(StartedCockpit&)>;
using Events = std::vector<SimEvent>;

// Joins the recorded events into one space-separated string, so a row's whole expected sequence is
// one QString, and no events give an empty one. Each name is picked by its event's integer value,
// so the list has to keep SimEvent's order.
QString names(const Events& events) {
    static const char* const kNames[] = {"AutopilotOn", "AutopilotOff", "GainsApplied", "LockEngaged",
                                         "LockReleased", "UTurn", "Crash", "Reset"};
    QStringList out;
    for (SimEvent e : events) out << kNames[int(e)];
    return out.join(' ');
}

}  // namespace

class TestSimObserver : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs an action on a started cockpit with every event it should raise, in order.
    // The reset rows expect Reset before the AutopilotOff or LockReleased that the reset itself
    // brings. The two apply rows show that only a bad angle gain holds back GainsApplied.
    void commandsTellWhatTheyDid_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("expected");
        QTest::newRow("autopilot on") << Action([](StartedCockpit& c) { c.f.Command7.press(); })
                                      << "AutopilotOn";
        QTest::newRow("F3 twice") << Action([](StartedCockpit& c) {
            c.f.AutoActivate_m.press();
            c.f.AutoActivate_m.press();
        }) << "AutopilotOn AutopilotOff";
        QTest::newRow("apply") << Action([](StartedCockpit& c) {
            c.f.AngleGainTxtBox.setText("0.02");
            c.f.Command18.press();
        }) << "GainsApplied";
        QTest::newRow("apply, thrust gain not a number") << Action([](StartedCockpit& c) {
            c.f.AngleGainTxtBox.setText("0.02");
            c.f.ThrustGainTxtBox.setText("x");
            c.f.Command18.press();
        }) << "GainsApplied";
        QTest::newRow("apply, angle gain not a number") << Action([](StartedCockpit& c) {
            c.f.AngleGainTxtBox.setText("x");
            c.f.Command18.press();
        }) << "";
        QTest::newRow("lock and unlock") << Action([](StartedCockpit& c) {
            c.f.Command11.press();
            c.f.Command11.press();
        }) << "LockEngaged LockReleased";
        QTest::newRow("reverse") << Action([](StartedCockpit& c) { c.f.reverse_m.press(); }) << "UTurn";
        QTest::newRow("reset") << Action([](StartedCockpit& c) { c.f.Engine_ON_M.press(); }) << "Reset";
        QTest::newRow("reset with the autopilot on") << Action([](StartedCockpit& c) {
            c.f.Command7.press();
            c.f.Command1.press();
        }) << "AutopilotOn Reset AutopilotOff";
        QTest::newRow("reset with targets shown and locked") << Action([](StartedCockpit& c) {
            c.f.Command9.press();
            c.f.Command11.press();
            c.f.Command1.press();
        }) << "LockEngaged Reset LockReleased";
        // Placed at x 5000, one metre above the 540 ground level that start-up sets and falling,
        // so a single tick is expected to end in Crash.
        QTest::newRow("crash off the runway") << Action([](StartedCockpit& c) {
            c.s.planeX = 5000;
            c.s.altitude = 541;
            c.s.speedY = -10;
            c.ticks(1);
        }) << "Crash";
        // Commands that change the flight without a mark: brakes, thrust and three plain ticks add
        // no event.
        QTest::newRow("brakes and thrust: nothing to mark") << Action([](StartedCockpit& c) {
            c.f.Command14.press();
            c.f.Command4.press();
            c.ticks(3);
        }) << "";
    }
    void commandsTellWhatTheyDid() {
        QFETCH(Action, action);
        QFETCH(QString, expected);
        StartedCockpit c;
        RecordingObserver watch;
        // Set directly rather than through watch, so the fan plays no part and this observer alone
        // fills the slot.
        c.sim.observer = &watch;
        action(c);
        QCOMPARE(names(watch.events), expected);
    }

    // With the autopilot off and no lock engaged, ticks call only the end-of-tick hook: seven
    // ticks, seven calls, none of the laws.
    void oneTickDonePerTick() {
        StartedCockpit c;
        RecordingObserver watch;
        c.sim.observer = &watch;
        c.ticks(7);
        QCOMPARE(watch.ticks, 7);
        QCOMPARE(watch.autopilotCalls, 0);
        QCOMPARE(watch.lockCalls, 0);
    }

    // The autopilot's thrust law adds to the thrust: the hook must see the
    // thrust before the step writes the new one.
    void autopilotHookSeesTheStateBeforeTheStep() {
        StartedCockpit c;
        RecordingObserver watch;
        c.sim.observer = &watch;
        c.f.Command7.press();
        // Set after the autopilot is on, so the hook's view of the thrust can be told apart from
        // what the step then writes, which must equal the limited term the hook was shown.
        c.s.thrust = 300;
        c.ticks(1);
        QCOMPARE(watch.autopilotCalls, 1);
        QCOMPARE_EXACT(watch.thrustSeen, 300.0);
        QCOMPARE_EXACT(watch.terms.thrust.base, 300.0);
        QVERIFY(c.s.thrust != 300);
        QCOMPARE_EXACT(c.s.thrust, watch.terms.limited.thrust);
        QCOMPARE_EXACT(c.s.wingAngle, watch.terms.limited.wingAngle);
    }

    // While a desired-value box holds no number the step applies nothing,
    // and so tells nothing.
    void noHookWhileTheAutopilotWaitsForNumbers() {
        StartedCockpit c;
        RecordingObserver watch;
        c.sim.observer = &watch;
        c.f.Command7.press();
        // Both boxes hold text the step is expected not to read as a number: one with a trailing
        // point, one with a letter.
        c.f.Text4.setText("3.");
        c.f.Text3.setText("5x");
        c.ticks(2);
        QCOMPARE(watch.autopilotCalls, 0);
        QCOMPARE(watch.ticks, 2);
    }

    void lockHookSeesTheChosenTarget() {
        StartedCockpit c;
        RecordingObserver watch;
        c.sim.observer = &watch;
        c.f.Command9.press();
        // The box counts targets from 1 and the hook from 0, so "2" arrives as target 1.
        c.f.TargetIndex.setText("2");
        c.f.Command11.press();
        c.s.thrust = 123;
        c.ticks(1);
        QCOMPARE(watch.lockCalls, 1);
        QCOMPARE(watch.target, 1);
        QCOMPARE_EXACT(watch.thrustSeen, 123.0);
        // The law's horizontal distance runs from the plane to a point 250 short of the chosen
        // target's x.
        QCOMPARE_EXACT(c.s.targetX[1] - 250 - c.s.planeX, watch.law.dx);
    }
};

QTEST_APPLESS_MAIN(TestSimObserver)
#include "test_sim_observer.moc"
