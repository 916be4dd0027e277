#pragma once
// The pictures of the window, drawn from our SVG artwork. Each is rendered
// once per pixel size and kept, so painting never parses SVG again.

#include "ui/toolkit/item.h"

#include <QHash>
#include <QPixmap>
#include <QSize>

class Artwork {
public:
    // The picture rendered at exactly `pixels` device pixels.
    const QPixmap& pixmap(tk::Picture picture, QSize pixels);
    static QString resourcePath(tk::Picture picture);

private:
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
