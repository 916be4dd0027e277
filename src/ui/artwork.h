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
};
