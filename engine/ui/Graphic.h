#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace Engine {
class GlyphAtlas;
struct FontFamily;
}  // namespace Engine

namespace Engine::Ui {

class RectTransform;

// What a graphic needs to turn itself into quads: its rect in its own units, the map to screen
// pixels, the colour multiplier of the groups above it and the clip rect of the masks above it.
struct MeshContext {
    UiRect rect;
    Affine2 toScreen;
    float pixelsPerUnit = 1.0f;  // canvas scale factor: text is laid out at screen resolution
    float alpha = 1.0f;
    Vec4 clip{0};  // x, y, width, height; width <= 0 means no clipping
    std::vector<UiQuad>* out = nullptr;
    GlyphAtlas* atlas = nullptr;
    const FontFamily* fonts = nullptr;

    // A quad given by corners in local units (top-left, top-right, bottom-right, bottom-left).
    void AddQuad(const Vec2 corners[4], const Vec2 uv[4], const Color& color, const ImagePtr& texture) const;
    void AddRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color,
                 const ImagePtr& texture) const;
};

// Something drawn: an image or a label. Its colour is multiplied by the tint of the button or
// toggle driving it and by the alpha of the canvas groups above it. raycastTarget makes it catch
// pointers (and so block what lies below it), even where it is fully transparent.
class Graphic : public Component {
public:
    Color color = Colors::White;
    bool raycastTarget = true;

    Color Tint() const { return tint; }
    void SetTint(const Color& c) { tint = c; }
    Color FinalColor(float groupAlpha) const {
        Color c = color * tint;
        c.w *= groupAlpha;
        return c;
    }

    virtual void Populate(const MeshContext& ctx) = 0;
    // What a layout group or size fitter reads when nothing else says: negative means "no opinion".
    virtual Vec2 PreferredSize(const MeshContext&) const { return Vec2(-1); }

private:
    Color tint = Colors::White;
};

}  // namespace Engine::Ui
