// Pause, single step and pace on the real window (offscreen), through its
// automation surface, with a fake wall clock and fake services: the timers'
// wake-ups are delivered by hand, so that no test waits.

#include "ui/paced_window.h"
#include "ui/scope/scope_window.h"

namespace {

// How a tick comes about in a scripted flight.
enum class Drive { FullSpeed, RealTime, Mixed };

}  // namespace

class TestPaceWindow : public QObject, PacedWindow {
    Q_OBJECT

private slots:
    void init() { open(); }
    void cleanup() { close(); }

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

    // The corner holds the widest pace it can show, a thousand times real
    // time (Full Speed at the longest step), without cutting it off.
    void theCornerShowsEveryPaceWhole() {
        auto* label = qobject_cast<QLabel*>(window->menuBar()->cornerWidget());
        window->cockpit().sim.s.sampleTime = 1;
        for (int i = 0; i < 100; ++i) wakeAt(wallNs + 17'000'000, timer1());
        QCOMPARE(paceLabel(), QString::fromUtf8("1000× real time"));
        QVERIFY2(label->width() >= label->sizeHint().width(),
                 qPrintable(QString("%1 < %2").arg(label->width()).arg(label->sizeHint().width())));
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
