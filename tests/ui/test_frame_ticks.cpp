// Ticks by the frame on the real window (offscreen), through its automation
// surface: Timer1 woken once per display frame runs the ticks that fell due,
// a command lands between two ticks, and a flight is the same by the frame
// as one tick at a time. Wake-ups are delivered by hand on a fake clock.

#include "ui/paced_window.h"

#include <QAbstractEventDispatcher>
#include <QTimerEvent>

#include <cmath>

class TestFrameTicks : public QObject, PacedWindow {
    Q_OBJECT

private slots:
    void init() { open(); }
    void cleanup() { close(); }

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

private:
    // The period at which the event loop wakes Timer1; 0 when it does not.
    int wakePeriod() {
        for (const auto& t : QAbstractEventDispatcher::instance()->registeredTimers(timer1()))
            if (t.timerId == timer1()->timerId()) return t.interval;
        return 0;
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
};

QTEST_MAIN(TestFrameTicks)
#include "test_frame_ticks.moc"
