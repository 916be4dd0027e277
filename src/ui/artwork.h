#pragma once
// The pictures of the window, drawn from our SVG artwork, and the labels'
// captions. Each is rendered once per pixel size (and text) and kept, so
// painting never parses SVG or lays out a caption again.

#include "ui/captions.h"
#include "toolkit/item.h"

#include <QColor>

#include <QHash>
#include <QPixmap>
#include <QSize>

class QPainter;

class Artwork {
public:
    // The picture rendered at exactly `pixels` device pixels. Pictures and
    // captions come by value (a shared copy, no pixels copied): a reference
    // into the caches would not survive the next insert.
    QPixmap pixmap(tk::Picture picture, QSize pixels);
    static QString resourcePath(tk::Picture picture);
    // An item's caption in `colour`, set as `setting(item)` says, on a
    // transparent pixmap the size of the setting's clip rectangle, for a
    // device of the given pixel ratio; `at` is where to draw it. The setting
    // is worked out again only when the caption or the item's place changes.
    struct SetCaption {
        QPixmap pixmap;
        QPoint at;
    };
    SetCaption caption(const tk::Item& item, CaptionSetting (*setting)(const tk::Item&),
                       QColor colour, qreal ratio);
    // A shape of the given look in a box of `box` pixels, drawn by `draw`
    // once per look and size on a transparent pixmap with a pixel of margin
    // round the box, for a device of the given pixel ratio.
    using DrawShape = void (*)(QPainter&, const tk::Look&, const QRect& box);
    QPixmap sprite(const tk::Look& look, QSize box, qreal ratio, DrawShape draw);
    qsizetype spriteCount() const { return sprites_.size(); }  // kept now

private:
    struct Caption {
        QString text;
        QRect place;  // the item's own rectangle when set
        qreal ratio = 0;
        QPoint at;
        QPixmap pixmap;
    };
    QHash<QPair<const tk::Item*, QRgb>, Caption> captions_;

    struct Key {
        tk::Picture picture;
        int width, height;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) {
        return qHashMulti(seed, int(k.picture), k.width, k.height);
    }
    QHash<Key, QPixmap> cache_;

    struct SpriteKey {
        tk::ShapeForm form;
        tk::Fill fill;
        std::uint32_t fillColor, border;
        double lineWidth;
        int width, height;
        qreal ratio;
        bool operator==(const SpriteKey&) const = default;
    };
    friend size_t qHash(const SpriteKey& k, size_t seed) {
        return qHashMulti(seed, int(k.form), int(k.fill), k.fillColor, k.border, k.lineWidth,
                          k.width, k.height, k.ratio);
    }
    QHash<SpriteKey, QPixmap> sprites_;
};
