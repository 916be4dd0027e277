#include "ui/scope/strip_chart.h"

#include "ui/scope/event_style.h"

#include <QLineSeries>
#include <QValueAxis>

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QGraphicsScene>

#include <QResizeEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

const QColor kDesired(0x42, 0x42, 0x42);
const QColor kLimit(0xd3, 0x2f, 0x2f);

// Room around the plot, in pixels: the value labels on the left, the title
// above, the time labels below where they are shown.
constexpr int kPlotLeft = 64;
constexpr int kPlotRight = 14;
constexpr int kPlotTop = 26;
constexpr int kPlotBottom = 8;
constexpr int kTimeLabelsHeight = 44;

// A step of 1, 2 or 5 times a power of ten that cuts the range in about
// `parts` pieces.
double niceStep(double range, int parts) {
    if (!(range > 0) || !std::isfinite(range)) return 1;
    const double raw = range / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

// Sets an axis to [lo, hi] with a tick every `step`. The axis lays out its
// ticks at each change, so the order matters: between the two changes it
// must never hold a wide range with a fine step (a jump from metres to
// thousands of kilometres would ask for millions of ticks). Ranges that
// cannot be drawn (not finite, empty, or finer than the numbers can tell
// apart) leave the axis as it was.
void setAxis(QValueAxis& axis, double lo, double hi, double step) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo) || !std::isfinite(step) ||
        !(step > 0))
        return;
    constexpr double kMostTicks = 50;
    const double finest = std::max(std::abs(lo), std::abs(hi)) * 1e-9;
    step = std::max({step, (hi - lo) / kMostTicks, finest});
    if (step >= axis.tickInterval()) {
        axis.setTickInterval(step);
        axis.setRange(lo, hi);
    } else {
        axis.setRange(lo, hi);
        axis.setTickInterval(step);
    }
}

QPen cosmetic(QPen pen) {
    pen.setWidth(0);
    return pen;
}

}  // namespace

// The view owns the chart it is made with; setting another later would
// leave the first one to us to free.
StripChart::StripChart(const QString& title, const QColor& colour, QWidget* parent)
    : QChartView(new QChart, parent), chart_(chart()), time_(new QValueAxis), value_(new QValueAxis) {
    chart_->setTitle(title);
    QFont titleFont = chart_->titleFont();
    titleFont.setBold(true);
    chart_->setTitleFont(titleFont);
    chart_->legend()->hide();
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setMargins(QMargins(4, 0, 8, 0));
    chart_->setBackgroundRoundness(0);
    chart_->addAxis(time_, Qt::AlignBottom);
    chart_->addAxis(value_, Qt::AlignLeft);
    time_->setLabelFormat(QStringLiteral("%.0f"));
    time_->setTickType(QValueAxis::TicksDynamic);
    time_->setTickAnchor(0);
    value_->setLabelFormat(QStringLiteral("%.4g"));
    value_->setTickType(QValueAxis::TicksDynamic);
    value_->setTickAnchor(0);
    setRenderHint(QPainter::Antialiasing);
    // The grid and axis lines are straight lines one pixel wide: drawn with
    // the cosmetic pen they look the same, without the path stroker that
    // otherwise cost more at each redraw than the rest of the chart.
    for (QValueAxis* axis : {time_, value_}) {
        axis->setGridLinePen(cosmetic(axis->gridLinePen()));
        axis->setMinorGridLinePen(cosmetic(axis->minorGridLinePen()));
        axis->setLinePen(cosmetic(axis->linePen()));
    }
    // When the window moves every item moves: a whole repaint at once is
    // cheaper than working out the parts, and the items need no index.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);

    QPen pen(colour);
    pen.setWidthF(1.6);
    envelope_ = addSeries(pen);
}

QLineSeries* StripChart::addSeries(const QPen& pen) {
    auto* series = new QLineSeries;
    series->setPen(pen);
    chart_->addSeries(series);
    series->attachAxis(time_);
    series->attachAxis(value_);
    return series;
}

QLineSeries* StripChart::addBackgroundSeries(const QPen& pen) {
    QLineSeries* series = addSeries(pen);
    // Series draw in the order they were added: the signal's own goes last again.
    chart_->removeSeries(envelope_);
    chart_->addSeries(envelope_);
    envelope_->attachAxis(time_);
    envelope_->attachAxis(value_);
    return series;
}

void StripChart::setFixedRange(double lo, double hi, double step) {
    fixedRange_ = true;
    setAxis(*value_, lo, hi, step);
}

void StripChart::addLimit(double value) {
    QPen pen(kLimit);
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(1.2);
    limits_.append({value, addSeries(pen)});
}

void StripChart::setTimeLabelsVisible(bool visible) {
    time_->setLabelsVisible(visible);
    // Hidden labels are still typeset at each move of the window, which
    // took two thirds of the time axis's work: blank ones cost next to
    // nothing.
    time_->setLabelFormat(visible ? QStringLiteral("%.0f") : QStringLiteral(" "));
    time_->setTitleText(visible ? QStringLiteral("simulated time (s)") : QString());
}

