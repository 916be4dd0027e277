#include "ui/artwork.h"

#include "ui/item_painter.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>

QString Artwork::resourcePath(tk::Picture picture) {
    switch (picture) {
    case tk::Picture::PlaneRight: return QStringLiteral(":/art/plane_right.svg");
    case tk::Picture::PlaneLeft: return QStringLiteral(":/art/plane_left.svg");
    case tk::Picture::Tree: return QStringLiteral(":/art/tree.svg");
    case tk::Picture::RocketRight: return QStringLiteral(":/art/rocket_right.svg");
    case tk::Picture::RocketLeft: return QStringLiteral(":/art/rocket_left.svg");
    case tk::Picture::Cloud: return QStringLiteral(":/art/cloud.svg");
    case tk::Picture::TriangleUp: return QStringLiteral(":/art/triangle_up.svg");
    case tk::Picture::TriangleDown: return QStringLiteral(":/art/triangle_down.svg");
    case tk::Picture::None: break;
    }
    return QString();
}

Artwork::SetCaption Artwork::caption(const tk::Item& item,
                                     CaptionSetting (*setting)(const tk::Item&), QColor colour,
                                     qreal ratio) {
    // Below one device pixel to the layout's pixel (a cockpit zoomed under
    // 100 %), text set that small would be hinted to other widths and wrap
    // elsewhere: it is set at full size and drawn scaled down.
    ratio = std::max<qreal>(ratio, 1);
    Caption& c = captions_[qMakePair(&item, colour.rgba())];
    const QRect place = twips::rect(item);
    if (c.text == item.caption() && c.place == place && c.ratio == ratio && !c.pixmap.isNull())
        return {c.pixmap, c.at};
    const CaptionSetting set = setting(item);
    c.text = item.caption();
    c.place = place;
    c.ratio = ratio;
    c.at = set.clip.topLeft();
    c.pixmap = QPixmap(set.clip.size() * ratio);
    c.pixmap.setDevicePixelRatio(ratio);
    c.pixmap.fill(Qt::transparent);
    QPainter painter(&c.pixmap);
    painter.translate(-set.clip.topLeft());
    painter.setFont(set.font);
    painter.setPen(colour);
    painter.drawText(set.box, set.flags, c.text);
    return {c.pixmap, c.at};
}

QPixmap Artwork::pixmap(tk::Picture picture, QSize pixels) {
    // Rendered at exactly the size it is drawn, so that painting is a plain
    // copy. Sizes are few: the layout's, and the widths a U-turn passes
    // through, the same sixty every time.
    const Key key{picture, qMax(1, pixels.width()), qMax(1, pixels.height())};
    auto it = cache_.find(key);
    if (it != cache_.end()) return *it;

    QPixmap pm(key.width, key.height);
    pm.fill(Qt::transparent);
    QSvgRenderer renderer(resourcePath(picture));
    QPainter painter(&pm);
    renderer.render(&painter, QRectF(0, 0, key.width, key.height));
    painter.end();
    return *cache_.insert(key, pm);
}

QPixmap Artwork::sprite(const tk::Look& look, QSize box, qreal ratio, DrawShape draw) {
    const SpriteKey key{look.form,   look.fill,    look.fillColor, look.border,
                        look.lineWidth, box.width(), box.height(),   ratio};
    auto it = sprites_.find(key);
    if (it != sprites_.end()) return *it;
    // Looks and sizes are the layout's few; a program that kept changing them
    // would start the cache afresh now and then rather than grow it.
    constexpr int kMostSprites = 64;
    if (sprites_.size() >= kMostSprites) sprites_.clear();

    const QSize withMargin = box + QSize(2, 2);
    QPixmap pm(QSize(qCeil(withMargin.width() * ratio), qCeil(withMargin.height() * ratio)));
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    draw(painter, look, QRect(QPoint(1, 1), box));
    painter.end();
    return *sprites_.insert(key, pm);
}
