#pragma once
// One strip chart of the scope: a signal's min/max line over the chosen
// time window, its desired value dashed where there is one, fixed limit
// lines, and the marks of what happened drawn across the plot.

#include "model/sim_observer.h"
#include "telemetry/strip_series.h"

#include <QChartView>
#include <QList>

#include <functional>

class QLineSeries;
class QValueAxis;

struct ChartMark {
    double time = 0;
    SimEvent event = SimEvent::Reset;
    bool operator==(const ChartMark&) const = default;
};

class StripChart : public QChartView {
public:
    StripChart(const QString& title, const QColor& colour, QWidget* parent = nullptr);

    // A fixed value range instead of one that follows the data, with ticks
    // every `step` from zero.
    void setFixedRange(double lo, double hi, double step);
    // The smallest range shown when the range follows the data.
    void setMinimumSpan(double span) { minimumSpan_ = span; }
    // A dashed line at this value across the whole window.
    void addLimit(double value);
    void setTimeLabelsVisible(bool visible);
    // Labels for the marks (one chart of a stack is enough).
    void setMarkLabels(bool shown) { markLabels_ = shown; }

    // Both leave the chart alone, and ask for no repaint, when what they are
    // given is what it shows already.
    void show(const telemetry::StripSeries& series, double from, double to);

    // More drawn over the plot by others (the step marks): given the plot in
    // the scene and the ranges it shows (x: time, y: value).
    using ForegroundHook = std::function<void(QPainter&, const QRectF& plot, const QRectF& shown)>;
    void setForegroundHook(ForegroundHook hook) { hook_ = std::move(hook); }
    // A line on the same axes, drawn behind the signal's own (a reference).
    QLineSeries* addBackgroundSeries(const QPen& pen);
    void setMarks(QList<ChartMark> marks);

    // For tests: what the chart holds.
    int desiredPieces() const;
    qsizetype envelopeSize() const;
    // How many times new points, a new window or new marks asked for a repaint.
    int changes() const { return changes_; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    // Every chart of the stack gets the same plot left and right, so one
    // time lines up down the stack.
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineSeries* addSeries(const QPen& pen);
    // Both axes to the window and, unless fixed, to the series' values.
    void fitAxes(const telemetry::StripSeries& series, double from, double to);
    void cacheStillLines();

    QChart* chart_;
    QValueAxis* time_;
    QValueAxis* value_;
    QLineSeries* envelope_;
    QList<QLineSeries*> desired_;  // a pool, grown as pieces appear
    QList<QPair<double, QLineSeries*>> limits_;
    QList<ChartMark> marks_;
    bool fixedRange_ = false;
    bool markLabels_ = false;
    double minimumSpan_ = 1;
    double shownFrom_ = 0;
    double shownTo_ = 0;
    int changes_ = 0;
    ForegroundHook hook_;
};
