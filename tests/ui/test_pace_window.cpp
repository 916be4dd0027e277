// Pause, single step and pace on the real window (offscreen), through its
// automation surface, with a fake wall clock and fake services: the timers'
// wake-ups are delivered by hand, so that no test waits.

#include "support/exact_text.h"
#include "support/fake_services.h"
#include "ui/main_window.h"
#include "ui/scope/scope_window.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// How a tick comes about in a scripted flight.
enum class Drive { FullSpeed, RealTime, Mixed };

}  // namespace

class TestPaceWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeServices> services;
    std::unique_ptr<MainWindow> window;
    qint64 wallNs = 0;

    QObject* named(const QString& name) { return window->findChild<QObject*>(name); }
    QAction* action(const QString& name) { return qobject_cast<QAction*>(named(name)); }
    QTimer* timer1() { return qobject_cast<QTimer*>(named("Timer1")); }
    void click(const char* slot) { QVERIFY(QMetaObject::invokeMethod(window.get(), slot)); }
    void press(const QString& name) { QVERIFY(named(name)->setProperty("Value", true)); }
    QString paceLabel() { return qobject_cast<QLabel*>(window->menuBar()->cornerWidget())->text(); }
    // Delivers a timer's wake-up as the event loop would.
    static void wake(QTimer* timer) { QVERIFY(QMetaObject::invokeMethod(timer, "timeout")); }
    void wakeAt(qint64 ns, QTimer* timer) {
        wallNs = ns;
        wake(timer);
    }

