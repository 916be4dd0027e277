#pragma once
// The cockpit's zoom: the whole client area drawn as a screen with a pixel
// ratio of z would draw it. The records keep their twips; what changes is
// the client area the window's rules see, which is the area's pixels times
// 15 / z twips. Pixels here are the cockpit area's device-independent ones.

#include <optional>

struct MainForm;

enum class ZoomChoice { Fit, Percent100, Percent150, Percent200 };

namespace zoom {

constexpr double kTwipsPerPixel = 15;
// Fit Window never draws smaller than this: below it text is no longer
// readable, and a smaller area scrolls instead.
constexpr double kSmallestFit = 0.75;

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

// The client area, in twips, that the whole cockpit needs. Across: the
// control panel, to its right edge. Down: the height at which the panel,
// placed near the bottom by the reset, clears the radar screen's lower edge.
// `chromeHeight` is what the window's outer Height counts above the client
// area (title bar, menu bar, frame), in twips.
Size cockpitExtent(const MainForm& f, double chromeHeight);

// The largest zoom at which `extent` fits an area of `pixels`, never below
// kSmallestFit.
double fitZoom(Size pixels, Size extent);

// The zoom a choice gives, Fit Window's being `fit`.
double zoomOf(ZoomChoice choice, double fit);

// Ctrl++ and Ctrl+-: the next of 100, 150 and 200 % above or below the zoom
// now in effect; none past either end.
std::optional<ZoomChoice> zoomedIn(double z);
std::optional<ZoomChoice> zoomedOut(double z);

// The client area the rules see for an area of `pixels` at zoom z: the
// pixels as twips at that zoom, but never less than the cockpit needs
// (the area scrolls then).
Size clientTwips(Size pixels, double z, Size extent);

}  // namespace zoom
