#pragma once
// How text is set on the screen: the stand-in fonts for the layout's font
// names, and where a caption goes in its box. The painters and the text-fit
// tests share these, so what is measured is what is drawn.

#include "toolkit/item.h"

#include <QFont>
#include <QRect>

// The installed font that stands in for a layout font, sized in pixels as
// the classic desktop did (96 pixels to the inch).
QFont fontOf(const tk::Font& font);

// A caption set in its box, in pixels of the widget that draws it: laid out
// in `box` with `flags`, and cut off outside `clip`.
struct CaptionSetting {
    QFont font;
    QRect box;
    QRect clip;
    int flags = 0;
};

// A label, drawn by its container: container coordinates.
CaptionSetting labelCaption(const tk::Item& label);
// A graphical button's caption, drawn by the button: button coordinates.
CaptionSetting graphicalButtonCaption(const tk::Item& button);
// A titled frame's title, drawn on its border: frame coordinates.
CaptionSetting frameTitle(const tk::Item& frame);
