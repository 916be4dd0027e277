/*
 * Supplies tk::Services on Qt: a time-of-day clock and application-modal message and input boxes.
 * The clock adds seconds from a monotonic timer to the time of day read once at construction. Each
 * box is parented to the window given by setParentWindow and raises modalDepth_ while it runs, so
 * modalOpen() reports it. quit runs the optional quit action before endProgram.
 */
#include "ui/qt_services.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTime>

#include <cmath>

namespace {
const QString kTitle = QStringLiteral("Aerovane");
}

QtServices::QtServices()
    : midnightOffset_(QTime::currentTime().msecsSinceStartOfDay() / 1000.0) {
    sinceStart_.start();
}

double QtServices::clock() {
    // Microsecond resolution from a monotonic timer, anchored to the wall
    // clock's time of day; it wraps at midnight like a clock on the wall.
    const double t = midnightOffset_ + double(sinceStart_.nsecsElapsed()) / 1e9;
    // For example, started at 86399 s (23:59:59), 2 s later t is 86401 and fmod gives 1.0.
    return std::fmod(t, 86400.0);
}

tk::Answer QtServices::message(const QString& text, tk::Buttons buttons, tk::Icon icon) {
    QMessageBox box(icon == tk::Icon::Error ? QMessageBox::Critical : QMessageBox::NoIcon, kTitle,
                    text,
                    buttons == tk::Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                  : QMessageBox::Ok,
                    window_);
    box.setWindowModality(Qt::ApplicationModal);
    // A counter rather than a flag: if another box opens while this one runs, modalOpen stays true
    // until the last one closes.
    ++modalDepth_;
    const int result = box.exec();
    --modalDepth_;
    if (result == QMessageBox::No) return tk::Answer::No;
    if (result == QMessageBox::Yes) return tk::Answer::Yes;
    return tk::Answer::Ok;
}

QString QtServices::input(const QString& prompt) {
    QInputDialog dialog(window_);
    dialog.setWindowTitle(kTitle);
    dialog.setLabelText(prompt);
    dialog.setTextValue(QString());
    dialog.setWindowModality(Qt::ApplicationModal);
    ++modalDepth_;
    const int result = dialog.exec();
    --modalDepth_;
    // A cancelled dialog and an accepted empty one both return an empty string.
    return result == QDialog::Accepted ? dialog.textValue() : QString();
}

void QtServices::quit() {
    if (quit_) quit_();
    endProgram();
}

void QtServices::endProgram() { QCoreApplication::exit(0); }
