#pragma once
// The cockpit area: the central widget of `main`, below the menu bar and
// beside the docks. It holds the window's client area, drawn at the zoom
// chosen, and scrolls it where even the smallest Fit Window leaves it too
// large. What the window's rules see as the client area is this area's
// pixels in twips at the zoom.

#include "cockpit/zoom.h"
#include "ui/cockpit_zoom.h"

#include <QScrollArea>

struct MainForm;

class CockpitArea : public QScrollArea {
    Q_OBJECT
public:
    // `client` is the client area's widget, which the area takes.
    CockpitArea(const MainForm& f, CockpitZoom& zoom, QWidget* client, QWidget* parent);

    ZoomChoice choice() const { return choice_; }
    void setChoice(ZoomChoice choice);
    // What the window's outer Height counts above the client area (title
    // bar, menu bar, frame), in twips: the panel's place depends on it.
    void setChromeHeight(double twips);

    // The client area the rules see, in twips.
    zoom::Size clientTwips() const { return clientTwips_; }
    // Works out the zoom and the client area for the area's size now, as
    // the window's layout left it. Emits zoomChanged or clientChanged, or
    // neither when nothing changed.
    void follow();

signals:
    // The zoom in effect changed: the window lays out the panel again.
    void zoomChanged();
    // Only the client area's size changed.
    void clientChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const MainForm& form_;
    CockpitZoom& zoom_;
    ZoomChoice choice_ = ZoomChoice::Fit;
    double chromeHeight_ = 0;
    zoom::Size clientTwips_;
};
