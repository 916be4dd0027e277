#include "ui/item_painter.h"

#include "ui/artwork.h"
#include "ui/captions.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace twips {

int toPixels(double twips) {
    constexpr double kLimit = 1 << 20;  // far beyond any screen, well within int
    const double px = std::round(twips / kPerPixel);
    if (!(px > -kLimit)) return int(-kLimit);  // also NaN
    return int(std::min(px, kLimit));
}

QRect rect(const tk::Item& item) {
    const int left = toPixels(item.left()), top = toPixels(item.top());
    return QRect(QPoint(left, top),
                 QPoint(toPixels(item.left() + item.width()) - 1,
                        toPixels(item.top() + item.height()) - 1));
}

QRect drawnArea(const tk::Item& item) {
    if (!item.visible()) return QRect();
    const int margin = 2 + int(item.look.lineWidth);
    if (item.kind() == tk::Kind::Line) {
        const QPoint a(toPixels(item.x1()), toPixels(item.y1()));
        const QPoint b(toPixels(item.x2()), toPixels(item.y2()));
        return QRect(a, b).normalized().adjusted(-margin, -margin, margin, margin);
    }
    return rect(item).adjusted(-margin, -margin, margin, margin);
}

Place placeOf(const tk::Item& item) {
    if (item.kind() == tk::Kind::Line)
        return {QRect(), QLine(toPixels(item.x1()), toPixels(item.y1()), toPixels(item.x2()), toPixels(item.y2()))};
    return {rect(item), QLine()};
}

}  // namespace twips

QColor colorOf(std::uint32_t rgb, QColor fallback) {
    if (rgb == tk::kNoColor) return fallback;
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

namespace {

// Draws `pm`, rendered at `ratio` device pixels to the layout's pixel, over
// `size` layout pixels from `at`. Under a zoom the painter scales, and even
// a picture rendered at the very size it covers would be resampled: at the
// painter's own ratio it is copied pixel for pixel instead, from the device
// pixel its corner falls on. Qt hands the blending of a large picture to
// worker threads and waits for them, a wake-up of the painting thread each
// time, for pixels that one thread copies in microseconds: a large picture
// goes in strips too small for that.
void drawRendered(QPainter& p, const QPointF& at, const QSizeF& size, const QPixmap& pm, qreal ratio) {
    // Qt shares out a blend of more than about a hundred lines, or of
    // more than 32 k pixels.
    constexpr int kStripRows = 64;
    constexpr int kStripPixels = 16 * 1024;
    const QTransform t = p.worldTransform();
    const qreal dpr = p.device()->devicePixelRatioF();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || std::abs(dpr * t.m11() - ratio) > 1e-9 ||
        p.hasClipping()) {
        p.drawPixmap(QRectF(at, size), pm, QRectF(pm.rect()));
        return;
    }
    const QPointF corner = t.map(at) * dpr;
    const QRect device(QPoint(qRound(corner.x()), qRound(corner.y())), pm.size());
    const QRectF target(QPointF(device.topLeft()) / dpr, QSizeF(pm.size()) / dpr);
    p.setWorldTransform(QTransform());
    const int rows = std::clamp(kStripPixels / std::max(1, device.width()), 1, kStripRows);
    if (rows >= device.height()) {
        p.drawPixmap(target, pm, QRectF(pm.rect()));
    } else {
        for (int top = device.top(); top <= device.bottom(); top += rows) {
            const QRect strip(device.left(), top, device.width(), std::min(rows, device.bottom() + 1 - top));
            p.setClipRect(QRectF(QPointF(strip.topLeft()) / dpr, QSizeF(strip.size()) / dpr));
            p.drawPixmap(target, pm, QRectF(pm.rect()));
        }
        p.setClipping(false);
    }
    p.setWorldTransform(t);
}

}  // namespace

qreal ItemPainter::ratio() const {
    // A zoomed cockpit scales the painter, and its pictures and captions are
    // rendered that much finer.
    return p_.device()->devicePixelRatioF() * p_.worldTransform().m11();
}

void ItemPainter::paintChildren(const tk::Item& container, const QRegion& exposed) {
    const auto& children = container.children();
    // A hidden item's area is empty, and real widgets draw themselves above.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (exposed.intersects(twips::drawnArea(**it))) paint(**it);
}

