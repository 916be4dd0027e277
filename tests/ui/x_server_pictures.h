#pragma once
// What the screenshot tests share: whether a real X server runs them, the
// window painted and grabbed as the screen shows it, and the picture kept
// in the picture directory (AEROVANE_PICTURE_DIR, set by on_xvfb.sh).

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

// Why the pictures cannot be taken here, or empty text when they can.
inline QString whyNoPictures() {
    const QString noServer = qEnvironmentVariable("AEROVANE_NO_X_SERVER");
    if (!noServer.isEmpty()) return QStringLiteral("no X server could be started: ") + noServer;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("the screenshots need an X server: run this through tests/ui/on_xvfb.sh");
    return QString();
}

// Paints now what the pacer would paint at the next frame (every visible
// widget, whose lightweight items may have changed), then grabs the window
// from the screen.
inline QPixmap grabWhole(QWidget* window) {
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->isVisible()) widget->repaint();
    return window->screen()->grabWindow(window->winId());
}

// Keeps the picture under `name` in the picture directory.
inline bool keepPicture(const QImage& shot, const QString& name) {
    const QString dir = qEnvironmentVariable("AEROVANE_PICTURE_DIR", "screenshots");
    QDir().mkpath(dir);
    return shot.save(QDir(dir).filePath(name));
}
