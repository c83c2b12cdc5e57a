#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace Engine {
class Component;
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
//
// Layout runs every frame: buttons are hit, and rects read, where the game put them. Each root
// canvas keeps a record of everything its last layout read (which objects and components, their
// active and enabled states, rect fields, scale and turn, group fade, layout settings, and for the
// elements whose preferred size was asked, their text or sprite and last size as they were asked),
// taken before that layout wrote anything. A frame first compares the canvas against it, and lays the canvas out
// again only when something differs; otherwise the rects, the hit list and the draw items of the
// last layout stand, which is what a layout from scratch would give. Meshes are
// made only for a draw list someone reads: asking for DrawList() once (the renderer's owner does)
// makes every later render phase build it; until then (a run without a screen) none is built, and
// DrawList() builds the one of the last layout when asked. Each graphic keeps its quads while it,
// its place, fade and clip stay as they were (Graphic::Mesh), and a frame where nothing drawn
// changed leaves the draw list as it was.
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
    // The draw list of the last layout, its meshes built now if they were not yet. The first call
    // marks the list as read: from then on every Rebuild() builds it (see the class comment).
    const UiDrawList& DrawList();
    bool DrawListRead() const { return drawListRead; }
    // Lays out now, and rebuilds the draw list if it is read (the render phase does this every frame).
    void Rebuild();

    // What the last mesh pass did, for tests and benchmarks: graphics drawn, how many of them
    // populated anew (the rest kept their quads), and whether the draw list was put together again.
    struct MeshStats {
        uint64_t passes = 0;  // mesh passes so far
        int graphics = 0;
        int rebuilt = 0;
        bool listRebuilt = false;
    };
    const MeshStats& LastMeshStats() const { return meshStats; }

    // What the last Rebuild() did about layout: canvases compared and laid out, objects compared
    // against their record and objects laid out.
    struct LayoutStats {
        int canvases = 0;
        int canvasesLaidOut = 0;
        int objectsCompared = 0;
        int objectsLaidOut = 0;
        int canvasesLaidOutInPart = 0;  // of those laid out, the ones where only some subtrees were
    };
    const LayoutStats& LastLayoutStats() const { return layoutStats; }
    // Lays every canvas out in full each frame, kept record or not: the reference the kept layouts
    // are checked against.
    void SetAlwaysLayOut(bool on) { alwaysLayOut = on; }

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
    // A graphic to draw, with what the layout said about its place.
    struct DrawItem {
        Ref<Graphic> graphic;
        UiRect rect;
        Affine2 toScreen;
        float alpha = 1.0f;
        Vec4 clip{0};
        float pixelsPerUnit = 1.0f;
    };
    struct Batch {
        int sortOrder = 0;
        uint64_t sequence = 0;
        std::vector<DrawItem> items;
        std::vector<HitEntry> hits;
        bool raycast = true;
    };
    void BuildMeshes();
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

    // The one part a component plays in the layout pass, by its class.
    enum class Kind : uint8_t {
        Other,
        Rect,
        Graphic,
        Selectable,
        Group,
        Layout,
        Fitter,
        Mask,
        Canvas,
        Element,
        Scaler
    };
    Kind KindOf(Component& c);

    // What one component was when its canvas was last compared: which one, its enabled and
    // destroying state, and the fields layout reads from it, as bits.
    static constexpr int RecordWords = 16;
    struct ComponentRecord {
        int32_t id = 0;
        uint8_t state = 0xff;
        Kind kind = Kind::Other;
        uint32_t words[RecordWords] = {};
    };
    // One object under a canvas, in the order layout visits them: what it was when compared, and
    // where the last layout put what it made (for laying out only its subtree again).
    struct ObjectRecord {
        int32_t id = 0;
        bool live = false;
        bool changed = false;  // a field of its own differs from the record
        bool arranged = false;  // its parent has a layout group, which reads it
        bool ownBatches = false;  // it or something below it sorts as a canvas of its own
        uint32_t components = 0;
        uint32_t children = 0;
        uint32_t place[7] = {};  // local scale x, y, z and rotation
        uint32_t parent = 0;
        uint32_t end = 0;  // past the last object of its subtree
        uint32_t firstComponent = 0;
        uint32_t batch = 0;
        uint32_t itemBegin = 0, itemEnd = 0;
        uint32_t hitBegin = 0, hitEnd = 0;
        uint32_t selectableBegin = 0, selectableEnd = 0;
        NodeState state;  // what its parent handed down
    };
    // A root canvas with what its last layout read and made.
    struct CanvasRecord {
        Ref<Canvas> canvas;
        bool valid = false;
        bool seen = false;
        size_t rank = 0;    // its place among this frame's root canvases
        uint64_t pass = 0;  // the last full layout
        bool structural = false;  // the last compare found objects or components come, go or switch
        std::vector<uint32_t> changedObjects;
        Vec2 screen{0};
        uint64_t fontsEpoch = 0;
        std::vector<ObjectRecord> objects;
        std::vector<ComponentRecord> components;
        std::vector<Batch> batches;
        std::vector<Selectable*> selectables;  // in visit order, tinted every frame
    };
    CanvasRecord& RecordFor(Canvas* canvas);
    bool LayOutParts(CanvasRecord& record);
    bool Compare(CanvasRecord& record, GameObject& go);
    bool CompareFields(ComponentRecord& r, Component& c, uint64_t pass);
    std::vector<std::unique_ptr<CanvasRecord>> records;
    size_t objectCursor = 0;
    size_t componentCursor = 0;
    bool partPass = false;  // laying out a subtree: tints are left to the caller
    std::vector<uint32_t> partRoots;
    std::vector<DrawItem> itemTail;
    std::vector<HitEntry> hitTail;
    std::vector<Selectable*> selectableTail;
    CanvasRecord* passRecord = nullptr;  // the canvas being laid out
    uint64_t passCount = 0;
    uint64_t fontsEpoch = 1;
    bool alwaysLayOut = false;
    LayoutStats layoutStats;
    std::unordered_map<const std::type_info*, Kind> kinds;
    struct KindSlot {
        const std::type_info* type = nullptr;
        Kind kind = Kind::Other;
    };
    std::array<KindSlot, 64> kindSlots{};

    void Visit(GameObject& go, const NodeState& parent, size_t batchIndex, bool isRoot, uint32_t parentIndex,
               bool arranged);
    Vec2 Preferred(GameObject& go, RectTransform& rt, float pixelsPerUnit, bool fallbackToSize);
    std::vector<LayoutChild> LayoutChildren(GameObject& go, float pixelsPerUnit);
    Selectable* SelectableFor(Graphic* g) const;
    bool Hits(const HitEntry& e, Vec2 p) const;

    Vec2 screen{1080.0f, 1920.0f};
    UiDrawList drawList;
    bool drawListRead = false;
    bool meshesStale = false;  // a layout ran since the draw list was last built
    MeshStats meshStats;
    std::vector<const Graphic*> listedGraphics;  // what the draw list holds, in order
    std::vector<const Graphic*> listedScratch;
    // Every canvas's batches in drawing order, rebuilt each frame.
    struct OrderedBatch {
        int sortOrder = 0;
        size_t root = 0;
        uint64_t sequence = 0;
        const Batch* batch = nullptr;
    };
    std::vector<OrderedBatch> batchOrder;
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
