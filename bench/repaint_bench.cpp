// One full repaint of the real window at 1920 x 1080, the scene as the flight
// leaves it: targets shown, lock engaged, rocket in flight. Meant for a
// 1920 x 1080 Xvfb screen (xcb); also runs offscreen.

#include "busy_flight.h"
#include "quiet_services.h"

#include "ui/main_window.h"
#include "ui/scope/scope_window.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr QSize kScreen(1920, 1080);
constexpr int kTicksPerFrame = 16;  // a display frame's worth of 1 ms ticks

// A started window of exactly 1920 x 1080 with every step of the tick busy.
void prepare(MainWindow& window) {
    window.start();
    if (window.size() != kScreen) {
        // Offscreen, or a smaller screen: size it by hand and let a reset lay
        // the panel out for that size.
        window.showNormal();
        window.resize(kScreen);
        QApplication::processEvents();
        window.cockpit().sim.f.Command1.press();
    }
    bench::engageAll(window.cockpit().sim);
    QApplication::processEvents();
}

// Between two repaints the flight moves on by one frame; not timed.
void advance(MainWindow& window) {
    for (int i = 0; i < kTicksPerFrame; ++i) {
        window.cockpit().Timer1_Timer();
        bench::keep(window.cockpit().sim);
    }
    QApplication::processEvents();
}

void label(benchmark::State& state, MainWindow& window) {
    state.SetLabel(QStringLiteral("%1 %2x%3, zoom %4")
                       .arg(QGuiApplication::platformName())
                       .arg(window.width())
                       .arg(window.height())
                       .arg(window.zoom(), 0, 'f', 2)
                       .toStdString());
}

// The cockpit at a zoom chosen from the menu: "zoom_fit" (as it opens) or
// "zoom_100" (its layout's own size).
void zoomTo(MainWindow& window, const char* entry) {
    window.cockpit().sim.f.find(QString::fromLatin1(entry))->press();
    QApplication::processEvents();
}

// Painted into the window's backing store and put on the screen. repaint()
// alone would paint the window minus its opaque children (the frames and the
// client area keep what they had): every widget is marked first.
void BM_Repaint(benchmark::State& state, MainWindow* window, const char* zoom) {
    zoomTo(*window, zoom);
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (auto _ : state) {
        state.PauseTiming();
        advance(*window);
        state.ResumeTiming();
        for (QWidget* w : widgets) w->update();
        window->repaint();
    }
    label(state, *window);
}

// Painted into a pixmap: the drawing alone, without the trip to the screen.
void BM_Grab(benchmark::State& state, MainWindow* window, const char* zoom) {
    zoomTo(*window, zoom);
    for (auto _ : state) {
        state.PauseTiming();
        advance(*window);
        state.ResumeTiming();
        benchmark::DoNotOptimize(window->grab());
    }
    label(state, *window);
}

// The telemetry scope's share of a second: one refresh (of the ten a second)
// with what it redraws painted and put on the screen, after a tenth of a
// second of autopilot flight at 1000 ticks a second (not timed).
void BM_ScopeRefresh(benchmark::State& state, MainWindow* window) {
    // The scope opens docked beside the cockpit, with the autopilot flying;
    // the repaints above ran without it.
    if (!window->scope()) {
        window->cockpit().sim.s.sampleTime = 0.0014;
        window->scope_m_Click();
        bench::engageAutopilot(window->cockpit().sim);
        QApplication::processEvents();
    }
    ScopeWindow& scope = *window->scope();
    Sim& sim = window->cockpit().sim;
    // The ticks run from here alone, and the scope redraws when asked: the
    // timed part is the scope's own work.
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    timer->stop();
    scope.setHeld(true);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < ScopeWindow::kRefreshMs; ++i) {  // a tick a millisecond
            window->cockpit().Timer1_Timer();
            bench::keepAutopilot(sim);
        }
        QApplication::processEvents();
        state.ResumeTiming();
        scope.refresh();
        QApplication::processEvents();
    }
    scope.setHeld(false);
    timer->start();
    state.counters["chart_redraws"] = benchmark::Counter(scope.chartRedraws());
    state.SetLabel(QStringLiteral("scope %1x%2").arg(scope.width()).arg(scope.height()).toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Aerovane"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    bench::QuietServices services;
    MainWindow window(&services);
    prepare(window);
    for (const char* zoom : {"zoom_100", "zoom_fit"}) {
        const std::string row = std::string("/") + (zoom + 5);  // "/100", "/fit"
        benchmark::RegisterBenchmark(("BM_Repaint" + row).c_str(), BM_Repaint, &window, zoom)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Grab" + row).c_str(), BM_Grab, &window, zoom)
            ->Unit(benchmark::kMillisecond);
    }

    // Then the scope, opened beside it by the benchmark itself.
    benchmark::RegisterBenchmark("BM_ScopeRefresh", BM_ScopeRefresh, &window)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
