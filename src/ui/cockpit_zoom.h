#pragma once
// The zoom the cockpit is drawn at, shared by the window and the widgets of
// its records. The layout's pixels (15 twips each) stay what the records
// say; only the widgets' places and the painters' scale follow the zoom, as
// they would on a screen whose pixel ratio is larger.

#include <QFont>
#include <QRect>
#include <QRegion>

class QPainter;

class CockpitZoom {
public:
    double factor() const { return z_; }
    void set(double z) { z_ = z; }

    // Where a widget of the layout's rectangle goes: both edges rounded, so
    // that neighbours keep touching.
    QRect place(const QRect& layout) const;
    // What a change in the layout's rectangles repaints, rounded outwards.
    QRegion covering(const QRegion& layout) const;
    // What an exposed region of the widget shows of the layout, rounded
    // outwards.
    QRegion layoutOf(const QRegion& exposed) const;
    // A real widget's font, grown with the zoom.
    QFont font(const QFont& layout) const;
    // The painter draws in the layout's pixels from here on.
    void scale(QPainter& painter) const;

private:
    double z_ = 1;
};
