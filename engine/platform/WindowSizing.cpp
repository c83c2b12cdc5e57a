/*
 * Shrinks a window that exceeds the display in either direction, keeping its aspect; sizes that
 * fit or are invalid come back unchanged.
 */
#include "engine/platform/WindowSizing.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr double ShareOfDisplay = 0.85;
}

WindowSize FitWindowSize(WindowSize requested, WindowSize display) {
    if (requested.width < 1 || requested.height < 1) return requested;
    if (display.width < 1 || display.height < 1) return requested;
    if (requested.width <= display.width && requested.height <= display.height) return requested;
    const double aspect = static_cast<double>(requested.width) / requested.height;
    // Height is tried first: 540x1170 on 1920x1080 becomes 424x918. If the width is then too large
    // it leads instead: 2000x1000 on 1000x1000 becomes 850x425.
    double h = display.height * ShareOfDisplay;
    double w = h * aspect;
    if (w > display.width * ShareOfDisplay) {
        w = display.width * ShareOfDisplay;
        h = w / aspect;
    }
    return WindowSize{std::max(1, static_cast<int>(std::nearbyint(w))),
                      std::max(1, static_cast<int>(std::nearbyint(h)))};
}

}  // namespace Engine
