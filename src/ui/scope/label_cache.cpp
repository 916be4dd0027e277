#include "ui/scope/label_cache.h"

#include <QPainter>

void LabelCache::draw(QPainter& painter, const QRectF& box, int flags, const QString& text) {
    if (painter.font() != font_) {
        font_ = painter.font();
        texts_.clear();
    }
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        // A scrolling axis shows new labels for as long as it runs; the ones
        // it left behind go now and then.
        constexpr qsizetype kMostTexts = 256;
        if (texts_.size() >= kMostTexts) texts_.clear();
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font_);
        it = texts_.insert(text, laidOut);
    }
    const QSizeF size = it->size();
    double x = box.left(), y = box.top();
    if (flags & Qt::AlignRight) x = box.right() - size.width();
    if (flags & Qt::AlignHCenter) x = box.left() + (box.width() - size.width()) / 2;
    if (flags & Qt::AlignVCenter) y = box.top() + (box.height() - size.height()) / 2;
    painter.drawStaticText(QPointF(x, y), *it);
}
