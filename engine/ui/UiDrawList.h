#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Image.h"

namespace Engine {

// What the interface asks the renderer to draw this frame, already laid out in screen pixels
// (origin top-left, y down), back to front. The UI toolkit fills it; the renderer draws it over
// the 3D scene with alpha blending. Text arrives as glyph quads on the font atlas image.
struct UiQuad {
    Vec2 corners[4];      // top-left, top-right, bottom-right, bottom-left (may be rotated)
    Vec2 uv[4];           // texture coordinates for the same corners, 0..1, v down
    Vec4 color{1.0f};     // multiplied with the texture (premultiplied alpha is not used)
    ImagePtr texture;     // null draws a flat colour
    Vec4 clip{0, 0, 0, 0};  // x, y, width, height in pixels; width <= 0 means no clipping
};

struct UiDrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<UiQuad> quads;

    void Clear() { quads.clear(); }
};

}  // namespace Engine
