#pragma once
// Draws the lightweight records of a container (labels, shapes, lines,
// images) with a painter in device-independent pixels. Twips become pixels
// here and nowhere else: 15 twips to the pixel.

#include "toolkit/item.h"

#include <QColor>
#include <QLine>
#include <QRect>
#include <QRegion>

class Artwork;
class QPainter;

namespace twips {
constexpr double kPerPixel = 15;
// A twip coordinate as a pixel, kept within what the painter accepts: an
// object far outside the window keeps its coordinate in the record, only its
// drawing is limited.
int toPixels(double twips);
QRect rect(const tk::Item& item);
// Where a lightweight item's drawing may reach (empty while hidden): its box,
// or a line's bounds, with a margin for pens, antialiased edges and the
// rounding to pixels.
QRect drawnArea(const tk::Item& item);
// The pixels an item's drawing depends on: its box, or a line's rounded end
// points. Twips that round to the same place draw the same pixels.
struct Place {
    QRect box;
    QLine ends;
    bool operator==(const Place&) const = default;
};
Place placeOf(const tk::Item& item);
}  // namespace twips

QColor colorOf(std::uint32_t rgb, QColor fallback);

class ItemPainter {
public:
    ItemPainter(QPainter& painter, Artwork& artwork) : p_(painter), art_(artwork) {}
    // Draws the visible lightweight children of a container, lower ones
    // first so that a widget listed earlier lies above one listed later.
    // Only those that reach into the exposed region are drawn: its bounding
    // rectangle may span a whole panel when two far corners changed.
    void paintChildren(const tk::Item& container, const QRegion& exposed);

private:
    // Device pixels to the layout's pixel: the screen's ratio times the zoom.
    qreal ratio() const;
    void paint(const tk::Item& item);
    void paintLabel(const tk::Item& item);
    void paintShape(const tk::Item& item);
    void paintLine(const tk::Item& item);
    void paintImage(const tk::Item& item);

    QPainter& p_;
    Artwork& art_;
};
