#pragma once

#include "engine/math/Math.h"

namespace Engine {

// One screen convention for the whole game: pixels with the origin at the bottom-left corner and y
// pointing up, the way game code (and the world-to-screen maths of the camera) thinks about it.
// Platforms report pixels from the top-left corner with y pointing down; the input system converts
// once, on arrival, so nothing above it ever sees the platform's convention.
//
// Coordinates are continuous: the top edge of a screen of height h is y = h, the bottom edge y = 0,
// and a platform that reports whole pixel indices passes them through unchanged (row 0 maps to h).
struct ScreenSpace {
    static Vec2 FromPlatform(const Vec2& topLeftPixels, const Vec2& screenSize) {
        return Vec2(topLeftPixels.x, screenSize.y - topLeftPixels.y);
    }
    static Vec2 ToPlatform(const Vec2& bottomLeftPixels, const Vec2& screenSize) {
        return Vec2(bottomLeftPixels.x, screenSize.y - bottomLeftPixels.y);
    }
    // A change of position flips its vertical sign between the two conventions.
    static Vec2 DeltaFromPlatform(const Vec2& topLeftDelta) { return Vec2(topLeftDelta.x, -topLeftDelta.y); }
};

}  // namespace Engine
