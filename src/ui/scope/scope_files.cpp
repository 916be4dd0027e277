/*
 * Writes files through QSaveFile, so a failed write leaves any existing file as it was. writeWhole
 * returns the reason for a failure as text, or empty text on success. savePicture renders a widget
 * as SVG or PNG, chosen by the file name, and hands the bytes to writeWhole.
 */
#include "ui/scope/scope_files.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

QString writeWhole(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (!write(file)) {
        // The reason is read before cancelling. If the device reports none, as when the callback
        // returns false with no I/O error, a fixed message is used instead.
        const QString why = file.errorString();
        file.cancelWriting();
        return why.isEmpty() ? QStringLiteral("the data could not be written") : why;
    }
    if (!file.commit()) return file.errorString();
    return QString();
}

QString savePicture(QWidget& widget, const QString& path) {
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        // The generator writes into memory first: QSaveFile commits only
        // what was written whole.
        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        {
            QSvgGenerator generator;
            generator.setOutputDevice(&svg);
            generator.setSize(widget.size());
            generator.setViewBox(QRect(QPoint(0, 0), widget.size()));
            generator.setTitle(QStringLiteral("Aerovane — Telemetry Scope"));
            QPainter painter(&generator);
            widget.render(&painter);
        }
        return writeWhole(path, [&](QIODevice& out) { return out.write(svg.data()) == svg.data().size(); });
    }
    // The PNG is the widget's on-screen pixels as grabbed.
    const QImage image = widget.grab().toImage();
    return writeWhole(path, [&](QIODevice& out) { return image.save(&out, "PNG"); });
}
