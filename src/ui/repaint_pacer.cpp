#include "ui/repaint_pacer.h"

#include <cmath>
#include <utility>

RepaintPacer::RepaintPacer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
    clock_.start();
}

void RepaintPacer::setRefreshRate(double hz) {
    frameNs_ = hz > 1 ? qint64(1e9 / hz) : 16'666'667;
}

void RepaintPacer::request(PacedPainting* painting) {
    if (!pending_.contains(painting)) pending_.push_back(painting);
    if (timer_.isActive()) return;
    // The next frame is due one frame after the last; round up so that the
    // rate never exceeds the display's.
    const qint64 wait = lastFlushNs_ < 0 ? 0 : lastFlushNs_ + frameNs_ - now_();
    timer_.start(wait <= 0 ? 0 : int(std::ceil(double(wait) / 1e6)));
}

void RepaintPacer::paintIfDue() {
    // A wake-up a little early still paints: skipping it would cost a
    // wake-up of our own a millisecond later.
    if (pending_.isEmpty()) return;
    if (lastFlushNs_ >= 0 && now_() - lastFlushNs_ < frameNs_ * 3 / 4) return;
    flush();
}

void RepaintPacer::flush() {
    timer_.stop();
    lastFlushNs_ = now_();
    flushNs_ = lastFlushNs_;
    readoutFrame_ = flushNs_ - lastReadoutsNs_ >= kReadoutNs;
    ++frames_;
    for (PacedPainting* painting : std::exchange(pending_, {})) painting->paintChanges();
}