void ItemPainter::paint(const tk::Item& item) {
    switch (item.kind()) {
    case tk::Kind::Label: paintLabel(item); break;
    case tk::Kind::Shape: paintShape(item); break;
    case tk::Kind::Image: paintImage(item); break;
    case tk::Kind::Line: paintLine(item); break;
    default: break;
    }
}

void ItemPainter::paintLabel(const tk::Item& item) {
    const QRect r = twips::rect(item);
    const tk::Look& look = item.look;
    if (!look.transparent) p_.fillRect(r, colorOf(look.back, colorOf(tk::kButtonFace, Qt::gray)));
    if (look.bordered) {
        p_.setPen(QPen(Qt::black, 1));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (item.caption().isEmpty()) return;
    const auto text = art_.caption(item, labelCaption, colorOf(look.fore, Qt::black), ratio());
    const qreal rendered = text.pixmap.devicePixelRatio();
    drawRendered(p_, text.at, QSizeF(text.pixmap.size()) / rendered, text.pixmap, rendered);
}

namespace {

// A shape in `box` (pixels) as its look says.
void drawShape(QPainter& p, const tk::Look& look, const QRect& box) {
    QRectF r = box;
    if (look.form != tk::ShapeForm::Rectangle) {
        // Circles and squares take the smaller side, centred in the box.
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2 + 0.5, r.center().y() - side / 2 + 0.5, side, side);
    }
    const QColor fill = colorOf(look.fillColor, Qt::transparent);
    QBrush brush(Qt::NoBrush);
    if (look.fill == tk::Fill::Solid) brush = QBrush(fill);
    if (look.fill == tk::Fill::CrossHatch) brush = QBrush(fill, Qt::DiagCrossPattern);
    const double penWidth = look.lineWidth;
    const QRectF outline = r.adjusted(penWidth / 2, penWidth / 2, -penWidth / 2, -penWidth / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, look.form == tk::ShapeForm::Circle);
    p.setPen(QPen(colorOf(look.border, Qt::black), penWidth));
    p.setBrush(brush);
    if (look.form == tk::ShapeForm::Circle)
        p.drawEllipse(outline);
    else
        p.drawRect(outline);
    p.restore();
}

// Whether a shape is drawn once and copied after: an antialiased circle
// costs a path fill and a stroke, and the lamps and radar blips are drawn
// every frame. At a fractional ratio (a zoom) the copy starts on the device
// pixel nearest to the circle's place, less than half a device pixel off.
// A hatch follows the window's own pattern origin, so it, and shapes too big
// to keep, are drawn in place.
bool drawnFromSprite(const tk::Look& look, const QRect& box) {
    constexpr int kLargestSprite = 256;  // pixels a side
    return look.form == tk::ShapeForm::Circle && look.fill != tk::Fill::CrossHatch && box.width() > 0 &&
           box.height() > 0 && box.width() <= kLargestSprite && box.height() <= kLargestSprite;
}

}  // namespace

void ItemPainter::paintShape(const tk::Item& item) {
    const QRect box = twips::rect(item);
    const qreal ratio = this->ratio();
    if (!drawnFromSprite(item.look, box)) {
        drawShape(p_, item.look, box);
        return;
    }
    // The sprite's box starts a pixel in, the same whole-pixel place in the
    // box as in the window: the copy is the circle drawn here.
    const QPixmap sprite = art_.sprite(item.look, box.size(), ratio, drawShape);
    drawRendered(p_, box.topLeft() - QPoint(1, 1), QSizeF(sprite.size()) / ratio, sprite, ratio);
}

void ItemPainter::paintLine(const tk::Item& item) {
    const tk::Look& look = item.look;
    QPen pen(colorOf(look.fore, Qt::black), look.lineWidth);
    if (look.dashed) pen.setStyle(Qt::DashLine);
    p_.setPen(pen);
    p_.drawLine(QPoint(twips::toPixels(item.x1()), twips::toPixels(item.y1())),
                QPoint(twips::toPixels(item.x2()), twips::toPixels(item.y2())));
}

void ItemPainter::paintImage(const tk::Item& item) {
    const QRect r = twips::rect(item);
    if (r.width() <= 0 || r.height() <= 0) return;
    const qreal ratio = this->ratio();
    const QSize pixels(qRound(r.width() * ratio), qRound(r.height() * ratio));
    drawRendered(p_, r.topLeft(), r.size(), art_.pixmap(item.look.picture, pixels), ratio);
}
