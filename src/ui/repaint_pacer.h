#pragma once
// Coalesces repaint requests to the display's pace: ticks come every
// millisecond, but a widget is repainted at most once per display frame.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

class RepaintPacer : public QObject {
public:
    explicit RepaintPacer(QObject* parent = nullptr);
    // Marks the widget for the next frame's repaint.
    void request(QWidget* widget);
    void setFrameInterval(int ms) { frameMs_ = ms > 0 ? ms : 16; }
    int frameInterval() const { return frameMs_; }
    int framesFlushed() const { return frames_; }

private:
    void flush();

    QVector<QPointer<QWidget>> dirty_;
    QTimer timer_;
    QElapsedTimer sinceFlush_;
    int frameMs_ = 16;
    int frames_ = 0;
};