void StripChart::show(const telemetry::StripSeries& series, double from, double to) {
    bool same = from == shownFrom_ && to == shownTo_ && envelope_->points() == series.envelope &&
                desiredPieces() == series.desired.size();
    for (qsizetype i = 0; same && i < series.desired.size(); ++i)
        same = desired_[i]->points() == series.desired[i];
    if (same) return;
    ++changes_;
    shownFrom_ = from;
    shownTo_ = to;

    // The chart lays out every series again at each change of its points
    // and at each change of an axis range, and that layout is most of a
    // redraw's cost. Emptied first, each series is laid out once: with its
    // new points, in the new ranges, each list replaced in one call.
    envelope_->clear();
    for (QLineSeries* piece : desired_) piece->clear();
    fitAxes(series, from, to);

    envelope_->replace(series.envelope);
    QPen pen(kDesired);
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(1.4);
    while (desired_.size() < series.desired.size()) desired_.append(addSeries(pen));
    for (qsizetype i = 0; i < series.desired.size(); ++i) desired_[i]->replace(series.desired[i]);
    for (const auto& [value, line] : limits_) line->replace(QList<QPointF>{{from, value}, {to, value}});
    // A new value range may move the labels, and the chart lays itself out
    // again later: done now, the change is painted once.
    QCoreApplication::sendPostedEvents(chart_, QEvent::LayoutRequest);
    cacheStillLines();
}

// The value axis's grid lines stay where they are while the window slides:
// kept as pictures, they are copied at each redraw instead of drawn again
// (lines that move drop their pictures by themselves). Labels are left
// alone: kept as pictures, they did not show.
void StripChart::cacheStillLines() {
    for (QGraphicsItem* item : scene()->items()) {
        auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item);
        if (line && line->line().dy() == 0 && line->cacheMode() == QGraphicsItem::NoCache)
            line->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    }
}

void StripChart::fitAxes(const telemetry::StripSeries& series, double from, double to) {
    setAxis(*time_, from, to, niceStep(to - from, 6));
    if (fixedRange_) return;
    double lo = series.empty() ? 0 : series.lo;
    double hi = series.empty() ? 0 : series.hi;
    if (hi - lo < minimumSpan_) {
        const double grow = (minimumSpan_ - (hi - lo)) / 2;
        lo -= grow;
        hi += grow;
    }
    const double pad = (hi - lo) * 0.08;
    setAxis(*value_, lo - pad, hi + pad, niceStep(hi - lo + 2 * pad, 4));
}

void StripChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    const int bottom = time_->labelsVisible() ? kTimeLabelsHeight : kPlotBottom;
    const QSize size = event->size();
    chart_->setPlotArea(QRectF(kPlotLeft, kPlotTop, std::max(1, size.width() - kPlotLeft - kPlotRight),
                               std::max(1, size.height() - kPlotTop - bottom)));
}

void StripChart::setMarks(QList<ChartMark> marks) {
    if (marks == marks_) return;
    marks_ = std::move(marks);
    ++changes_;
    viewport()->update();
}

int StripChart::desiredPieces() const {
    int pieces = 0;
    for (const QLineSeries* s : desired_) pieces += s->count() > 0;
    return pieces;
}

qsizetype StripChart::envelopeSize() const { return envelope_->count(); }

void StripChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    if (hook_) {
        painter->save();
        hook_(*painter, chart_->mapRectToScene(chart_->plotArea()),
              QRectF(time_->min(), value_->min(), time_->max() - time_->min(), value_->max() - value_->min()));
        painter->restore();
    }
    if (marks_.isEmpty()) return;
    const QRectF plot = chart_->mapRectToScene(chart_->plotArea());
    const double from = time_->min(), to = time_->max();
    if (to <= from) return;

    painter->save();
    const QFontMetrics fm(font());
    // Labels go in the first of a few rows where they do not run into the
    // one before, so marks close in time stay readable.
    constexpr int kRows = 3;
    std::array<double, kRows> rowEnd;
    rowEnd.fill(-1e9);
    for (const ChartMark& mark : marks_) {
        if (mark.time < from || mark.time > to) continue;
        const double x = plot.left() + (mark.time - from) / (to - from) * plot.width();
        const EventStyle style = eventStyle(mark.event);
        QPen pen(style.colour);
        pen.setWidthF(mark.event == SimEvent::Crash ? 2.0 : 1.2);
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        if (!markLabels_) continue;
        const int width = fm.horizontalAdvance(style.label) + 6;
        int row = 0;
        while (row < kRows - 1 && rowEnd[row] > x) ++row;
        rowEnd[row] = x + width;
        const QRectF box(x + 2, plot.top() + 1 + row * (fm.height() + 1), width, fm.height());
        painter->fillRect(box, QColor(255, 255, 255, 210));
        painter->setPen(style.colour);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, style.label);
    }
    painter->restore();
}
