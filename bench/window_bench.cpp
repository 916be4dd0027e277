// The real window flying on its own for a while, targets shown, lock engaged
// and a rocket always in the air, measured as a user's machine would see it:
// ticks and paints per second, CPU per wall second, start-up time and peak
// memory, each next to its budget. Run it through run-window-bench.sh, which
// provides a 1920 x 1080 X screen. With "scope" the telemetry scope is open
// beside the window and the autopilot flies instead of the lock.

#include "busy_flight.h"
#include "process_stats.h"
#include "quiet_services.h"

#include "ui/gainmap/gainmap_window.h"
#include "ui/main_window.h"
#include "ui/scope/scope_window.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Budgets of the running program.
constexpr double kMinTicksPerSecond = 990;
constexpr double kMaxCpuShare = 0.10;        // of one core
constexpr double kMaxWakeUpsPerSecond = 150;  // of the window's thread
constexpr double kMaxStartupMs = 300;
constexpr double kMaxPeakMiB = 40;           // after 60 s of flight
constexpr double kMemoryBudgetSeconds = 60;

// Counts what a widget and its children paint: frames, that is the update
// rounds of their window in which any of them repainted, and the client
// area's own paint events. A docked instrument paints in its window's rounds.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget, QWidget* clientArea = nullptr)
        : window_(*widget.window()), clientArea_(clientArea) {
        window_.installEventFilter(this);
        watchesWindow_ = &widget == &window_;
        if (!watchesWindow_) widget.installEventFilter(this);
        for (QWidget* w : widget.findChildren<QWidget*>()) {
            // Another window among the children counts its own.
            if (w->window() == &window_) w->installEventFilter(this);
        }
    }
    long frames = 0;
    long clientAreaPaints = 0;
    double clientAreaPixels = 0;  // device-independent pixels repainted

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Widgets are repainted in rounds that the window's update request starts.
        if (event->type() == QEvent::UpdateRequest && watched == &window_) ++round_;
        if (event->type() == QEvent::Paint && (watched != &window_ || watchesWindow_)) {
            if (counted_ != round_) ++frames;
            counted_ = round_;
            if (watched == clientArea_) {
                ++clientAreaPaints;
                for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                    clientAreaPixels += double(r.width()) * r.height();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    QWidget* clientArea_;
    bool watchesWindow_ = true;  // false: the window only starts the rounds
    long round_ = 0;
    long counted_ = -1;
};

// The readings at one moment of the run.
struct Reading {
    double boot = 0;    // s since boot
    double cpu = 0;     // s of user + system time
    double waited = 0;  // s the window's thread waited for a CPU
    long wakeUps = 0;   // of the window's thread
    qint64 ticks = 0;
    long frames = 0;    // painted
    long clientAreaPaints = 0;
    double clientAreaPixels = 0;
    int pacerRounds = 0;
    long scopeFrames = 0;  // painted by the scope's window
    int chartRedraws = 0;  // times the scope gave its charts new points
};

Reading read(MainWindow& window, const PaintCounter& counter, const PaintCounter* scopeCounter) {
    const ScopeWindow* scope = window.scope();
    return {bench::bootSeconds(), bench::cpuSeconds(), bench::runQueueWaitSeconds(),
            bench::threadWakeUps(), window.ticksRun(), counter.frames, counter.clientAreaPaints, counter.clientAreaPixels,
            window.pacer().framesFlushed(), scopeCounter ? scopeCounter->frames : 0,
            scope ? scope->chartRedraws() : 0};
}

// The gaps between the window's wake-ups: past a stall the window gives up
// the ticks that fell due, so long gaps are where ticks are lost.
struct Gaps {
    static constexpr double kDropsTicksAfter = Pace::kForgivenStall;  // s
    double last = 0;
    double longest = 0;
    long events = 0;
    long stalls = 0;
    double stalled = 0;  // s in gaps past a stall

    void note(double now) {
        if (events++ > 0) {
            const double gap = now - last;
            longest = std::max(longest, gap);
            if (gap > kDropsTicksAfter) {
                ++stalls;
                stalled += gap;
            }
        }
        last = now;
    }
};

const char* verdict(bool ok) { return ok ? "ok" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
    const double mainBoot = bench::bootSeconds();  // before anything else
    const double processBoot = bench::processStartBootSeconds();
    // Arguments: seconds of flight, an integration step to fly with instead
    // of the calibrated one (0: calibrated), as "Change Sample Time" would
    // set it, and "scope" to fly with the telemetry scope open.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    const double step = argc > 2 ? std::atof(argv[2]) : 0;
    const bool withScope = argc > 3 && std::strcmp(argv[3], "scope") == 0;
    if (!(seconds > 0) || !(step >= 0 && step <= 1) || (argc > 3 && !withScope)) {
        std::fprintf(stderr, "usage: window_bench [seconds [step [scope]]]\n");
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Aerovane"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    bench::QuietServices services;
    MainWindow window(&services);
    // Recording as the program records: every flight into a logbook, here
    // one of the run's own.
    QTemporaryDir data;
    window.keepFlightsIn(data.filePath(QStringLiteral("aerovane/logbook.sqlite")));
    auto* cockpitArea = qobject_cast<QScrollArea*>(window.centralWidget());
    PaintCounter counter(window, cockpitArea ? cockpitArea->widget() : window.centralWidget());
    window.start();
    Sim& sim = window.cockpit().sim;
    if (step > 0) sim.s.sampleTime = step;
    std::unique_ptr<PaintCounter> scopeCounter;
    if (withScope) {
        window.scope_m_Click();
        scopeCounter = std::make_unique<PaintCounter>(*window.scope());
        bench::engageAutopilot(sim);
    } else {
        bench::engageAll(sim);
    }
    // With AEROVANE_BENCH_ZOOM=100 the cockpit is drawn at 100 % rather
    // than at Fit Window's zoom, which grows it with the screen.
    if (qEnvironmentVariable("AEROVANE_BENCH_ZOOM") == QLatin1String("100")) sim.f.zoom_100.press();
    // With AEROVANE_BENCH_GAINMAP set, a gain map of the longest flights
    // computes in the background all the while.
    GainMapWindow* gainMap = nullptr;
    if (qEnvironmentVariableIsSet("AEROVANE_BENCH_GAINMAP")) {
        sim.f.gainmap_m.press();
        gainMap = window.gainMap();
        gainMap->findChild<QSpinBox*>(QStringLiteral("gainmapSeconds"))->setValue(gainmap::kMaxSeconds);
        gainMap->start();
    }

    Reading first, last;
    bool started = false;
    long reshots = 0, reshows = 0, resets = 0;
    Gaps gaps;
    auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
    if (!timer) {
        std::fprintf(stderr, "window_bench: no Timer1 in the window\n");
        return 1;
    }
    // Connected after the window's own slot: runs right after each round of ticks.
    QObject::connect(timer, &QTimer::timeout, &window, [&] {
        if (started) {
            gaps.note(bench::bootSeconds());
        } else if (window.ticksRun() > 0) {
            started = true;
            first = read(window, counter, scopeCounter.get());
            gaps.note(first.boot);
            QTimer::singleShot(int(seconds * 1000), &app, [&] {
                last = read(window, counter, scopeCounter.get());
                QApplication::quit();
            });
        }
        switch (withScope ? bench::keepAutopilot(sim) : bench::keep(sim)) {
        case bench::Kept::AsWas: break;
        case bench::Kept::Reshot: ++reshots; break;
        case bench::Kept::Reshown: ++reshows; break;
        case bench::Kept::Reset: ++resets; break;
        }
    });
    app.exec();
    if (!started) {
        std::fprintf(stderr, "window_bench: no tick ran\n");
        return 1;
    }

    const double wall = last.boot - first.boot;
    const double ticksPerSecond = double(last.ticks - first.ticks) / wall;
    const double paintsPerSecond = double(last.frames - first.frames) / wall;
    const double clientPerSecond = double(last.clientAreaPaints - first.clientAreaPaints) / wall;
    const double clientPixelsPerPaint =
        (last.clientAreaPixels - first.clientAreaPixels) /
        double(std::max(1L, last.clientAreaPaints - first.clientAreaPaints));
    const double pacerPerSecond = double(last.pacerRounds - first.pacerRounds) / wall;
    const double cpuShare = (last.cpu - first.cpu) / wall;
    const double wakeUpsPerSecond = double(last.wakeUps - first.wakeUps) / wall;
    const double startupMs = (first.boot - processBoot) * 1000;
    const double startupFromMainMs = (first.boot - mainBoot) * 1000;
    const double peakMiB = double(bench::peakResidentKiB()) / 1024;
    QScreen* screen = window.screen();
    const double displayHz = screen ? screen->refreshRate() : 60;

    std::printf("Aerovane window, %.0f s of flight on %s, window %dx%d, step %.6g s%s\n", wall,
                qPrintable(QGuiApplication::platformName()), window.width(), window.height(),
                sim.s.sampleTime,
                withScope ? ", telemetry scope open, autopilot flying" : ", lock engaged");
    std::printf("  %-26s %9.1f      budget >= %.0f       %s\n", "ticks per second",
                ticksPerSecond, kMinTicksPerSecond, verdict(ticksPerSecond >= kMinTicksPerSecond));
    std::printf("  %-26s %9.1f      budget <= %.0f        %s   (client area %.1f/s of %.0f k "
                "pixels each, pacer rounds %.1f/s)\n",
                "paints per second", paintsPerSecond, displayHz,
                verdict(paintsPerSecond <= displayHz), clientPerSecond,
                clientPixelsPerPaint / 1000, pacerPerSecond);
    if (withScope) {
        const ScopeWindow& scope = *window.scope();
        std::printf("  %-26s %9.1f      (scope window %dx%d; chart redraws %.1f/s)\n",
                    "scope paints per second",
                    double(last.scopeFrames - first.scopeFrames) / wall, scope.width(),
                    scope.height(), double(last.chartRedraws - first.chartRedraws) / wall);
    }
    std::printf("  %-26s %9.1f %%    budget <= %.0f %%      %s\n", "CPU per wall second",
                cpuShare * 100, kMaxCpuShare * 100, verdict(cpuShare <= kMaxCpuShare));
    std::printf("  %-26s %9.1f      budget <= %.0f       %s   (voluntary context switches of the "
                "window's thread)\n",
                "wake-ups per second", wakeUpsPerSecond, kMaxWakeUpsPerSecond,
                verdict(wakeUpsPerSecond <= kMaxWakeUpsPerSecond));
    // The process's start time comes in clock ticks (10 ms); main's is exact.
    std::printf("  %-26s %9.0f ms   budget <= %.0f ms     %s   (from main(): %.1f ms)\n",
                "start-up to first tick", startupMs, kMaxStartupMs,
                verdict(startupMs <= kMaxStartupMs), startupFromMainMs);
    if (withScope)
        std::printf("  %-26s %9.1f MiB  (the budget of %.0f MiB is for the scope closed)\n",
                    "peak resident memory", peakMiB, kMaxPeakMiB);
    else
        std::printf("  %-26s %9.1f MiB  budget <= %.0f MiB    %s%s\n", "peak resident memory",
                    peakMiB, kMaxPeakMiB, verdict(peakMiB <= kMaxPeakMiB),
                    seconds < kMemoryBudgetSeconds ? "   (the budget is for 60 s; run 60 to check)"
                                                   : "");
    if (gainMap)
        std::printf("  a gain map computed meanwhile on %d worker thread(s): %.1f %% of its cells flown\n",
                    gainMap->workerThreads(), gainMap->progress() * 100);
    std::printf("  during the run: %ld shots, %ld target re-shows, %ld resets (%d crashes)\n",
                reshots, reshows, resets, services.boxes);
    std::printf("  timer: %.1f events/s, longest gap %.1f ms; %ld gaps past %.0f ms gave up ticks "
                "(%.0f ms in all)\n",
                double(gaps.events) / wall, gaps.longest * 1000, gaps.stalls,
                Gaps::kDropsTicksAfter * 1000, gaps.stalled * 1000);
    std::printf("  the window's thread waited %.0f ms for a CPU that others held\n",
                (last.waited - first.waited) * 1000);
    // One line for run-window-budgets.sh, which compares runs.
    std::printf("figures: ticks=%.2f cpu=%.5f wakeups=%.2f paints=%.2f\n", ticksPerSecond, cpuShare,
                wakeUpsPerSecond, paintsPerSecond);
    return 0;
}
