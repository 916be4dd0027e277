/*
 * Draws the gain heat map and turns mouse use into queries about its cells. setAxes sizes the cell
 * vector and marks every cell unflown. setCell then fills cells one at a time and repaints only
 * the cell it fills. Cell index i sits at column i % n and row i / n, where n is the number of
 * angle gains. cellRect and cellAt are inverses over that layout, and painting, hovering and
 * clicking all go through them. The present-gains ring and the axis ticks share along, so a tick
 * and the ring at the same gain line up.
 */
#include "ui/gainmap/gain_map_view.h"

#include "toolkit/number_text.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using gainmap::GainCell;
using gainmap::Outcome;

namespace {

// Room for the axes' numbers and names, in pixels.
constexpr double kLeftMargin = 72;
constexpr double kBottomMargin = 46;
constexpr double kTopMargin = 8;
constexpr double kRightMargin = 12;

const QColor kPending(0xd8, 0xd8, 0xd8);

// Two decimals below ten seconds and one above: 3.456 gives "3.46 s", and 12.34 gives "12.3 s".
QString seconds(double s) { return QString::number(s, 'f', s < 10 ? 2 : 1) + QStringLiteral(" s"); }

}  // namespace

GainMapView::GainMapView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setObjectName(QStringLiteral("gainmapView"));
}

void GainMapView::setAxes(std::vector<double> angleGains, std::vector<double> thrustGains, double secs) {
    angleGains_ = std::move(angleGains);
    thrustGains_ = std::move(thrustGains);
    cells_.assign(angleGains_.size() * thrustGains_.size(), std::nullopt);
    seconds_ = secs;
    update();
}

