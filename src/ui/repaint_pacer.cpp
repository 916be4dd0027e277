#include "ui/repaint_pacer.h"

RepaintPacer::RepaintPacer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
}

void RepaintPacer::request(QWidget* widget) {
    for (const auto& w : dirty_)
        if (w == widget) return;
    dirty_.push_back(widget);
    if (timer_.isActive()) return;
    const qint64 since = sinceFlush_.isValid() ? sinceFlush_.elapsed() : frameMs_;
    timer_.start(int(qMax<qint64>(0, frameMs_ - since)));
}

void RepaintPacer::flush() {
    sinceFlush_.start();
    ++frames_;
    const auto dirty = std::exchange(dirty_, {});
    for (const auto& w : dirty)
        if (w) w->update();
}
