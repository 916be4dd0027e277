// Aerovane: an airplane dynamics-and-control simulator in one window.

#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Aerovane"));
    QApplication::setApplicationVersion(QStringLiteral(AEROVANE_VERSION));
    // The desktop entry's name, so that a desktop matches window and entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(AEROVANE_ID));
    QApplication::setStyle(QStringLiteral("Fusion"));
    MainWindow window;
    window.start();
    return app.exec();
}
