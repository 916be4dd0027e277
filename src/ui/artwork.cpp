#include "ui/artwork.h"

#include <QPainter>
#include <QSvgRenderer>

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

const QPixmap& Artwork::caption(const tk::Item& item, const CaptionSetting& setting,
                                QColor colour, qreal ratio) {
    Caption& c = captions_[qMakePair(&item, colour.rgba())];
    if (c.text == item.caption() && c.box == setting.box && c.clip == setting.clip &&
        c.ratio == ratio && !c.pixmap.isNull())
        return c.pixmap;
    c.text = item.caption();
    c.box = setting.box;
    c.clip = setting.clip;
    c.ratio = ratio;
    c.pixmap = QPixmap(setting.clip.size() * ratio);
    c.pixmap.setDevicePixelRatio(ratio);
    c.pixmap.fill(Qt::transparent);
    QPainter painter(&c.pixmap);
    painter.translate(-setting.clip.topLeft());
    painter.setFont(setting.font);
    painter.setPen(colour);
    painter.drawText(setting.box, setting.flags, c.text);
    return c.pixmap;
}

const QPixmap& Artwork::pixmap(tk::Picture picture, QSize pixels) {
    // A U-turn narrows the airplane to nothing and widens it again: keep the
    // cache from growing by rendering widths in steps of 8 pixels and
    // stretching the nearest one.
    const int width = pixels.width() < 8 ? 8 : (pixels.width() + 7) / 8 * 8;
    const Key key{picture, width, qMax(1, pixels.height())};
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
