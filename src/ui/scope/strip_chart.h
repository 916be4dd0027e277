#pragma once
// One strip chart of the scope: a signal's min/max line over the chosen
// time window, its desired value dashed where there is one, fixed limit
// lines, and the marks of what happened drawn across the plot. It paints
// itself with QPainter, and only when what it shows has changed: the axes,
// grid and lines of a redraw cost a fraction of a millisecond.

#include "model/sim_observer.h"
#include "telemetry/strip_series.h"
#include "ui/scope/label_cache.h"

#include <QList>
#include <QPen>
#include <QPolygonF>
#include <QWidget>

#include <functional>

struct ChartMark {
    double time = 0;
    SimEvent event = SimEvent::Reset;
    bool operator==(const ChartMark&) const = default;
};

// One axis as shown: its range and the distance between its ticks, which
// lie on whole multiples of the step.
struct ChartAxis {
    double min = 0;
    double max = 1;
    double step = 1;
    bool operator==(const ChartAxis&) const = default;
};

// A line of the chart: a pen and the points it joins, in time and value.
struct ChartLine {
    QPen pen;
    QList<QPointF> points;
};

class StripChart : public QWidget {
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
    void setMarks(QList<ChartMark> marks);

    // More drawn over the plot by others (the step marks): given the plot in
    // the widget and the ranges it shows (x: time, y: value).
    using ForegroundHook = std::function<void(QPainter&, const QRectF& plot, const QRectF& shown)>;
    void setForegroundHook(ForegroundHook hook) { hook_ = std::move(hook); }
    // A line on the same axes, drawn behind the signal's own (a reference);
    // returns its index for setBackgroundLine.
    int addBackgroundLine(const QPen& pen);
    void setBackgroundLine(int index, const QList<QPointF>& points);

    // What the chart shows, for tests and for others drawing over it.
    const ChartAxis& timeAxis() const { return time_; }
    const ChartAxis& valueAxis() const { return value_; }
    const QList<ChartLine>& backgroundLines() const { return background_; }
    int desiredPieces() const;
    qsizetype envelopeSize() const { return envelope_.size(); }
    QRectF plotArea() const;
    // How many times new points, a new window or new marks asked for a repaint.
    int changes() const { return changes_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Both axes to the window and, unless fixed, to the series' values.
    void fitAxes(const telemetry::StripSeries& series, double from, double to);
    // Where a time and a value stand in the plot.
    double xOf(const QRectF& plot, double time) const;
    double yOf(const QRectF& plot, double value) const;
    void drawAxes(QPainter& painter, const QRectF& plot);
    void drawLine(QPainter& painter, const QRectF& plot, const QList<QPointF>& points, const QPen& pen);
    void drawMarks(QPainter& painter, const QRectF& plot);
    static void drawHairlines(QPainter& painter, const QPolygonF& line, const QPen& wide);

    QString title_;
    QPen envelopePen_;
    QList<QPointF> envelope_;
    QList<QList<QPointF>> desired_;
    QList<double> limits_;
    QList<ChartLine> background_;
    QList<ChartMark> marks_;
    ChartAxis time_;
    ChartAxis value_;
    bool fixedRange_ = false;
    bool markLabels_ = false;
    bool timeLabels_ = true;
    double minimumSpan_ = 1;
    int changes_ = 0;
    ForegroundHook hook_;
    LabelCache labels_;  // the tick and mark labels, in the chart's font
    LabelCache titles_;  // the bold ones
    QPolygonF mapped_;  // kept between paints: the points in pixels, without a new allocation
};
