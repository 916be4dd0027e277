// Aerovane: an airplane dynamics-and-control simulator in one window.

#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Aerovane"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    MainWindow window;
    window.start();
    return app.exec();
}
