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

    // The quads Populate gives for `ctx` (whose `out` is ignored), kept from the last call while
    // neither the graphic nor its place, fade and clip have changed; `rebuilt` says whether this
    // call populated anew. The interface asks every drawn graphic each frame, and a steady one
    // costs a comparison of what it was drawn from.
    const std::vector<UiQuad>& Mesh(const MeshContext& ctx, bool* rebuilt = nullptr);
    const std::vector<UiQuad>& KeptMesh() const { return mesh; }
    // Forgets the kept quads: the next Mesh() populates whatever it compares.
    void SetMeshDirty() { meshKept = false; }

protected:
    // Whether what PreferredSize reads from the graphic's own fields differs from what it read at the
    // last RememberSizeInputs(); the base class's answer never changes, so nothing is to be kept.
    virtual bool SizeInputsChanged() const { return false; }
    virtual void RememberSizeInputs() {}

    // Whether what Populate reads from the graphic's own fields differs from what it read at the last
    // RememberContent(); a subclass that keeps no record answers true, and is populated every time.
    virtual bool ContentChanged() const { return true; }
    virtual void RememberContent() {}

private:
    friend class UiSystem;
    uint64_t sizeAskedIn = 0;  // the layout pass that last asked for the preferred size

    struct MeshKey {
        UiRect rect;
        glm::mat3 toScreen{1.0f};
        float pixelsPerUnit = 0;
        float alpha = 0;
        Vec4 clip{0};
        GlyphAtlas* atlas = nullptr;
        const FontFamily* fonts = nullptr;
        size_t atlasGlyphs = 0;  // the atlas's size then: fewer now means it was cleared
        Color color{0};
        Color tint{0};
    };
    MeshKey KeyFor(const MeshContext& ctx) const;
    static bool SameKey(const MeshKey& kept, const MeshKey& now);

    Color tint = Colors::White;
    std::vector<UiQuad> mesh;
    MeshKey meshKey;
    bool meshKept = false;
};

}  // namespace Engine::Ui
