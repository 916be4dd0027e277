#pragma once
// Draws the lightweight records of a container (labels, shapes, lines,
// images) with a painter in device-independent pixels. Twips become pixels
// here and nowhere else: 15 twips to the pixel.

#include "toolkit/item.h"

#include <QColor>
#include <QRect>

class Artwork;
class QPainter;

namespace twips {
constexpr double kPerPixel = 15;
// A twip coordinate as a pixel, kept within what the painter accepts: an
// object far outside the window keeps its coordinate in the record, only its
// drawing is limited.
int toPixels(double twips);
QRect rect(const tk::Item& item);
}  // namespace twips

QColor colorOf(std::uint32_t rgb, QColor fallback);

class ItemPainter {
public:
    ItemPainter(QPainter& painter, Artwork& artwork) : p_(painter), art_(artwork) {}
    // Draws the visible lightweight children of a container, lower ones
    // first so that a widget listed earlier lies above one listed later.
    void paintChildren(const tk::Item& container, const QRect& exposed);

private:
    void paint(const tk::Item& item);
    void paintLabel(const tk::Item& item);
    void paintShape(const tk::Item& item);
    void paintLine(const tk::Item& item);
    void paintImage(const tk::Item& item);

    QPainter& p_;
    Artwork& art_;
};
