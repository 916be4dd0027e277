// The real window at each pace, on the autopilot: the ticks per second it
// achieves against the expected r / sampleTime (1000 at Full Speed), with
// the step the autopilot was tuned for (0.15 s) and with the calibrated one,
// and the wake-ups of its thread; then, paused, the timer events and thread
// wake-ups per second and the CPU per wall second. Run it through run-pace-bench.sh, which provides an X screen.

#include "process_stats.h"
#include "quiet_services.h"

#include "ui/main_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr double kTolerance = 0.02;

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Counts the timer events delivered anywhere in the program.
class TimerEventCounter : public QObject {
public:
    long events = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++events;
        return QObject::eventFilter(watched, event);
    }
};

void runFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

struct PaceRow {
    const char* slot;
    const char* name;
    double factor;  // 0: full speed
};

// The wall time of every tick the window's timers run.
struct TickTimes {
    MainWindow& window;
    qint64 seen = 0;
    std::vector<double> at;

    // One time for every tick that ran: a wake-up runs the ticks that fell
    // due since the last, a frame's worth at the fast paces.
    void note() {
        const double now = steadySeconds();
        for (; seen < window.ticksRun(); ++seen) at.push_back(now);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Aerovane"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    bench::QuietServices services;
    MainWindow window(&services);
    window.start();
    Sim& sim = window.cockpit().sim;
    const double calibrated = sim.s.sampleTime;
    window.cockpit().sim.f.Command7.press();  // the autopilot flies: no crash at either step

    TickTimes times{window, 0, {}};
    auto* timer1 = window.findChild<QTimer*>(QStringLiteral("Timer1"));
    // Connected after the window's own slots: runs right after each round of ticks.
    QObject::connect(timer1, &QTimer::timeout, &window, [&] { times.note(); });
    QObject::connect(&window.paceWake(), &QTimer::timeout, &window, [&] { times.note(); });
    runFor(0.5);  // the window settles on the screen

    const PaceRow paces[] = {{"pace_full_Click", "Full Speed", 0},
                             {"pace_x100_Click", "100x Real Time", 100},
                             {"pace_x10_Click", "10x Real Time", 10},
                             {"pace_x1_Click", "Real Time", 1},
                             {"pace_x025_Click", "Quarter Real Time", 0.25},
                             {"pace_x01_Click", "One Tenth Real Time", 0.1}};
    bool allOk = true;
    std::printf("Aerovane at each pace (%s, %d CPUs)\n", qPrintable(QGuiApplication::platformName()),
                QThread::idealThreadCount());
    for (const double step : {0.15, calibrated}) {
        std::printf("step %.6g s%s\n", step, step == calibrated ? " (calibrated)" : "");
        for (const PaceRow& pace : paces) {
            sim.s.sampleTime = step;
            const double expected = pace.factor == 0 ? 1000 : pace.factor / step;
            QMetaObject::invokeMethod(&window, pace.slot);
            runFor(0.3);  // past the change
            times.at.clear();
            // At least three seconds, and at least eight gaps at slow paces.
            const double seconds = std::max(3.0, 8 / expected);
            const double cpuBefore = bench::cpuSeconds();
            const long wakeUpsBefore = bench::threadWakeUps();
            const double wallBefore = steadySeconds();
            runFor(seconds);
            const double wall = steadySeconds() - wallBefore;
            const double cpu = (bench::cpuSeconds() - cpuBefore) / wall;
            const double wakeUps = double(bench::threadWakeUps() - wakeUpsBefore) / wall;
            // The ticks after the first wake-up, over the wall time from the
            // first wake-up to the last.
            const auto& at = times.at;
            const double span = at.size() > 1 ? at.back() - at.front() : 0;
            const auto afterFirst = at.end() - std::upper_bound(at.begin(), at.end(), at.front());
            const double achieved = span > 0 ? double(afterFirst) / span : 0;
            const bool ok = std::abs(achieved - expected) <= expected * kTolerance;
            allOk = allOk && ok;
            std::printf("  %-20s %9.2f ticks/s  expected %8.2f  (%+.2f %%)  %s   CPU %.1f %%, "
                        "%.0f wake-ups/s, %zu ticks\n",
                        pace.name, achieved, expected, (achieved / expected - 1) * 100,
                        ok ? "ok" : "MISSED", cpu * 100, wakeUps, times.at.size());
        }
    }

    // Paused, with the scope closed: nothing should wake the program.
    TimerEventCounter counter;
    app.installEventFilter(&counter);
    QMetaObject::invokeMethod(&window, "pace_full_Click");
    QMetaObject::invokeMethod(&window, "pause_m_Click");
    runFor(0.5);
    const long eventsBefore = counter.events;
    const long wakeUpsBefore = bench::threadWakeUps();
    const double cpuBefore = bench::cpuSeconds();
    const double wallBefore = steadySeconds();
    // Sleep in the event loop without a timer of our own: a thread ends it.
    {
        QEventLoop loop;
        std::thread ender([&loop] {
            std::this_thread::sleep_for(std::chrono::seconds(10));
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        ender.join();
    }
    const double wall = steadySeconds() - wallBefore;
    const double cpu = (bench::cpuSeconds() - cpuBefore) / wall;
    const double timerEvents = double(counter.events - eventsBefore) / wall;
    // The quit from the other thread wakes the loop once.
    const double wakeUps = double(bench::threadWakeUps() - wakeUpsBefore - 1) / wall;
    const bool pausedOk = timerEvents == 0 && cpu < 0.005;
    allOk = allOk && pausedOk;
    std::printf("paused for %.0f s: %.2f timer events/s, %.2f thread wake-ups/s, CPU %.3f %% "
                "(expected 0, 0 and < 0.5 %%)  %s\n",
                wall, timerEvents, wakeUps, cpu * 100, pausedOk ? "ok" : "MISSED");
    return allOk ? 0 : 1;
}
