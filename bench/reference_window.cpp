// The floor for any window that shows a change every display frame: a bare
// Qt Widgets window, maximised, that repaints a 200 x 60 px area every 16 ms
// and does nothing else. Measured as window_bench measures Aerovane, so that
// run-window-budgets.sh can put the two side by side: CPU per wall second,
// wake-ups of the window's thread, paints per second.

#include "process_stats.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class ReferenceWindow : public QWidget {
public:
    long paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        // Something new in the area every frame, as a readout would change.
        QPainter painter(this);
        painter.fillRect(kArea, (paints % 2) ? Qt::white : Qt::lightGray);
        painter.drawText(kArea, Qt::AlignCenter, QString::number(paints));
    }

public:
    static constexpr QRect kArea{0, 0, 200, 60};
};

struct Reading {
    double boot = 0, cpu = 0;
    long wakeUps = 0, paints = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: reference_window [seconds]\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    ReferenceWindow window;
    // Without a window manager nobody maximises a window: it takes the
    // screen's available area itself, as the program's window does.
    if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    QTimer frame;
    QObject::connect(&frame, &QTimer::timeout, &window, [&] { window.update(ReferenceWindow::kArea); });
    frame.start(16);

    Reading first, last;
    auto read = [&] { return Reading{bench::bootSeconds(), bench::cpuSeconds(), bench::threadWakeUps(), window.paints}; };
    // Measured once the window has settled on the screen, as the program is.
    QTimer::singleShot(500, &window, [&] {
        first = read();
        QTimer::singleShot(int(seconds * 1000), &window, [&] {
            last = read();
            QApplication::quit();
        });
    });
    app.exec();

    const double wall = last.boot - first.boot;
    const double cpu = (last.cpu - first.cpu) / wall;
    const double wakeUps = double(last.wakeUps - first.wakeUps) / wall;
    const double paints = double(last.paints - first.paints) / wall;
    std::printf("Reference window, %.0f s on %s, window %dx%d, 200x60 px repainted every 16 ms\n", wall,
                qPrintable(QGuiApplication::platformName()), window.width(), window.height());
    std::printf("  %-26s %9.1f\n", "paints per second", paints);
    std::printf("  %-26s %9.2f %%\n", "CPU per wall second", cpu * 100);
    std::printf("  %-26s %9.1f\n", "wake-ups per second", wakeUps);
    std::printf("figures: cpu=%.5f wakeups=%.2f paints=%.2f\n", cpu, wakeUps, paints);
    return 0;
}
