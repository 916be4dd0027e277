#include "ui/captions.h"

#include "ui/item_painter.h"

#include <QFontMetrics>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace {

QFont standInFor(const tk::Font& font) {
    QFont f(font.face == tk::FontFace::TimesNewRoman ? QStringLiteral("Liberation Serif")
                                                      : QStringLiteral("Liberation Sans"));
    // Point sizes as the classic desktop showed them: 96 pixels to the inch.
    f.setPixelSize(qRound(font.points * 96 / 72));
    // Liberation Sans has Arial's widths; "MS Sans Serif" is narrower, and
    // the layout's boxes were cut to its widths ("Time (min)" in 49 pixels),
    // so its stand-in is condensed to keep every caption in its box.
    if (font.face == tk::FontFace::SansSerif) f.setStretch(90);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

}  // namespace

QFont fontOf(const tk::Font& font) {
    // The same few fonts every frame: a kept QFont shares the engine it
    // found the first time, where a new one looks it up again for every
    // measurement and every caption.
    struct Kept {
        tk::Font font;
        QFont standIn;
    };
    static std::vector<Kept> kept;  // the layout has a handful
    auto it = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.font == font; });
    if (it != kept.end()) return it->standIn;
    if (kept.size() >= 32) kept.clear();  // a program that kept changing fonts
    kept.push_back({font, standInFor(font)});
    return kept.back().standIn;
}

CaptionSetting labelCaption(const tk::Item& label) {
    const QFont font = fontOf(label.look.font);
    const QRect r = twips::rect(label);
    // A border takes a pixel, and the text keeps a pixel off it; what does
    // not fit inside the border is cut off there.
    const QRect inside = label.look.bordered ? r.adjusted(1, 1, -1, -1) : r;
    QRect box = label.look.bordered ? r.adjusted(2, 1, -2, -1) : r;
    // A first glyph that reaches left of its origin (the foot of an italic
    // "A") starts that much further in, so that the box does not cut it.
    if (!label.caption().isEmpty()) {
        const qreal bearing = QFontMetricsF(font).leftBearing(label.caption().front());
        if (bearing < 0) box.setLeft(box.left() + qCeil(-bearing));
    }
    return {font, box, inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip};
}

CaptionSetting graphicalButtonCaption(const tk::Item& button) {
    const QRect r(QPoint(), twips::rect(button).size());
    return {fontOf(button.look.font), r.adjusted(2, 1, -2, -1), r,
            Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic};
}

CaptionSetting frameTitle(const tk::Item& frame) {
    const QFont font = fontOf(frame.look.font);
    const QFontMetrics metrics(font);
    const QRect box(6, 0, metrics.horizontalAdvance(frame.caption()) + 4, metrics.height());
    return {font, box, QRect(QPoint(), twips::rect(frame).size()), Qt::AlignCenter};
}
