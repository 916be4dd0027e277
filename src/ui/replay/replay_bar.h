#pragma once
// The replay bar: play and pause, a single step, the timeline with a mark
// at each event of the flight, the time and tick shown, Take Over and Exit
// Replay. It only shows and asks; the window does the replaying.

#include "recorder/replay_engine.h"

#include <QSlider>
#include <QToolBar>

#include <vector>

class QLabel;
class QPushButton;

// A slider with the flight's events drawn along its groove.
class TimelineSlider : public QSlider {
    Q_OBJECT
public:
    explicit TimelineSlider(QWidget* parent = nullptr);
    void setMarks(std::vector<rec::ReplayMark> marks) {
        marks_ = std::move(marks);
        update();
    }
    static QColor colorOf(rec::ReplayMark::Kind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<rec::ReplayMark> marks_;
};

class ReplayBar : public QToolBar {
    Q_OBJECT
public:
    explicit ReplayBar(QWidget* parent = nullptr);

    // A flight of `ticks` ticks at `step` seconds a tick.
    void setFlight(std::int64_t ticks, double step, std::vector<rec::ReplayMark> marks);
    // The place shown, and whether the replay plays.
    void showPlace(std::int64_t tick, bool playing);
    TimelineSlider* slider() const { return slider_; }

signals:
    void playPressed();
    void stepPressed();
    void seekRequested(qint64 tick);
    void takeOverPressed();
    void exitPressed();

private:
    QPushButton* play_;
    QPushButton* step_;
    TimelineSlider* slider_;
    QLabel* time_;
    QPushButton* takeOver_;
    QPushButton* exit_;
    std::int64_t ticks_ = 0;
    double step_seconds_ = 0;
};
