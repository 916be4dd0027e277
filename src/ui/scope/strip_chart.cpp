#include "ui/scope/strip_chart.h"

#include "ui/scope/event_style.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

const QColor kCard(Qt::white);
const QColor kGrid(0xe3, 0xe3, 0xe3);
const QColor kLabel(0x40, 0x40, 0x40);
const QColor kDesired(0x42, 0x42, 0x42);
const QColor kLimit(0xd3, 0x2f, 0x2f);

QPen dashed(const QColor& colour, double width) {
    QPen pen(colour);
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(width);
    return pen;
}
const QPen kLimitPen = dashed(kLimit, 1.2);
const QPen kDesiredPen = dashed(kDesired, 1.4);

// Room around the plot, in pixels: the value labels on the left, the title
// above, the time labels below where they are shown. The white card of the
// chart leaves a narrow gap to the next one of the stack.
constexpr int kPlotLeft = 64;
constexpr int kPlotRight = 14;
constexpr int kPlotTop = 26;
constexpr int kPlotBottom = 8;
constexpr int kTimeLabelsHeight = 44;
constexpr int kCardInsetX = 8;
constexpr int kCardInsetY = 5;
constexpr double kMostTicks = 50;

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

// Sets an axis to [lo, hi] with a tick every `step`, never more than about
// fifty ticks (a jump from metres to thousands of kilometres would otherwise
// ask for millions). Ranges that cannot be drawn (not finite, empty, or
// finer than the numbers can tell apart) leave the axis as it was.
void setAxis(ChartAxis& axis, double lo, double hi, double step) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo) || !std::isfinite(step) || !(step > 0)) return;
    const double finest = std::max(std::abs(lo), std::abs(hi)) * 1e-9;
    step = std::max({step, (hi - lo) / kMostTicks, finest});
    if (!std::isfinite(step)) return;
    axis = {lo, hi, step};
}

// Calls `tick` with each whole multiple of the axis's step inside its range.
template <class F>
void forEachTick(const ChartAxis& axis, F tick) {
    const double first = std::ceil(axis.min / axis.step);
    for (int k = 0; k <= int(kMostTicks) + 1; ++k) {
        const double value = (first + k) * axis.step + 0.0;  // + 0.0: no "-0"
        if (value > axis.max + axis.step * 1e-9) break;
        tick(value);
    }
}

}  // namespace

StripChart::StripChart(const QString& title, const QColor& colour, QWidget* parent)
    : QWidget(parent), title_(title) {
    envelopePen_ = QPen(colour);
    envelopePen_.setWidthF(1.6);
    // Every pixel is painted at each paint: nothing below needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StripChart::setFixedRange(double lo, double hi, double step) {
    fixedRange_ = true;
    setAxis(value_, lo, hi, step);
}

void StripChart::addLimit(double value) { limits_.append(value); }

void StripChart::setTimeLabelsVisible(bool visible) {
    timeLabels_ = visible;
    update();
}

void StripChart::show(const telemetry::StripSeries& series, double from, double to) {
    const ChartAxis time = time_, value = value_;
    fitAxes(series, from, to);
    const bool sameAxes = time == time_ && value == value_;
    if (sameAxes && envelope_ == series.envelope && desired_ == series.desired) return;
    ++changes_;
    envelope_ = series.envelope;
    desired_ = series.desired;
    // With the axes where they were, only the plot shows anything new.
    if (sameAxes) update(plotArea().toAlignedRect());
    else update();
}

void StripChart::fitAxes(const telemetry::StripSeries& series, double from, double to) {
    setAxis(time_, from, to, niceStep(to - from, 6));
    if (fixedRange_) return;
    double lo = series.empty() ? 0 : series.lo;
    double hi = series.empty() ? 0 : series.hi;
    if (hi - lo < minimumSpan_) {
        const double grow = (minimumSpan_ - (hi - lo)) / 2;
        lo -= grow;
        hi += grow;
    }
    const double pad = (hi - lo) * 0.08;
    setAxis(value_, lo - pad, hi + pad, niceStep(hi - lo + 2 * pad, 4));
}

void StripChart::setMarks(QList<ChartMark> marks) {
    if (marks == marks_) return;
    marks_ = std::move(marks);
    ++changes_;
    update();
}

int StripChart::addBackgroundLine(const QPen& pen) {
    background_.append({pen, {}});
    return int(background_.size()) - 1;
}

void StripChart::setBackgroundLine(int index, const QList<QPointF>& points) {
    if (index < 0 || index >= background_.size() || background_[index].points == points) return;
    background_[index].points = points;
    update();
}

