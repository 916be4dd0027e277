// Aerovane: an airplane dynamics-and-control simulator in one window.

#include "ui/main_window.h"
#include "recorder/logbook.h"
#include "ui/view_memory.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Aerovane"));
    QApplication::setApplicationVersion(QStringLiteral(AEROVANE_VERSION));
    // The desktop entry's name, so that a desktop matches window and entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(AEROVANE_ID));
    QApplication::setStyle(QStringLiteral("Fusion"));
    MainWindow window;
    // The window's size, its docks and the zoom, as the user left them.
    window.rememberViewIn(std::make_unique<ViewMemory>(ViewMemory::defaultPath()));
    // Every flight, kept in the logbook.
    window.keepFlightsIn(rec::defaultLogbookPath());
    window.start();
    return app.exec();
}
