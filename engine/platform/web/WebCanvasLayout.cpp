/*
 * Computes the canvas box from the viewport, flooring the strip's width and left edge to whole CSS
 * pixels and keeping sizes at 1 or more.
 */
#include "engine/platform/web/WebCanvasLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

WebCanvasBox FitPortraitCanvas(double viewportWidth, double viewportHeight, double devicePixelRatio,
                               double widestAspect, double maxPixelRatio) {
    WebCanvasBox box;
    const double vw = std::max(viewportWidth, 1.0);
    const double vh = std::max(viewportHeight, 1.0);
    box.cssHeight = vh;
    // A 1920x1080 page is too wide, so the strip is floor(607.5) = 607 wide with left = 656.
    box.cssWidth = std::max(1.0, vw / vh > widestAspect ? std::floor(vh * widestAspect) : vw);
    box.left = std::floor((vw - box.cssWidth) / 2);
    box.top = 0;
    const double ratio =
        std::clamp(devicePixelRatio > 0 ? devicePixelRatio : 1.0, 1.0, std::max(maxPixelRatio, 1.0));
    box.drawableWidth = std::max(1, static_cast<int>(std::lround(box.cssWidth * ratio)));
    box.drawableHeight = std::max(1, static_cast<int>(std::lround(box.cssHeight * ratio)));
    return box;
}

}  // namespace Engine
