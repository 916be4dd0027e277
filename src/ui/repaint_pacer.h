#pragma once
// Coalesces repaints to the display's pace: ticks come every millisecond, but
// a container repaints what changed at most once per display frame.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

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

private:
    void flush();

    QVector<PacedPainting*> pending_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastFlushNs_ = -1;
    qint64 frameNs_ = 16'666'667;
    int frames_ = 0;
};
