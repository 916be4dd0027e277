#include "ui/repaint_pacer.h"

#include <cmath>

RepaintPacer::RepaintPacer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
    clock_.start();
}

void RepaintPacer::setRefreshRate(double hz) {
    frameNs_ = hz > 1 ? qint64(1e9 / hz) : 16'666'667;
}

void RepaintPacer::request(QWidget* widget, const QRect& area) {
    if (area.isEmpty()) return;
    auto it = std::find_if(dirty_.begin(), dirty_.end(),
                           [widget](const Dirty& d) { return d.widget == widget; });
    if (it == dirty_.end())
        dirty_.push_back({widget, QRegion(area)});
    else
        it->region += area;
    if (timer_.isActive()) return;
    // The next frame is due one frame after the last; round up so that the
    // rate never exceeds the display's.
    const qint64 wait = lastFlushNs_ < 0 ? 0 : lastFlushNs_ + frameNs_ - clock_.nsecsElapsed();
    timer_.start(wait <= 0 ? 0 : int(std::ceil(double(wait) / 1e6)));
}

void RepaintPacer::flush() {
    lastFlushNs_ = clock_.nsecsElapsed();
    ++frames_;
    const auto dirty = std::exchange(dirty_, {});
    for (const Dirty& d : dirty)
        if (d.widget) d.widget->update(d.region);
}
