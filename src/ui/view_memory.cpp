/*
 * Reads, writes and removes the kept view as an INI file through QSettings. load checks in a fixed
 * order: the file exists, QSettings can read it, its version is a number equal to kVersion, the
 * geometry is not empty and the zoom is one of the four choices. Each failure after the first
 * check goes through reportUnusable, which prints to standard error at most once per ViewMemory
 * object, so the window can add its own failures without a second line. save creates the folder,
 * then syncs so the file is written when it returns.
 */
#include "ui/view_memory.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

namespace {
// Only these four strings pass; any other zoom, including the empty one a missing key gives, makes
// load treat the file as damaged.
bool isZoomChoice(const QString& zoom) {
    return zoom == QLatin1String("fit") || zoom == QLatin1String("100") ||
           zoom == QLatin1String("150") || zoom == QLatin1String("200");
}
}  // namespace

ViewMemory::ViewMemory(QString path) : path_(std::move(path)) {}

QString ViewMemory::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/aerovane/view.ini");
}

std::optional<ViewMemory::View> ViewMemory::load() const {
    // No file is the ordinary first run, so nothing is reported.
    if (!QFileInfo::exists(path_)) return std::nullopt;
    QSettings file(path_, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        reportUnusable(QStringLiteral("the file cannot be read"));
        return std::nullopt;
    }
    bool isNumber = false;
    // A missing or non-numeric version leaves isNumber false, so such a file counts as damaged
    // rather than as another version's.
    const int version = file.value(QStringLiteral("version")).toInt(&isNumber);
    if (!isNumber) {
        reportUnusable(QStringLiteral("it is damaged"));
        return std::nullopt;
    }
    if (version != kVersion) {
        reportUnusable(QStringLiteral("it was written by another version"));
        return std::nullopt;
    }
    View view{file.value(QStringLiteral("geometry")).toByteArray(),
              file.value(QStringLiteral("docks")).toByteArray(),
              file.value(QStringLiteral("zoom")).toString()};
    // The docks may be empty; only a missing geometry or an unknown zoom rejects the view.
    if (view.geometry.isEmpty() || !isZoomChoice(view.zoom)) {
        reportUnusable(QStringLiteral("it is damaged"));
        return std::nullopt;
    }
    return view;
}

void ViewMemory::reportUnusable(const QString& why) const {
    // reported_ is mutable so that the const load and later calls share one flag.
    if (reported_) return;
    reported_ = true;
    const QString line = QStringLiteral("aerovane: the view kept in %1 is not used (%2); the window opens as at first.\n")
                             .arg(QDir::toNativeSeparators(path_), why);
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

void ViewMemory::save(const View& view) {
    // The configuration folder may not exist before the first save, so it is created before
    // QSettings writes into it.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSettings file(path_, QSettings::IniFormat);
    file.setValue(QStringLiteral("version"), kVersion);
    file.setValue(QStringLiteral("geometry"), view.geometry);
    file.setValue(QStringLiteral("docks"), view.docks);
    file.setValue(QStringLiteral("zoom"), view.zoom);
    file.sync();
}

// Once the file is removed, the next load finds no file and returns nothing without reporting.
void ViewMemory::forget() { QFile::remove(path_); }
