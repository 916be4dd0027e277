#pragma once
// Coalesces repaints to the display's pace: ticks come every millisecond, but
// a container repaints what changed at most once per display frame.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <functional>
#include <limits>

// Something that collects changes between frames and repaints them at once.
class PacedPainting {
public:
    virtual void paintChanges() = 0;

protected:
    ~PacedPainting() = default;
};

class RepaintPacer : public QObject {
public:
    explicit RepaintPacer(QObject* parent = nullptr);
    // Asks for a call of paintChanges() at the next display frame.
    void request(PacedPainting* painting);
    void setRefreshRate(double hz);
    // The display's frame period, in nanoseconds.
    qint64 frameNs() const { return frameNs_; }
    // Called by whoever wakes once per frame anyway (the tick driver): what
    // changed is painted in this wake-up, if about a frame has passed since
    // the last, rather than in a wake-up of its own a little later.
    void paintIfDue();
    int framesFlushed() const { return frames_; }

    // Readouts (a label's new caption) follow at most ten times a second,
    // as often as a reader can follow changing digits: a frame whose
    // painting may show new captions. A caption that changes after a quiet
    // spell shows at the next frame all the same.
    static constexpr qint64 kReadoutNs = 100'000'000;
    bool readoutFrame() const { return readoutFrame_; }
    // A painting showed new captions in this frame.
    void readoutsPainted() { lastReadoutsNs_ = flushNs_; }
    // Tests substitute the pacer's clock (nanoseconds from any origin).
    void setClock(std::function<qint64()> nanoseconds) { now_ = std::move(nanoseconds); }

private:
    void flush();

    QVector<PacedPainting*> pending_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::function<qint64()> now_ = [this] { return clock_.nsecsElapsed(); };
    qint64 lastFlushNs_ = -1;
    qint64 flushNs_ = 0;
    qint64 lastReadoutsNs_ = std::numeric_limits<qint64>::min() / 2;
    bool readoutFrame_ = true;
    qint64 frameNs_ = 16'666'667;
    int frames_ = 0;
};
