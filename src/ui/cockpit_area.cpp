#include "ui/cockpit_area.h"

#include <QScrollBar>

#include <cmath>

CockpitArea::CockpitArea(const MainForm& f, CockpitZoom& zoom, QWidget* client, QWidget* parent)
    : QScrollArea(parent), form_(f), zoom_(zoom) {
    setObjectName(QStringLiteral("cockpitArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    // Tab walks the panel's controls: the area itself takes no focus.
    setFocusPolicy(Qt::NoFocus);
    setWidget(client);
}

void CockpitArea::setChoice(ZoomChoice choice) {
    choice_ = choice;
    follow();
}

void CockpitArea::setChromeHeight(double twips) {
    if (twips == chromeHeight_) return;
    chromeHeight_ = twips;
    follow();
}

void CockpitArea::follow() {
    const zoom::Size extent = zoom::cockpitExtent(form_, chromeHeight_);
    // Measured without scroll bars: Fit chooses as if none were needed, and
    // only its smallest zoom brings them.
    zoom::Size pixels{double(width()), double(height())};
    const bool fit = choice_ == ZoomChoice::Fit;
    const double z = zoom::zoomOf(choice_, zoom::fitZoom(pixels, extent));
    // A zoom the user chose shows a window of the area's logical size, as a
    // screen with that scale factor would, cut off where it is too small.
    // Fit Window shows the whole cockpit, and scrolls where it cannot: a
    // scroll bar across takes height from the area, and one down width.
    constexpr double kRounding = 0.5;  // a fit to the pixel needs no bar
    if (fit && extent.width * z / zoom::kTwipsPerPixel > pixels.width + kRounding)
        pixels.height -= horizontalScrollBar()->sizeHint().height();
    if (fit && extent.height * z / zoom::kTwipsPerPixel > pixels.height + kRounding)
        pixels.width -= verticalScrollBar()->sizeHint().width();
    const zoom::Size seen = zoom::clientTwips(pixels, z, fit ? extent : zoom::Size{});
    const bool zoomed = z != zoom_.factor();
    const bool resized = !(seen == clientTwips_);
    zoom_.set(z);
    clientTwips_ = seen;
    widget()->resize(int(std::ceil(seen.width * z / zoom::kTwipsPerPixel - 1e-9)),
                     int(std::ceil(seen.height * z / zoom::kTwipsPerPixel - 1e-9)));
    if (zoomed) emit zoomChanged();
    else if (resized) emit clientChanged();
}

void CockpitArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    follow();
}