int StripChart::desiredPieces() const {
    int pieces = 0;
    for (const QList<QPointF>& piece : desired_) pieces += !piece.isEmpty();
    return pieces;
}

QRectF StripChart::plotArea() const {
    const int bottom = timeLabels_ ? kTimeLabelsHeight : kPlotBottom;
    return QRectF(kPlotLeft, kPlotTop, std::max(1, width() - kPlotLeft - kPlotRight),
                  std::max(1, height() - kPlotTop - bottom));
}

void StripChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The card, and round it the window's own colour: each pixel once.
    const QRect card = rect().adjusted(kCardInsetX, kCardInsetY, -kCardInsetX, -kCardInsetY);
    const QBrush window = palette().window();
    painter.fillRect(QRect(0, 0, width(), card.top()), window);
    painter.fillRect(QRect(0, card.bottom() + 1, width(), height() - card.bottom() - 1), window);
    painter.fillRect(QRect(0, card.top(), card.left(), card.height()), window);
    painter.fillRect(QRect(card.right() + 1, card.top(), width() - card.right() - 1, card.height()), window);
    painter.fillRect(card, kCard);
    const QRectF plot = plotArea();
    drawAxes(painter, plot);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(plot.adjusted(-2, -2, 2, 2));
    for (const ChartLine& line : background_) drawLine(painter, plot, line.points, line.pen);
    for (double value : limits_)
        drawLine(painter, plot, {{time_.min, value}, {time_.max, value}}, kLimitPen);
    for (const QList<QPointF>& piece : desired_) drawLine(painter, plot, piece, kDesiredPen);
    drawLine(painter, plot, envelope_, envelopePen_);
    painter.restore();

    if (hook_) {
        painter.save();
        hook_(painter, plot, QRectF(time_.min, value_.min, time_.max - time_.min, value_.max - value_.min));
        painter.restore();
    }
    drawMarks(painter, plot);
}

double StripChart::xOf(const QRectF& plot, double time) const {
    return plot.left() + (time - time_.min) / (time_.max - time_.min) * plot.width();
}

double StripChart::yOf(const QRectF& plot, double value) const {
    return plot.bottom() - (value - value_.min) / (value_.max - value_.min) * plot.height();
}

// The grid, the labels of both axes, the title.
void StripChart::drawAxes(QPainter& painter, const QRectF& plot) {
    const QFontMetrics fm(font());
    auto x = [&](double t) { return xOf(plot, t); };
    auto y = [&](double v) { return yOf(plot, v); };

    // Hairlines as rectangles one device pixel thick: the pixels a cosmetic
    // pen would take (the row or column the line falls in, both ends
    // included) at a fraction of its cost.
    const QRect grid = plot.toRect();
    const QTransform toDevice = painter.deviceTransform();
    const qreal dx = toDevice.m11(), dy = toDevice.m22();  // device pixels to a pixel
    auto onColumn = [&](double x) { return (std::floor(x * dx + toDevice.dx()) - toDevice.dx()) / dx; };
    auto onRow = [&](double y) { return (std::floor(y * dy + toDevice.dy()) - toDevice.dy()) / dy; };
    forEachTick(value_, [&](double v) {
        painter.fillRect(QRectF(grid.left(), onRow(y(v)), grid.width() + 1 / dx, 1 / dy), kGrid);
    });
    forEachTick(time_, [&](double t) {
        painter.fillRect(QRectF(onColumn(x(t)), grid.top(), 1 / dx, grid.height() + 1 / dy), kGrid);
    });

    painter.setPen(kLabel);
    forEachTick(value_, [&](double v) {
        const QRectF box(0, y(v) - fm.height() / 2.0, plot.left() - 6, fm.height());
        labels_.draw(painter, box, Qt::AlignRight | Qt::AlignVCenter, QString::asprintf("%.4g", v));
    });
    QFont bold = font();
    bold.setBold(true);
    if (timeLabels_) {
        forEachTick(time_, [&](double t) {
            const QRectF box(x(t) - 40, plot.bottom() + 3, 80, fm.height());
            labels_.draw(painter, box, Qt::AlignHCenter | Qt::AlignTop, QString::asprintf("%.0f", t));
        });
        painter.setFont(bold);
        titles_.draw(painter,
                     QRectF(plot.left(), plot.bottom() + 4 + fm.height(), plot.width(), fm.height() + 4),
                     Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("simulated time (s)"));
    }
    painter.setFont(bold);
    painter.setPen(Qt::black);
    titles_.draw(painter, QRectF(kCardInsetX, kCardInsetY, width() - 2 * kCardInsetX, kPlotTop - kCardInsetY),
                 Qt::AlignHCenter | Qt::AlignVCenter, title_);
    painter.setFont(font());
}

