#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace Engine {
class GameObject;
}

namespace Engine::Ui {

class Canvas;
class Graphic;
class ScrollRect;
class Selectable;
class RectTransform;
struct LayoutChild;
struct MeshContext;

// Runs the interface: lays out every canvas, rebuilds the draw list the renderer reads, and routes
// pointers to buttons, toggles and scroll views.
//
// Timing in a frame: pointer events arrive from the input phase (PointerDown/Move/Up) and hit what
// was drawn last frame, which is what the player saw. Scroll views move in OnAnimate, after Update
// and routines. Layout and the draw list are rebuilt in OnRender, after LateUpdate, so everything
// the game changed this frame shows this frame. The system's Order() puts it before the renderer
// in the render phase (renderers: use an Order() above UiSystem::RenderOrder).
class UiSystem final : public FrameSystem {
public:
    static constexpr int RenderOrder = -1000;

    UiSystem();
    ~UiSystem() override;

    int Order() const override { return RenderOrder; }
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;
    void OnRender() override { Rebuild(); }

    void SetScreenSize(int width, int height);
    Vec2 ScreenSize() const { return screen; }
    const UiDrawList& DrawList() const { return drawList; }
    // Lays out and rebuilds the draw list now (the render phase does this every frame).
    void Rebuild();

    // Pointers in screen pixels, origin top-left, y down.
    void PointerDown(int fingerId, Vec2 screenPos);
    void PointerMove(int fingerId, Vec2 screenPos);
    void PointerUp(int fingerId, Vec2 screenPos);
    void PointerCancel(int fingerId);
    // Pixels a finger travels before a press becomes a scroll-view drag.
    float dragThreshold = 12.0f;

    // The top-most raycast-target graphic under the point on a canvas that takes pointers, or null.
    Graphic* Raycast(Vec2 screenPos) const;
    std::vector<Graphic*> RaycastAll(Vec2 screenPos) const;
    bool IsPointerOverUi(Vec2 screenPos) const { return Raycast(screenPos) != nullptr; }

    // Fonts: the default family is loaded on first use from the fonts folder of the one assets root
    // (Engine::Assets), unless set first.
    void SetFonts(FontFamily fonts);
    bool LoadFonts(const std::string& fontsDir, std::string* error = nullptr);
    const FontFamily& Fonts();
    const std::string& FontError() const { return fontError; }
    GlyphAtlas& Atlas() { return atlas; }

    void Register(Canvas* canvas);
    void Register(ScrollRect* scroll);

private:
    struct HitEntry {
        Ref<Graphic> graphic;
        Vec2 corners[4];
        Vec4 clip{0};
    };
    struct Batch {
        int sortOrder = 0;
        uint64_t sequence = 0;
        std::vector<UiQuad> quads;
        std::vector<HitEntry> hits;
        bool raycast = true;
    };
    Batch SpareBatch();
    std::vector<Batch> spareBatches;
    std::vector<Canvas*> rootScratch;
    struct NodeState {
        UiRect parentRect;
        Affine2 parentToScreen;
        float alpha = 1.0f;
        Vec4 clip{0};
        bool culled = false;
        float pixelsPerUnit = 1.0f;
    };
    struct Finger {
        Ref<Selectable> pressed;
        Ref<ScrollRect> scroll;
        Vec2 start{0};
        bool dragging = false;
        bool over = false;
    };

    void Visit(GameObject& go, const NodeState& parent, size_t batchIndex, bool isRoot);
    Vec2 Preferred(GameObject& go, RectTransform& rt, float pixelsPerUnit, bool fallbackToSize);
    std::vector<LayoutChild> LayoutChildren(GameObject& go, float pixelsPerUnit);
    Selectable* SelectableFor(Graphic* g) const;
    bool Hits(const HitEntry& e, Vec2 p) const;

    Vec2 screen{1080.0f, 1920.0f};
    UiDrawList drawList;
    std::vector<Batch> batches;
    std::vector<size_t> batchOrder;
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<ScrollRect>> scrolls;
    std::vector<Ref<ScrollRect>> spareScrolls;  // the room of the copy each frame ticks
    uint64_t nextRegistration = 1;
    std::unordered_map<int, Finger> fingers;
    Ref<Selectable> hovered;
    float lastUnscaledDelta = 0;
    FontFamily fonts;
    bool fontsTried = false;
    std::string fontError;
    GlyphAtlas atlas;
};

}  // namespace Engine::Ui

namespace Engine {
using Ui::UiSystem;
}