void GainMapView::setCell(int index, const GainCell& cell) {
    // Out-of-range indices are dropped silently, since a cell may arrive after setAxes has shrunk
    // the map.
    if (index < 0 || std::size_t(index) >= cells_.size()) return;
    cells_[std::size_t(index)] = cell;
    // The aligned rectangle is widened by a pixel on each side, so rounding never leaves a sliver
    // of the old colour.
    update(cellRect(index).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void GainMapView::setPresentGains(double angleGain, double thrustGain) {
    presentAngle_ = angleGain;
    presentThrust_ = thrustGain;
    update();
}

QRectF GainMapView::plotArea() const {
    // Kept at least one pixel each way: cellRect and cellAt divide by these sizes.
    return QRectF(kLeftMargin, kTopMargin, std::max(1.0, width() - kLeftMargin - kRightMargin),
                  std::max(1.0, height() - kTopMargin - kBottomMargin));
}

QRectF GainMapView::cellRect(int index) const {
    const int n = grid();
    if (n == 0) return QRectF();
    const QRectF area = plotArea();
    const double w = area.width() / n, h = area.height() / n;
    // With n = 5, index 7 is column 2, row 1: the third cell across in the second row from the
    // bottom.
    const int column = index % n, row = index / n;
    // The lowest thrust gain at the bottom.
    return QRectF(area.left() + column * w, area.bottom() - (row + 1) * h, w, h);
}

int GainMapView::cellAt(QPoint point) const {
    const int n = grid();
    const QRectF area = plotArea();
    if (n == 0 || !area.contains(point)) return -1;
    // A point on the far edge of the area works out to n, and the clamp pulls it back into the
    // last cell.
    const int column = std::clamp(int((point.x() - area.left()) / area.width() * n), 0, n - 1);
    const int row = std::clamp(int((area.bottom() - point.y()) / area.height() * n), 0, n - 1);
    return row * n + column;
}

QPoint GainMapView::cellCentre(int index) const { return cellRect(index).center().toPoint(); }

double GainMapView::along(const std::vector<double>& gains, double gain) {
    // Returns -1 when there are fewer than two gains, or when the gain is zero, negative or NaN.
    // For gains from 0.01 to 100, a gain of 1 gives 0.5.
    if (gains.size() < 2 || !(gain > 0)) return -1;
    const double lo = std::log(gains.front()), hi = std::log(gains.back());
    return (std::log(gain) - lo) / (hi - lo);
}

QColor GainMapView::colourOf(const GainCell& cell) const {
    switch (cell.outcome) {
    case Outcome::Crashed: return Qt::black;
    case Outcome::Settled: {
        // Quick: bright green; slow: yellow-green.
        const double f = std::clamp(cell.settlingTime / seconds_, 0.0, 1.0);
        return QColor::fromHsvF(float(0.33 - 0.16 * f), 0.75f, float(0.85 - 0.15 * f));
    }
    case Outcome::Swinging: {
        // A swing just outside the band: orange; a thousand bands: dark red.
        const double m = std::clamp(std::log10(std::max(cell.swing, 1.0)) / 3, 0.0, 1.0);
        return QColor::fromHsvF(float(0.09 * (1 - m)), 0.85f, float(1.0 - 0.45 * m));
    }
    }
    // Reached only by an outcome that matches none of the three cases.
    return kPending;
}

QString GainMapView::cellText(int index) const {
    if (index < 0 || std::size_t(index) >= cells_.size()) return QString();
    const int n = grid();
    QString text = QStringLiteral("angle gain %1, thrust gain %2")
                       .arg(tk::numberText(angleGains_[std::size_t(index % n)]),
                            tk::numberText(thrustGains_[std::size_t(index / n)]));
    const auto& cell = cells_[std::size_t(index)];
    if (!cell) return text + QStringLiteral("\nnot flown yet");
    switch (cell->outcome) {
    case Outcome::Settled:
        text += QStringLiteral("\nsettled after %1 (speed %2, altitude %3)")
                    .arg(seconds(cell->settlingTime), seconds(cell->speedSettlingTime),
                         seconds(cell->altitudeSettlingTime));
        break;
    case Outcome::Swinging:
        text += QStringLiteral("\nstill swinging: %1× its band").arg(cell->swing, 0, 'f', 1);
        break;
    case Outcome::Crashed: text += QStringLiteral("\ncrashed after %1").arg(seconds(cell->settlingTime)); break;
    }
    // A crashed flight has no last fifth to report.
    if (cell->outcome != Outcome::Crashed)
        text += QStringLiteral("\nin the last fifth: speed within %1 km/h, altitude within %2 m")
                    .arg(cell->speedSwingKmh, 0, 'f', 1)
                    .arg(cell->altitudeSwingMetres, 0, 'f', 0);
    // limitShare is a fraction; 0.42 shows as "42 %".
    text += QStringLiteral("\na limit held in %1 % of the ticks").arg(100 * cell->limitShare, 0, 'f', 0);
    return text + QStringLiteral("\nclick: apply these gains");
}

void GainMapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRectF area = plotArea();
    // With no gains there is nothing to lay out: cellRect, along and drawAxes all need at least
    // one cell.
    if (grid() == 0) {
        p.drawText(area, Qt::AlignCenter, QStringLiteral("Press Start to fly the map."));
        return;
    }
    // A translucent white pattern drawn over the cell's own colour, so the outcome still shows
    // through.
    QBrush hatch(QColor(255, 255, 255, 150), Qt::BDiagPattern);
    for (int i = 0; i < int(cells_.size()); ++i) {
        const QRectF r = cellRect(i);
        const auto& cell = cells_[std::size_t(i)];
        p.fillRect(r, cell ? colourOf(*cell) : kPending);
        if (cell && cell->limitShare > 0.5) p.fillRect(r, hatch);
    }
    drawAxes(p, area);

    // The gains flown now: a ring where they lie, if they lie on the map.
    const double x = along(angleGains_, presentAngle_), y = along(thrustGains_, presentThrust_);
    if (x >= 0 && x <= 1 && y >= 0 && y <= 1) {
        const double w = area.width() / grid(), h = area.height() / grid();
        // x runs from the first cell's centre (area.left + w/2) to the last's (area.right − w/2),
        // matching where drawAxes puts its ticks.
        const QPointF c(area.left() + w / 2 + x * (area.width() - w),
                        area.bottom() - h / 2 - y * (area.height() - h));
        const double radius = std::max(5.0, std::min(w, h) * 0.45);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        // A wide white ring under a narrow blue one keeps the mark visible on any cell colour,
        // black included.
        p.setPen(QPen(Qt::white, 4));
        p.drawEllipse(c, radius, radius);
        p.setPen(QPen(QColor(0x15, 0x65, 0xc0), 2));
        p.drawEllipse(c, radius, radius);
    }
}

void GainMapView::drawAxes(QPainter& p, const QRectF& area) const {
    p.setPen(palette().windowText().color());
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    const int n = grid();
    const double w = area.width() / n, h = area.height() / n;
    const QFontMetrics fm(font());
    // The first, middle and last gains of each axis, and every power of ten between.
    auto marks = [](const std::vector<double>& gains) {
        // The powers of ten start at the first one not below the lowest gain. A power within a
        // factor of about 1.42 (e^0.35) of the middle gain is left out, so its label would not
        // crowd the middle one.
        std::vector<double> out{gains.front(), gains[gains.size() / 2], gains.back()};
        for (double d = std::pow(10.0, std::ceil(std::log10(gains.front()))); d < gains.back(); d *= 10)
            if (std::abs(std::log(d / gains[gains.size() / 2])) > 0.35) out.push_back(d);
        return out;
    };
    for (double g : marks(angleGains_)) {
        const double x = area.left() + w / 2 + along(angleGains_, g) * (area.width() - w);
        p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 4));
        const QString t = tk::numberText(g);
        p.drawText(QPointF(x - fm.horizontalAdvance(t) / 2.0, area.bottom() + 4 + fm.ascent()), t);
    }
    for (double g : marks(thrustGains_)) {
        const double y = area.bottom() - h / 2 - along(thrustGains_, g) * (area.height() - h);
        p.drawLine(QPointF(area.left() - 4, y), QPointF(area.left(), y));
        const QString t = tk::numberText(g);
        // Right-aligned six pixels left of the axis, and centred on the tick by half the ascent.
        p.drawText(QPointF(area.left() - 6 - fm.horizontalAdvance(t), y + fm.ascent() / 2.0 - 1), t);
    }
    p.drawText(QRectF(area.left(), area.bottom() + 6 + fm.height(), area.width(), fm.height() + 4),
               Qt::AlignHCenter, QStringLiteral("angle gain (log scale)"));
    p.save();
    // The origin moves to 14 px from the left at the plot's middle height. After the turn, the
    // text rectangle is centred on the origin, so the name reads bottom to top beside the axis.
    p.translate(14, area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-area.height() / 2, -fm.ascent(), area.height(), fm.height() + 2), Qt::AlignHCenter,
               QStringLiteral("thrust gain (log scale)"));
    p.restore();
}

void GainMapView::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking is on, so this runs on every move, not just while a button is held.
    const int i = cellAt(event->position().toPoint());
    setCursor(i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (i >= 0) QToolTip::showText(event->globalPosition().toPoint(), cellText(i), this);
    else QToolTip::hideText();
}

void GainMapView::mouseReleaseEvent(QMouseEvent* event) {
    const int i = cellAt(event->position().toPoint());
    // A click acts on release, only for the left button and only over a cell.
    if (event->button() == Qt::LeftButton && i >= 0) emit cellClicked(i);
}

bool GainMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = cellAt(help->pos());
        if (i >= 0) QToolTip::showText(help->globalPos(), cellText(i), this);
        // The event counts as handled even off the cells, so the widget's own tooltip never
        // appears over the margins.
        return true;
    }
    return QWidget::event(event);
}