private slots:
    void init() {
        services = std::make_unique<FakeServices>();
        window = std::make_unique<MainWindow>(services.get());
        wallNs = 1'000'000'000;
        window->setWallClock([this] { return wallNs; });
        window->start();  // calibrated on the fake clock: a step of 0.15 s
        // No timer event of the real loop while the window opens: from here
        // on the tests deliver every wake-up.
        timer1()->stop();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        timer1()->start();
        QCOMPARE(window->flightState()["sampleTime"].toDouble(), 0.15);
    }
    void cleanup() {
        window.reset();
        services.reset();
    }

    void entriesAsTheSurfaceNamesThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("pause") << "pause_m" << "&Pause" << "F7" << false << true;
        QTest::newRow("step") << "step_m" << "Step &One Tick" << "Shift+F7" << false << false;
        QTest::newRow("full speed") << "pace_full" << "&Full Speed" << "" << true << true;
        QTest::newRow("hundred times") << "pace_x100" << QString::fromUtf8("10&0× Real Time") << "" << false << true;
        QTest::newRow("ten times") << "pace_x10" << QString::fromUtf8("&10× Real Time") << "" << false << true;
        QTest::newRow("real time") << "pace_x1" << "&Real Time" << "" << false << true;
        QTest::newRow("quarter") << "pace_x025" << "&Quarter Real Time" << "" << false << true;
        QTest::newRow("tenth") << "pace_x01" << "One &Tenth Real Time" << "" << false << true;
    }
    void entriesAsTheSurfaceNamesThem() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        QAction* a = action(name);
        QVERIFY(a);
        QCOMPARE(a->property("Caption").toString(), caption);
        QCOMPARE(a->shortcut().toString(), shortcut);
        QCOMPARE(a->property("Checked").toBool(), checked);
        QCOMPARE(a->isChecked(), checked);
        QCOMPARE(a->property("Enabled").toBool(), enabled);
        QCOMPARE(a->isEnabled(), enabled);
    }

    void entriesSitUnderTheSimulatorMenu() {
        auto* pace = qobject_cast<QMenu*>(named("pace_m"));
        QVERIFY(pace);
        QCOMPARE(pace->property("Caption").toString(), QString("Pa&ce"));
        QStringList entries;
        for (const QAction* a : pace->actions()) entries << a->objectName();
        QCOMPARE(entries, QStringList({"pace_full", "pace_x100", "pace_x10", "pace_x1", "pace_x025", "pace_x01"}));
        QCOMPARE(named("pace_m")->parent(), named("simul_m"));
        QCOMPARE(action("pause_m")->shortcuts(), (QList<QKeySequence>{Qt::Key_F7, Qt::Key_Pause}));
    }

    // Pausing holds Timer1 back: nothing wakes, its interval stays 1, and
    // the corner and the properties say so.
    void pauseStopsEveryWakeUp() {
        QVERIFY(timer1()->isActive());
        click("pause_m_Click");
        QVERIFY(window->property("paused").toBool());
        QVERIFY(action("pause_m")->isChecked() && action("step_m")->isEnabled());
        QVERIFY(!timer1()->isActive());
        QCOMPARE(timer1()->interval(), 1);
        QVERIFY(!window->paceWake().isActive());
        QCOMPARE(paceLabel(), QString("Paused"));
        QCOMPARE(window->property("realTimeFactor").toDouble(), 0.0);
        // Paced and paused: still nothing wakes.
        click("pace_x1_Click");
        QVERIFY(!timer1()->isActive() && !window->paceWake().isActive());
        click("pause_m_Click");
        QVERIFY(!timer1()->isActive() && window->paceWake().isActive());
        // Started from outside while held back: no tick, and held back again.
        click("pause_m_Click");
        timer1()->start();
        wakeAt(wallNs + 1'000'000, timer1());
        QCOMPARE(window->ticksRun(), 0);
        QVERIFY(!timer1()->isActive());
        click("pause_m_Click");
        click("pace_full_Click");
        QVERIFY(timer1()->isActive() && !window->paceWake().isActive());
        QCOMPARE(timer1()->interval(), 1);
        QVERIFY(!action("step_m")->isEnabled());
    }

    void stepRunsOneWholeTickOnlyWhilePaused() {
        // Thrust on, so that every tick moves the plane along the runway.
        for (int i = 0; i < 40; ++i) click("Command4_Click");
        const QVariantMap start = window->flightState();
        click("step_m_Click");
        QCOMPARE(exactText(window->flightState()), exactText(start));  // not paused: nothing
        click("pause_m_Click");
        click("step_m_Click");
        const QVariantMap stepped = window->flightState();
        QVERIFY(exactText(stepped) != exactText(start));
        // The same tick as the timer's, called as a slot.
        std::unique_ptr<FakeServices> otherServices = std::make_unique<FakeServices>();
        MainWindow other(otherServices.get());
        other.setWallClock([this] { return wallNs; });
        other.start();
        qobject_cast<QTimer*>(other.findChild<QObject*>("Timer1"))->stop();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        for (int i = 0; i < 40; ++i) QVERIFY(QMetaObject::invokeMethod(&other, "Command4_Click"));
        QVERIFY(QMetaObject::invokeMethod(&other, "Timer1_Timer"));
        QCOMPARE(exactText(other.flightState()).split(" "), exactText(stepped).split(" "));
        // Timer1_Timer as a slot runs a tick while paused too.
        click("Timer1_Timer");
        QVERIFY(exactText(window->flightState()) != exactText(stepped));
        QCOMPARE(window->ticksRun(), 0);
    }

    void handlersWorkWhilePaused() {
        click("pause_m_Click");
        const double thrust = window->flightState()["thrust"].toDouble();
        press("Command4");  // Thrust UP: the readout at once, the flight at the next tick
        QCOMPARE(named("dispThrust")->property("Caption").toString(), QString::number(thrust + 5));
        const double speed = window->flightState()["speedX"].toDouble();
        QCOMPARE(window->flightState()["speedX"].toDouble(), speed);
        click("step_m_Click");
        QVERIFY(window->flightState()["speedX"].toDouble() != speed);
        // A reset shows the reset state and stays paused.
        press("Command1");
        QCOMPARE(window->flightState()["planeX"].toDouble(), 100.0);
        QVERIFY(window->property("paused").toBool() && !timer1()->isActive());
        QCOMPARE(timer1()->interval(), 1);
    }

    void stepThatCrashesShowsTheCrash() {
        click("pace_x01_Click");
        click("pause_m_Click");
        press("Command13");  // turn round on the runway, then roll off its start
        for (int i = 0; i < 60; ++i) click("step_m_Click");
        for (int i = 0; i < 40; ++i) press("Command4");
        for (int i = 0; i < 400 && timer1()->interval() != 0; ++i) click("step_m_Click");
        QCOMPARE(services->messages, QStringList{"You Crashed"});
        QCOMPARE(timer1()->interval(), 0);
        // No step after a crash; the reset keeps the pause and the pace.
        const QString crashed = exactText(window->flightState());
        click("step_m_Click");
        QCOMPARE(exactText(window->flightState()), crashed);
        press("Command1");
        QCOMPARE(timer1()->interval(), 1);
        QVERIFY(window->property("paused").toBool() && action("pace_x01")->isChecked());
        QVERIFY(!timer1()->isActive() && !window->paceWake().isActive());
        click("pause_m_Click");
        QVERIFY(!timer1()->isActive() && window->paceWake().isActive());
    }

    // The open scope's own timer sleeps while no tick can run: paused or
    // crashed. A single step still shows at once.
    void scopeSleepsWhileNoTickCanRun() {
        click("scope_m_Click");
        ScopeWindow* scope = window->scope();
        QVERIFY(scope && QTest::qWaitForWindowExposed(scope));
        QVERIFY(scope->refreshing());
        click("pause_m_Click");
        QVERIFY(!scope->refreshing());
        const auto ticks = scope->sampler().ticks();
        const int refreshes = scope->refreshes();
        for (int i = 0; i < 40; ++i) press("Command4");
        click("step_m_Click");
        QCOMPARE(scope->sampler().ticks(), ticks + 1);
        QCOMPARE(scope->refreshes(), refreshes + 1);
        QVERIFY(!scope->refreshing());
        click("pause_m_Click");
        QVERIFY(scope->refreshing());
        // Crashed: only a reset brings ticks, and the scope's timer, back.
        press("Command13");
        for (int i = 0; i < 4000 && timer1()->interval() != 0; ++i) click("Timer1_Timer");
        QCOMPARE(timer1()->interval(), 0);
        QVERIFY(!scope->refreshing());
        press("Command1");
        QCOMPARE(timer1()->interval(), 1);
        QVERIFY(scope->refreshing());
    }

    // At a slow pace the program wakes only when a tick is due; an early
    // wake-up runs nothing and sleeps the rest of the gap.
    void pacedTicksWakeOnlyWhenDue() {
        QTimer& wakeUp = window->paceWake();
        click("pace_x025_Click");  // a tick every 0.6 s
        QVERIFY(!timer1()->isActive());
        QCOMPARE(timer1()->interval(), 1);
        QVERIFY(wakeUp.isActive() && wakeUp.isSingleShot());
        wake(&wakeUp);  // due at once
        QCOMPARE(window->ticksRun(), 1);
        QCOMPARE(wakeUp.interval(), 600);
        wakeAt(wallNs + 400'000'000, &wakeUp);
        QCOMPARE(window->ticksRun(), 1);
        QCOMPARE(wakeUp.interval(), 200);
        wakeAt(wallNs + 200'000'000, &wakeUp);
        QCOMPARE(window->ticksRun(), 2);
        for (int i = 0; i < 10; ++i) wakeAt(wallNs + 600'000'000, &wakeUp);
        QCOMPARE(window->ticksRun(), 12);
        QCOMPARE(window->property("realTimeFactor").toDouble(), 0.25);
        QCOMPARE(paceLabel(), Pace::captionOf(false, window->property("realTimeFactor").toDouble()));
    }

    // Timer1 says what the program set, a started timer of 1 ms, yet the
    // event loop wakes it once per display frame. A start from outside comes
    // back to the frame at its first timeout; a pause or a crash stops it.
    void timer1WakesOncePerFrame() {
        const int frameMs = int(std::ceil(1000 / window->screen()->refreshRate()));
        QCOMPARE(timer1()->interval(), 1);
        QVERIFY(timer1()->isActive());
        QCOMPARE(wakePeriod(), 1);  // init() restarted it from outside
        QTimerEvent timeout(timer1()->timerId());
        QCoreApplication::sendEvent(timer1(), &timeout);
        QCOMPARE(wakePeriod(), frameMs);
        QCOMPARE(timer1()->interval(), 1);
        QVERIFY(timer1()->isActive());
        click("pause_m_Click");
        QCOMPARE(wakePeriod(), 0);
        click("pause_m_Click");
        QCOMPARE(wakePeriod(), frameMs);
        // A crash stops it; the reset starts it again, at the frame.
        press("Command13");
        thrustUp();
        for (int i = 0; i < 4000 && timer1()->interval() != 0; ++i) click("Timer1_Timer");
        QCOMPARE(timer1()->interval(), 0);
        QCOMPARE(wakePeriod(), 0);
        press("Command1");
        QCOMPARE(timer1()->interval(), 1);
        QCOMPARE(wakePeriod(), frameMs);
        timer1()->stop();  // from outside: no tick wakes
        QCOMPARE(wakePeriod(), 0);
        QCOMPARE(timer1()->interval(), 1);
    }

    // Each wake-up runs the ticks that fell due at one a millisecond: a
    // frame's worth, a late frame's too, at most two frames' worth; a longer
    // stall is forgiven.
    void fullSpeedRunsByTheFrame() {
        wake(timer1());  // the first tick is due at once
        QCOMPARE(window->ticksRun(), 1);
        wakeAt(wallNs + 17'000'000, timer1());
        QCOMPARE(window->ticksRun(), 18);
        wakeAt(wallNs + 500'000, timer1());  // early: nothing due yet
        QCOMPARE(window->ticksRun(), 18);
        wakeAt(wallNs + 33'500'000, timer1());  // a late frame
        QCOMPARE(window->ticksRun(), 52);
        wakeAt(wallNs + 45'000'000, timer1());  // later still: two frames' worth, the rest next time
        QCOMPARE(window->ticksRun(), 52 + 34);
        wakeAt(wallNs + 17'000'000, timer1());
        QCOMPARE(window->ticksRun(), 52 + 45 + 17);
        wakeAt(wallNs + 200'000'000, timer1());  // a stall: forgiven
        QCOMPARE(window->ticksRun(), 52 + 45 + 17 + 1);
        for (int i = 0; i < 100; ++i) wakeAt(wallNs + 17'000'000, timer1());
        QCOMPARE(window->ticksRun(), 52 + 45 + 17 + 1 + 1700);
        QCOMPARE(window->property("realTimeFactor").toDouble(), 150.0);
        QCOMPARE(paceLabel(), QString::fromUtf8("150× real time"));
    }

    // A crash ends the frame's ticks at the crash: no tick follows it.
    void aFrameStopsAtACrash() {
        press("Command13");  // turn round on the runway, then roll off its start
        QList<int> intervals;  // Timer1's interval after every tick
        window->setTickWatcher([&] { intervals << timer1()->interval(); });
        for (int i = 0; i < 400 && timer1()->interval() != 0; ++i) {
            if (i == 4) for (int j = 0; j < 40; ++j) press("Command4");
            wakeAt(wallNs + 17'000'000, timer1());
        }
        QCOMPARE(services->messages, QStringList{"You Crashed"});
        QCOMPARE(intervals.count(0), 1);
        QCOMPARE(intervals.last(), 0);
        QCOMPARE(window->ticksRun(), qint64(intervals.size()));
        const QString crashed = exactText(window->flightState());
        wakeAt(wallNs + 17'000'000, timer1());
        QCOMPARE(exactText(window->flightState()), crashed);
    }

    // A command that comes between two ticks of a frame, or between two
    // frames, acts at the very next tick: the flight is the same as without
    // it up to that tick and differs from that tick on.
    void aCommandActsAtTheNextTick_data() {
        QTest::addColumn<int>("afterTick");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("inside a frame, after its fifth tick") << 6 << false;
        QTest::newRow("inside a frame, after its second-last tick") << 17 << false;
        QTest::newRow("between two frames, by its button") << 18 << false;
        QTest::newRow("between two frames, by its shortcut") << 35 << true;
    }
    void aCommandActsAtTheNextTick() {
        QFETCH(int, afterTick);
        QFETCH(bool, byKey);
        const QStringList without = flyFrames(nullptr, 0, false);
        cleanup();
        init();
        const QStringList with = flyFrames([this] { thrustUp(); }, afterTick, byKey);
        QCOMPARE(with.size(), without.size());
        for (int i = 0; i < afterTick; ++i) QCOMPARE(with[i], without[i]);
        QVERIFY(field(with[afterTick], "speedX") != field(without[afterTick], "speedX"));
    }

    // A scripted flight with commands at set ticks, some inside a frame,
    // gives the same flight state after every tick by the frame, on time or
    // not, at Full Speed or faster, as with one tick at a time.
    void sameFlightByTheFrameAsTickByTick_data() {
        QTest::addColumn<QString>("pace");
        QTest::addColumn<QList<int>>("framesMs");
        QTest::newRow("full speed, on time") << "" << QList<int>{17};
        QTest::newRow("full speed, late and early") << "" << QList<int>{17, 45, 3, 0, 17, 120, 16};
        QTest::newRow("a hundred times") << "pace_x100_Click" << QList<int>{17, 17, 40, 1};
    }
    void sameFlightByTheFrameAsTickByTick() {
        QFETCH(QString, pace);
        QFETCH(QList<int>, framesMs);
        const QStringList byTheFrame = flyScriptByTheFrame(pace, framesMs);
        QCOMPARE(services->messages.count("You Crashed"), 1);
        cleanup();
        init();
        const QStringList tickByTick = flyScriptTickByTick();
        QCOMPARE(byTheFrame.size(), tickByTick.size());
        for (qsizetype i = 0; i < tickByTick.size(); ++i) QCOMPARE(byTheFrame[i], tickByTick[i]);
    }

    // At a hundred times real time with a short step, a slow machine cannot
    // run all the ticks: each wake-up stops at its share of time, the next
    // comes a frame later, and the corner shows the pace achieved.
    void aWakeUpKeepsToItsShareOfTime() {
        window->cockpit().sim.s.sampleTime = 0.0014;  // 71,000 ticks a second asked
        click("pace_x100_Click");
        wake(&window->paceWake());
        QCOMPARE(window->ticksRun(), 1);
        // Every reading of the clock finds a millisecond gone: slow ticks.
        window->setWallClock([this] { return wallNs += 1'000'000; });
        constexpr qint64 kTicksBetweenReadings = 16;
        const qint64 budgetReadings = qint64(std::ceil(Pace::kLongestRun * 1000));
        for (int frame = 0; frame < 60; ++frame) {
            const qint64 before = window->ticksRun();
            wallNs += window->paceWake().interval() * qint64(1'000'000);
            wake(&window->paceWake());
            const qint64 ran = window->ticksRun() - before;
            QVERIFY2(ran > 0 && ran <= kTicksBetweenReadings * (budgetReadings + 1), qPrintable(QString::number(ran)));
            QVERIFY(window->paceWake().isActive());
        }
        const double achieved = window->property("realTimeFactor").toDouble();
        QVERIFY2(achieved > 1 && achieved < 20, qPrintable(QString::number(achieved)));
        QCOMPARE(paceLabel(), Pace::captionOf(false, achieved));
    }

    // The same scripted flight, ticked at Full Speed, at Real Time, and with
    // pauses, single steps and pace changes in between, is the same flight
    // after every tick.
    void sameFlightAtEveryPace() {
        const QStringList full = fly(Drive::FullSpeed);
        cleanup();
        init();
        const QStringList realTime = fly(Drive::RealTime);
        cleanup();
        init();
        const QStringList mixed = fly(Drive::Mixed);
        QCOMPARE(full.size(), realTime.size());
        for (qsizetype i = 0; i < full.size(); ++i) {
            QCOMPARE(realTime[i], full[i]);
            QCOMPARE(mixed[i], full[i]);
        }
        QCOMPARE(services->messages.count("You Crashed"), 1);
    }

private:
    // The period at which the event loop wakes Timer1; 0 when it does not.
    int wakePeriod() {
        for (const auto& t : QAbstractEventDispatcher::instance()->registeredTimers(timer1()))
            if (t.timerId == timer1()->timerId()) return t.interval;
        return 0;
    }
    void thrustUp() {
        for (int i = 0; i < 40; ++i) press("Command4");
    }
    static QString field(const QString& state, const QString& name) {
        for (const QString& part : state.split(' '))
            if (part.startsWith(name + '=')) return part;
        return QString();
    }

    // Forty ticks at Full Speed, a tick due at once and then frames of 17
    // ticks, the state after every tick; `command` runs after tick
    // `afterTick`, inside a frame through the tick watcher, or between two
    // frames, there as the user presses its shortcut when `byKey`.
    QStringList flyFrames(std::function<void()> command, int afterTick, bool byKey) {
        QStringList states;
        window->setTickWatcher([&] {
            states << exactText(window->flightState());
            if (command && !byKey && states.size() == afterTick) command();
        });
        wake(timer1());
        while (states.size() < 40) {
            if (command && byKey && states.size() == afterTick) {
                window->activateWindow();
                [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
                for (int i = 0; i < 40; ++i) QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
            }
            wakeAt(wallNs + 17'000'000, timer1());
        }
        window->setTickWatcher({});
        return states.mid(0, 40);
    }

    static constexpr int kScriptTicks = 1000;

    using Script = std::map<int, std::function<void()>>;

    // The script's commands due after `ticks` ticks; a crash is followed by
    // a reset.
    void commandsAfter(const Script& commands, int ticks) {
        if (auto it = commands.find(ticks); it != commands.end()) it->second();
        if (timer1()->interval() == 0) press("Engine_ON_M");
    }

    // The script by the frame: woken by hand after each frame's length in
    // turn, the commands run from the tick watcher at their ticks.
    QStringList flyScriptByTheFrame(const QString& pace, const QList<int>& framesMs) {
        const Script commands = script();
        QStringList states;
        commandsAfter(commands, 0);
        if (!pace.isEmpty()) click(qPrintable(pace));
        window->setTickWatcher([&] {
            states << exactText(window->flightState());
            commandsAfter(commands, int(states.size()));
        });
        for (int frame = 0; states.size() < kScriptTicks; ++frame) {
            wallNs += framesMs[frame % framesMs.size()] * qint64(1'000'000);
            wake(pace.isEmpty() ? timer1() : &window->paceWake());
        }
        window->setTickWatcher({});
        return states.mid(0, kScriptTicks);
    }

    // The same script one tick at a time, through the slot Timer1_Timer.
    QStringList flyScriptTickByTick() {
        const Script commands = script();
        QStringList states;
        commandsAfter(commands, 0);
        for (int tick = 1; tick <= kScriptTicks; ++tick) {
            click("Timer1_Timer");
            states << exactText(window->flightState());
            commandsAfter(commands, tick);
        }
        return states;
    }

    // Take-off on autopilot, a gain change, targets, a U-turn, the lock, a
    // rocket, then a reset, a crash off the runway's start and a reset.
    Script script() {
        return {
            {0, [this] { press("Command7"); }},
            {150, [this] {
                 click("contparam_Click");
                 named("AngleGainTxtBox")->setProperty("Text", "0.02");
                 named("ThrustGainTxtBox")->setProperty("Text", "0.2");
                 press("Command18");
             }},
            {250, [this] { press("Command9"); }},
            {300, [this] { press("Command13"); }},
            {400, [this] { press("Command13"); }},
            {450, [this] { press("Command7"); press("Command11"); }},
            {550, [this] { press("Command12"); }},
            {650, [this] { press("Command1"); press("Command13"); }},
            {710, [this] { thrustUp(); }},
        };
    }

    QStringList fly(Drive drive) {
        const Script script = this->script();
        QStringList states;
        bool crashed = false;
        for (int tick = 0; tick < 1000; ++tick) {
            if (auto it = script.find(tick); it != script.end()) it->second();
            bool restarted = false;
            if (timer1()->interval() == 0) {
                crashed = restarted = true;
                [&] { QVERIFY(!timer1()->isActive() && !window->paceWake().isActive()); }();
                press("Engine_ON_M");
            }
            const qint64 before = window->ticksRun();
            switch (drive == Drive::Mixed ? Drive(tick % 3) : drive) {
            case Drive::FullSpeed:
                // Going on at Full Speed, the first tick is due at once; then
                // one a millisecond.
                if (drive == Drive::Mixed) click("pace_full_Click");
                if (drive == Drive::Mixed || tick == 0 || restarted) wake(timer1());
                else wakeAt(wallNs + 1'000'000, timer1());
                break;
            case Drive::RealTime:
                // Woken when the window asked to be: a tick falls due every 0.15 s.
                if (tick == 0 || drive == Drive::Mixed || !window->paceWake().isActive())
                    click("pace_x1_Click");
                else
                    wallNs += window->paceWake().interval() * qint64(1'000'000);
                wake(&window->paceWake());
                break;
            case Drive::Mixed:  // paused: a single step
                click("pause_m_Click");
                click("step_m_Click");
                click("pause_m_Click");
                break;
            }
            if (drive != Drive::Mixed || tick % 3 != 2) [&] { QCOMPARE(window->ticksRun(), before + 1); }();
            states << exactText(window->flightState());
        }
        [&] { QVERIFY(crashed); }();
        return states;
    }
};

QTEST_MAIN(TestPaceWindow)
#include "test_pace_window.moc"
