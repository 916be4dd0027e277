#pragma once
// Coalesces repaint requests to the display's pace: ticks come every
// millisecond, but a widget repaints what changed at most once per display
// frame.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QVector>
#include <QWidget>

class RepaintPacer : public QObject {
public:
    explicit RepaintPacer(QObject* parent = nullptr);
    // Marks an area of the widget for the next frame's repaint.
    void request(QWidget* widget, const QRect& area);
    void setRefreshRate(double hz);
    int framesFlushed() const { return frames_; }

private:
    void flush();

    struct Dirty {
        QPointer<QWidget> widget;
        QRegion region;
    };
    QVector<Dirty> dirty_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastFlushNs_ = -1;
    qint64 frameNs_ = 16'666'667;
    int frames_ = 0;
};
