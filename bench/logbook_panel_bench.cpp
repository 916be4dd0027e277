// The logbook panel over a logbook of 10,000 flights: opening it (its own
// connection, the count and the first page, the first paint of the table)
// must take at most 300 ms. Then what a pilot does with it: a letter typed
// into the filter, a click on a header. Offscreen unless a screen is given.

#include "recorder/logbook.h"
#include "ui/logbook/flight_table_model.h"
#include "ui/logbook/logbook_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFlights = 10'000;
constexpr double kBudgetMs = 300;

const QString kOutcomes[] = {QStringLiteral("landed"), QStringLiteral("crashed"), QStringLiteral("reset"),
                             QStringLiteral("closed"), QStringLiteral("interrupted")};

// A logbook as years of flying leave it: one flight every few hours.
bool fill(const QString& path) {
    QString error;
    std::unique_ptr<rec::Logbook> logbook = rec::Logbook::open(path, &error);
    if (!logbook) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    const QDateTime first(QDate(2021, 1, 1), QTime(8, 0));
    rec::FlightData flight;
    flight.start = QByteArray(256, 's');
    flight.tape = QByteArray(4096, 't');
    for (int i = 0; i < kFlights; ++i) {
        rec::FlightInfo& info = flight.info;
        info.title = QStringLiteral("Flight %1").arg(i + 1);
        info.started = first.addSecs(qint64(i) * 3 * 3600 + (i * 7919) % 3600);
        info.simulatedSeconds = 30 + (i * 37) % 900;
        info.wallSeconds = info.simulatedSeconds;
        info.sampleTime = (i % 3 == 0) ? 0.001 : (i % 3 == 1) ? 0.01 : 0.15;
        info.ticks = std::int64_t(info.simulatedSeconds / info.sampleTime);
        info.outcome = kOutcomes[i % 5];
        info.targetsDestroyed = (i * 13) % 17;
        if (logbook->add(flight, &error) == 0) {
            std::fprintf(stderr, "cannot add flight %d: %s\n", i, qPrintable(error));
            return false;
        }
    }
    return true;
}

// Nothing is exported or imported here.
FlightFiles noFiles() {
    return {[](const QString&, const rec::FlightData&, QString* error) {
                *error = QStringLiteral("not in the benchmark");
                return false;
            },
            [](const QString&, QString* error) {
                *error = QStringLiteral("not in the benchmark");
                return std::optional<rec::FlightData>();
            }};
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Runs the event loop until the table has painted rows, or 10 s have gone.
bool waitForRows(LogbookPanel& panel, PaintCounter& counter) {
    QElapsedTimer waited;
    waited.start();
    while (counter.paints == 0 || panel.model()->rowCount() == 0) {
        if (waited.elapsed() > 10'000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_OpenPanel(benchmark::State& state, const QString* path) {
    int rows = 0;
    double worstMs = 0;
    for (auto _ : state) {
        PaintCounter counter;
        QElapsedTimer clock;
        clock.start();
        auto panel = std::make_unique<LogbookPanel>(*path, [](std::int64_t) { return true; }, noFiles());
        panel->table()->viewport()->installEventFilter(&counter);
        panel->resize(900, 600);
        panel->show();
        if (!waitForRows(*panel, counter)) {
            state.SkipWithError("the table showed no flights");
            break;
        }
        worstMs = std::max(worstMs, clock.nsecsElapsed() / 1e6);
        rows = panel->model()->rowCount();
        // Closing it is not part of opening it.
        state.PauseTiming();
        panel.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows_fetched"] = rows;
    state.counters["worst_ms"] = worstMs;
    state.SetLabel(worstMs <= kBudgetMs ? "within 300 ms" : "OVER the 300 ms budget");
}

// One letter more in the filter box, the table re-read and repainted.
void BM_FilterKey(benchmark::State& state, LogbookPanel* panel) {
    auto* box = panel->findChild<QLineEdit*>(QStringLiteral("logbookFilter"));
    const QString texts[] = {QStringLiteral("F"), QStringLiteral("Fl"), QStringLiteral("Flight 12"), QString()};
    int n = 0;
    for (auto _ : state) {
        box->setText(texts[n++ % 4]);
        panel->table()->viewport()->repaint();
    }
}

// A click on a header: sorted anew by the logbook, first page repainted.
void BM_Sort(benchmark::State& state, LogbookPanel* panel) {
    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % FlightTableModel::ColumnCount;
        panel->table()->sortByColumn(column, column % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
        panel->table()->viewport()->repaint();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Aerovane"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    QTemporaryDir dir;
    // Nothing of the user's is read or written: the data home is ours too.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    const QString path = dir.filePath(QStringLiteral("aerovane/logbook.sqlite"));
    QElapsedTimer filling;
    filling.start();
    if (!fill(path)) return 1;
    std::fprintf(stderr, "%d flights logged in %.1f s\n", kFlights, filling.nsecsElapsed() / 1e9);

    benchmark::RegisterBenchmark("BM_OpenPanel/10000", BM_OpenPanel, &path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    LogbookPanel panel(path, [](std::int64_t) { return true; }, noFiles());
    panel.resize(900, 600);
    panel.show();
    QApplication::processEvents();
    benchmark::RegisterBenchmark("BM_FilterKey/10000", BM_FilterKey, &panel)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_Sort/10000", BM_Sort, &panel)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
