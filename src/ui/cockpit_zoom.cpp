/*
 * Converts between the layout's pixels and the widget pixels at the shared zoom factor. Rectangles
 * and fonts going out to widgets are multiplied by the factor; exposed regions coming back are
 * divided by it. Regions are rounded outwards both ways, so no pixel that changed or was exposed
 * is left out. At a factor of exactly 1, each method hands back its input untouched or skips its
 * step.
 */
#include "ui/cockpit_zoom.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QRect CockpitZoom::place(const QRect& layout) const {
    if (z_ == 1) return layout;
    const auto at = [this](int v) { return int(std::lround(v * z_)); };
    // Each edge is rounded from the layout's exclusive edge, so neighbours share their rounded
    // edge. At zoom 1.5, a rectangle from 0 to 9 becomes 0 to 14, and its neighbour from 10 starts
    // at 15.
    return QRect(QPoint(at(layout.left()), at(layout.top())),
                 QPoint(at(layout.right() + 1) - 1, at(layout.bottom() + 1) - 1));
}

QRegion CockpitZoom::covering(const QRegion& layout) const {
    if (z_ == 1) return layout;
    QRegion out;
    for (const QRect& r : layout) {
        const int left = int(std::floor(r.left() * z_)), top = int(std::floor(r.top() * z_));
        const int right = int(std::ceil((r.right() + 1) * z_)), bottom = int(std::ceil((r.bottom() + 1) * z_));
        out += QRect(left, top, right - left, bottom - top);
    }
    return out;
}

QRegion CockpitZoom::layoutOf(const QRegion& exposed) const {
    if (z_ == 1) return exposed;
    QRegion out;
    for (const QRect& r : exposed) {
        const int left = int(std::floor(r.left() / z_)), top = int(std::floor(r.top() / z_));
        const int right = int(std::ceil((r.right() + 1) / z_)), bottom = int(std::ceil((r.bottom() + 1) / z_));
        out += QRect(left, top, right - left, bottom - top);
    }
    return out;
}

QFont CockpitZoom::font(const QFont& layout) const {
    if (z_ == 1) return layout;
    QFont grown = layout;
    if (layout.pixelSize() > 0)
        grown.setPixelSize(std::max(1, int(std::lround(layout.pixelSize() * z_))));
    else
        grown.setPointSizeF(layout.pointSizeF() * z_);
    return grown;
}

void CockpitZoom::scale(QPainter& painter) const {
    if (z_ == 1) return;
    painter.scale(z_, z_);
    // Captions are set at full size and drawn smaller below 100 %.
    if (z_ < 1) painter.setRenderHint(QPainter::SmoothPixmapTransform);
}
