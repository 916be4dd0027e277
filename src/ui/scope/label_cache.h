#pragma once
// The short texts a chart draws again at every redraw (its tick labels and
// titles), each laid out once and kept: drawText lays a text out anew every
// time, which was a good part of what a redraw cost.

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

class LabelCache {
public:
    // Draws one line of `text` in the painter's font and pen, placed in `box`
    // as drawText would place it with `flags`: left, right or horizontally
    // centred; top or vertically centred.
    void draw(QPainter& painter, const QRectF& box, int flags, const QString& text);

private:
    QFont font_;  // the texts kept were laid out in it
    QHash<QString, QStaticText> texts_;
};
