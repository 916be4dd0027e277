#include "cockpit/zoom.h"

#include "toolkit/main_form.h"

#include <algorithm>
#include <array>

namespace zoom {

namespace {
constexpr std::array<std::pair<ZoomChoice, double>, 3> kSteps{{
    {ZoomChoice::Percent100, 1.0},
    {ZoomChoice::Percent150, 1.5},
    {ZoomChoice::Percent200, 2.0},
}};
// Zooms this close count as the same step: Fit may land a hair off 1.5.
constexpr double kSameZoom = 1e-6;
}  // namespace

Size cockpitExtent(const MainForm& f, double chromeHeight) {
    const double panelRight = f.Frame1.left() + f.Frame1.width();
    const double radarBottom = f.radar.top() + f.radar.height();
    // The reset puts the panel's top 1.75 panel heights above the outer
    // bottom edge, and the outer Height is the client area's plus the chrome.
    const double panelClearance = 1.75 * f.Frame1.height() - chromeHeight;
    return {panelRight, radarBottom + panelClearance};
}

double fitZoom(Size pixels, Size extent) {
    if (extent.width <= 0 || extent.height <= 0) return 1;
    const double across = pixels.width * kTwipsPerPixel / extent.width;
    const double down = pixels.height * kTwipsPerPixel / extent.height;
    return std::max(std::min(across, down), kSmallestFit);
}

double zoomOf(ZoomChoice choice, double fit) {
    for (const auto& [step, z] : kSteps)
        if (step == choice) return z;
    return fit;
}

std::optional<ZoomChoice> zoomedIn(double z) {
    for (const auto& [step, stepZoom] : kSteps)
        if (stepZoom > z + kSameZoom) return step;
    return std::nullopt;
}

std::optional<ZoomChoice> zoomedOut(double z) {
    for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it)
        if (it->second < z - kSameZoom) return it->first;
    return std::nullopt;
}

Size clientTwips(Size pixels, double z, Size extent) {
    return {std::max(pixels.width * kTwipsPerPixel / z, extent.width),
            std::max(pixels.height * kTwipsPerPixel / z, extent.height)};
}

}  // namespace zoom
