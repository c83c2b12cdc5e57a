#pragma once

namespace Engine {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The window size to open: the requested size when it fits the usable display area, otherwise the
// requested aspect scaled to 85% of the display height (and narrowed further if that is still too
// wide). An unknown display (zero or negative size) keeps the request.
WindowSize FitWindowSize(WindowSize requested, WindowSize display);

}  // namespace Engine