void StripChart::drawLine(QPainter& painter, const QRectF& plot, const QList<QPointF>& points, const QPen& pen) {
    if (points.size() < 2) return;
    const double sx = plot.width() / (time_.max - time_.min);
    const double sy = plot.height() / (value_.max - value_.min);
    mapped_.resize(points.size());
    for (qsizetype i = 0; i < points.size(); ++i)
        mapped_[i] = QPointF(plot.left() + (points[i].x() - time_.min) * sx,
                             plot.bottom() - (points[i].y() - value_.min) * sy);
    // Runs of points at one height draw the same as their two ends: a settled
    // signal or a desired value becomes a few points instead of hundreds.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < mapped_.size(); ++i) {
        const bool middleOfRun = kept >= 2 && mapped_[kept - 1].y() == mapped_[i].y() &&
                                 mapped_[kept - 2].y() == mapped_[i].y();
        if (middleOfRun)
            mapped_[kept - 1] = mapped_[i];
        else
            mapped_[kept++] = mapped_[i];
    }
    mapped_.resize(kept);
    drawHairlines(painter, mapped_, pen);
}

// The raster engine draws a line one pixel wide (a hairline) several times
// faster than a wider one, which it strokes into an outline first, working
// out the angle of every joint: at the charts' hundreds of points that was
// most of a redraw. So a wide solid line is drawn as hairlines side by side,
// and a dashed one as a hairline with dashes as long as the wide pen's. A
// translucent line keeps its stroke: hairlines over each other would darken
// it, and so does a line more than two device pixels wide (on a dense
// screen), which side-by-side hairlines would leave striped or too thin.
void StripChart::drawHairlines(QPainter& painter, const QPolygonF& line, const QPen& wide) {
    const double width = wide.widthF();
    const QTransform toDevice = painter.deviceTransform();
    const double devicePixels = width * std::hypot(toDevice.m11(), toDevice.m12());
    if (width <= 1 || devicePixels > 2 || wide.color().alpha() < 255) {
        painter.setPen(wide);
        painter.drawPolyline(line);
        return;
    }
    QPen hairline(wide);
    hairline.setWidth(0);
    hairline.setCosmetic(true);
    if (wide.style() != Qt::SolidLine) {
        QList<qreal> dashes = wide.dashPattern();  // in units of the pen's width
        for (qreal& d : dashes) d *= width;
        hairline.setDashPattern(dashes);
        painter.setPen(hairline);
        painter.drawPolyline(line);
        return;
    }
    painter.setPen(hairline);
    const double extra = width - 1;
    for (const QPointF offset : {QPointF(0, 0), QPointF(extra, 0), QPointF(0, extra), QPointF(extra, extra)}) {
        painter.translate(offset);
        painter.drawPolyline(line);
        painter.translate(-offset);
    }
}

void StripChart::drawMarks(QPainter& painter, const QRectF& plot) {
    const double from = time_.min, to = time_.max;
    if (marks_.isEmpty() || !(to > from)) return;
    painter.save();
    const QFontMetrics fm(font());
    // Labels go in the first of a few rows where they do not run into the
    // one before, so marks close in time stay readable.
    constexpr int kRows = 3;
    std::array<double, kRows> rowEnd;
    rowEnd.fill(-1e9);
    for (const ChartMark& mark : marks_) {
        if (mark.time < from || mark.time > to) continue;
        const double x = xOf(plot, mark.time);
        const EventStyle style = eventStyle(mark.event);
        QPen pen(style.colour);
        pen.setWidthF(mark.event == SimEvent::Crash ? 2.0 : 1.2);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        if (!markLabels_) continue;
        const int width = fm.horizontalAdvance(style.label) + 6;
        int row = 0;
        while (row < kRows - 1 && rowEnd[row] > x) ++row;
        rowEnd[row] = x + width;
        const QRectF box(x + 2, plot.top() + 1 + row * (fm.height() + 1), width, fm.height());
        painter.fillRect(box, QColor(255, 255, 255, 210));
        painter.setPen(style.colour);
        labels_.draw(painter, box, Qt::AlignLeft | Qt::AlignVCenter, style.label);
    }
    painter.restore();
}
