#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace Engine::Ui {

void Canvas::OnEnable() {
    if (World* w = World::TryCurrent()) w->System<UiSystem>().Register(this);
}

namespace {

Vec4 ToClip(const UiRect& r) {
    return Vec4(r.min.x, r.min.y, r.size.x, r.size.y);
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Inside a convex quad given in either winding.
bool InsideQuad(const Vec2 c[4], Vec2 p) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const float s = Cross(c[(i + 1) % 4] - c[i], p - c[i]);
        if (s > 0) pos = true;
        if (s < 0) neg = true;
    }
    return !(pos && neg);
}

float RotationZ(const Transform& t) {
    const Quat& q = t.LocalRotation();
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
    return EulerAngles(q).z;
}

}  // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(int width, int height) {
    screen = Vec2(static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0)));
}

void UiSystem::Register(Canvas* canvas) {
    if (!canvas) return;
    for (const auto& c : canvases)
        if (c.Get() == canvas) return;
    canvas->registration = nextRegistration++;
    canvases.emplace_back(canvas);
}

void UiSystem::Register(ScrollRect* scroll) {
    if (!scroll) return;
    for (const auto& s : scrolls)
        if (s.Get() == scroll) return;
    scrolls.emplace_back(scroll);
}

void UiSystem::SetFonts(FontFamily f) {
    ++fontsEpoch;  // every label measures anew
    fonts = std::move(f);
    fontsTried = true;
    fontError.clear();
}

bool UiSystem::LoadFonts(const std::string& dir, std::string* error) {
    std::string why;
    FontFamily f = FontFamily::LoadDefault(dir, &why);
    if (!f.Valid()) {
        if (error) *error = why;
        return false;
    }
    SetFonts(std::move(f));
    return true;
}

const FontFamily& UiSystem::Fonts() {
    if (fontsTried) return fonts;
    fontsTried = true;
    ++fontsEpoch;
    // The one assets root every shipped file comes from.
    const std::vector<std::string> candidates{Assets::Path("fonts")};
    for (const auto& dir : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(dir + "/DejaVuSans.ttf", ec)) continue;
        std::string why;
        FontFamily f = FontFamily::LoadDefault(dir, &why);
        if (f.Valid()) {
            fonts = std::move(f);
            fontError.clear();
            return fonts;
        }
        fontError = why;
    }
    if (fontError.empty()) fontError = "no fonts folder with DejaVuSans.ttf found; labels draw nothing";
    return fonts;
}

void UiSystem::OnAnimate(float, float unscaledDeltaTime) {
    lastUnscaledDelta = unscaledDeltaTime;
    std::erase_if(scrolls, [](const Ref<ScrollRect>& s) { return !s; });
    // A tick may add or drop scroll views: walk a copy, in last frame's room.
    std::vector<Ref<ScrollRect>> copy = std::move(spareScrolls);
    copy.assign(scrolls.begin(), scrolls.end());
    for (const auto& s : copy)
        if (ScrollRect* sr = s.Get()) sr->Tick(unscaledDeltaTime);
    copy.clear();
    spareScrolls = std::move(copy);
}

// ---- layout and drawing -------------------------------------------------------------------------

std::vector<LayoutChild> UiSystem::LayoutChildren(GameObject& go, float ppu) {
    std::vector<LayoutChild> out;
    for (Transform* t : go.GetTransform().Children()) {
        GameObject& child = t->GetGameObject();
        if (!child.ActiveInHierarchy() || child.IsDestroying()) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        const LayoutElement* le = child.GetComponent<LayoutElement>();
        if (le && le->Enabled() && le->ignoreLayout) continue;
        LayoutChild c;
        c.rect = rt;
        // What a child prefers comes from its content or a LayoutElement, never from its current
        // size: a group that sizes its children wrote that size itself last pass.
        c.preferred = Preferred(child, *rt, ppu, false);
        if (le && le->Enabled())
            c.flexible = Vec2(std::max(le->flexibleWidth, 0.0f), std::max(le->flexibleHeight, 0.0f));
        out.push_back(c);
    }
    return out;
}

Vec2 UiSystem::Preferred(GameObject& go, RectTransform& rt, float ppu, bool fallbackToSize) {
    Vec2 p(-1);
    // What is asked here becomes an input of this pass: the next frame compares this element's size
    // and its graphic's content too, with what they were when first asked (no write of this pass
    // has reached them by then: an element's size is asked before it is laid out).
    if (rt.sizeAskedIn != passCount) {
        rt.sizeAskedIn = passCount;
        rt.askedLaidOut = rt.laidOut;
        rt.askedSize = rt.localRect.size;
    }
    LayoutGroup* group = go.GetComponent<LayoutGroup>();
    if (group && group->Enabled()) {
        p = group->PreferredSize(LayoutChildren(go, ppu));
    } else if (Graphic* g = go.GetComponent<Graphic>(); g && g->Enabled()) {
        MeshContext ctx;
        ctx.rect = UiRect{Vec2(0), rt.LaidOut() ? rt.Size() : rt.sizeDelta};
        ctx.pixelsPerUnit = ppu;
        ctx.fonts = &Fonts();
        if (g->sizeAskedIn != passCount) {
            g->sizeAskedIn = passCount;
            g->RememberSizeInputs();
        }
        p = g->PreferredSize(ctx);
    }
    for (int a = 0; a < 2; ++a) {
        if (p[a] >= 0) continue;
        if (!fallbackToSize)
            p[a] = 0;
        else
            p[a] = rt.anchorMin[a] == rt.anchorMax[a] || !rt.LaidOut() ? rt.sizeDelta[a] : rt.Size()[a];
    }
    if (const LayoutElement* le = go.GetComponent<LayoutElement>(); le && le->Enabled()) {
        if (le->preferredWidth >= 0) p.x = le->preferredWidth;
        if (le->preferredHeight >= 0) p.y = le->preferredHeight;
    }
    return p;
}

UiSystem::Kind UiSystem::KindOf(Component& c) {
    // What a component is for the layout depends on its class alone: asked once per class. The key
    // is the class's type_info; should one class ever show two, it is only asked twice.
    const std::type_info* type = &typeid(c);
    // A small table by the type_info's address answers nearly every ask; the map the rest.
    KindSlot& slot = kindSlots[(reinterpret_cast<uintptr_t>(type) >> 4) % kindSlots.size()];
    if (slot.type == type) return slot.kind;
    auto it = kinds.find(type);
    Kind k = Kind::Other;
    if (it != kinds.end()) {
        k = it->second;
    } else {
        if (c.As<RectTransform>())
            k = Kind::Rect;
        else if (c.As<Graphic>())
            k = Kind::Graphic;
        else if (c.As<Selectable>())
            k = Kind::Selectable;
        else if (c.As<CanvasGroup>())
            k = Kind::Group;
        else if (c.As<LayoutGroup>())
            k = Kind::Layout;
        else if (c.As<ContentSizeFitter>())
            k = Kind::Fitter;
        else if (c.As<RectMask>())
            k = Kind::Mask;
        else if (c.As<Canvas>())
            k = Kind::Canvas;
        else if (c.As<LayoutElement>())
            k = Kind::Element;
        else if (c.As<CanvasScaler>())
            k = Kind::Scaler;
        kinds.emplace(type, k);
    }
    slot.type = type;
    slot.kind = k;
    return k;
}

namespace {

// Compares a record of words with the words given one by one, and leaves the record holding them.
struct WordRecord {
    uint32_t* words;
    int n = 0;
    bool changed = false;
    void U(uint32_t v) {
        if (words[n] != v) {
            words[n] = v;
            changed = true;
        }
        ++n;
    }
    void B(bool b) { U(static_cast<uint32_t>(b)); }
    void I(int i) { U(static_cast<uint32_t>(i)); }
    // Bits, not values: a NaN equals its own bits, and -0 differs from 0, as they may in the layout.
    void F(float f) { U(FloatBits(f)); }
    void V(Vec2 v) {
        F(v.x);
        F(v.y);
    }
};

}  // namespace

bool UiSystem::CompareFields(ComponentRecord& r, Component& c, uint64_t pass) {
    WordRecord w{r.words};
    switch (r.kind) {
        case Kind::Rect: {
            const auto& rt = static_cast<const RectTransform&>(c);
            float now[10];
            std::memcpy(now + 0, &rt.anchorMin, sizeof(Vec2));
            std::memcpy(now + 2, &rt.anchorMax, sizeof(Vec2));
            std::memcpy(now + 4, &rt.pivot, sizeof(Vec2));
            std::memcpy(now + 6, &rt.sizeDelta, sizeof(Vec2));
            std::memcpy(now + 8, &rt.anchoredPosition, sizeof(Vec2));
            static_assert(sizeof(now) <= sizeof(r.words));
            bool changed = false;
            if (std::memcmp(now, r.words, sizeof(now)) != 0) {
                std::memcpy(r.words, now, sizeof(now));
                changed = true;
            }
            // The last size is an input only of a layout that asked this element's preferred size
            // (the last full one, or one of the subtrees laid out since).
            if (rt.sizeAskedIn >= pass &&
                (rt.laidOut != rt.askedLaidOut || std::memcmp(&rt.localRect.size, &rt.askedSize, sizeof(Vec2)) != 0))
                changed = true;
            return changed;
        }
        case Kind::Graphic: {
            const auto& g = static_cast<const Graphic&>(c);
            w.B(g.raycastTarget);
            if (g.sizeAskedIn >= pass && g.SizeInputsChanged()) return true;
            break;
        }
        case Kind::Group: {
            const auto& g = static_cast<const CanvasGroup&>(c);
            w.F(g.alpha);
            w.B(g.ignoreParentGroups);
            break;
        }
        case Kind::Layout: {
            uint32_t settings[LayoutGroup::MaxSettingWords];
            const int n = static_cast<const LayoutGroup&>(c).SettingWords(settings);
            for (int i = 0; i < n; ++i) w.U(settings[i]);
            break;
        }
        case Kind::Fitter: {
            const auto& f = static_cast<const ContentSizeFitter&>(c);
            w.I(static_cast<int>(f.horizontalFit));
            w.I(static_cast<int>(f.verticalFit));
            break;
        }
        case Kind::Canvas: {
            const auto& cv = static_cast<const Canvas&>(c);
            w.I(cv.sortOrder);
            w.B(cv.overrideSorting);
            w.B(cv.raycastEnabled);
            break;
        }
        case Kind::Element: {
            const auto& e = static_cast<const LayoutElement&>(c);
            w.B(e.ignoreLayout);
            w.F(e.preferredWidth);
            w.F(e.preferredHeight);
            w.F(e.flexibleWidth);
            w.F(e.flexibleHeight);
            break;
        }
        case Kind::Scaler: {
            const auto& s = static_cast<const CanvasScaler&>(c);
            w.I(static_cast<int>(s.uiScaleMode));
            w.V(s.referenceResolution);
            w.F(s.matchWidthOrHeight);
            w.F(s.scaleFactor);
            break;
        }
        case Kind::Selectable:
        case Kind::Mask:
        case Kind::Other:
            break;
    }
    return w.changed;
}

// Walks a canvas as layout would, comparing each object with its record and leaving the record
// holding what is there now. It never stops early: a record must be whole before a layout runs.
bool UiSystem::Compare(CanvasRecord& cr, GameObject& go) {
    // What came, went or switched on or off changes what is laid out and drawn at all; a field that
    // changed moves the object and what depends on it.
    bool structural = false;
    bool own = false;
    if (objectCursor == cr.objects.size()) {
        cr.objects.emplace_back();
        structural = true;
    }
    const size_t index = objectCursor++;
    ObjectRecord& o = cr.objects[index];
    ++layoutStats.objectsCompared;
    const int32_t id = go.GetInstanceID();
    const bool live = go.ActiveInHierarchy() && !go.IsDestroying();
    if (o.id != id || o.live != live) {
        o.id = id;
        o.live = live;
        structural = true;
    }
    o.changed = false;
    if (!live) {
        if (structural) cr.structural = true;
        return structural;
    }

    const auto& comps = go.Components();
    if (o.components != comps.size()) {
        o.components = static_cast<uint32_t>(comps.size());
        structural = true;
    }
    if (cr.components.size() < componentCursor + comps.size()) {
        cr.components.resize(componentCursor + comps.size());
        structural = true;
    }
    ComponentRecord* records = cr.components.data() + componentCursor;
    componentCursor += comps.size();
    for (const auto& owned : comps) {
        Component& c = *owned;
        ComponentRecord& r = *records++;
        const int32_t cid = c.GetInstanceID();
        if (r.id != cid) {
            r.id = cid;
            r.kind = KindOf(c);
            structural = true;
        }
        const uint8_t state = static_cast<uint8_t>((c.Enabled() ? 1 : 0) | (c.IsDestroying() ? 2 : 0));
        if (r.state != state) {
            r.state = state;
            structural = true;
        }
        // Buttons, masks and the rest have no fields layout reads.
        const bool hasFields = r.kind != Kind::Other && r.kind != Kind::Selectable && r.kind != Kind::Mask;
        if (hasFields && !(state & 2) && CompareFields(r, c, cr.pass)) {
            // A canvas's own settings decide the batches: the whole canvas goes again.
            if (r.kind == Kind::Canvas || r.kind == Kind::Scaler)
                structural = true;
            else
                own = true;
        }
    }

    const Transform& t = go.GetTransform();
    const Vec3& sc = t.LocalScale();
    const Quat& q = t.LocalRotation();
    float place[7];
    std::memcpy(place, &sc, sizeof(float) * 3);
    std::memcpy(place + 3, &q, sizeof(float) * 4);
    static_assert(sizeof(place) == sizeof(o.place));
    if (std::memcmp(place, o.place, sizeof(place)) != 0) {
        std::memcpy(o.place, place, sizeof(place));
        own = true;
    }

    const auto& children = t.Children();
    if (o.children != children.size()) {
        o.children = static_cast<uint32_t>(children.size());
        structural = true;
    }
    o.changed = own;
    if (own) cr.changedObjects.push_back(static_cast<uint32_t>(index));
    if (structural) cr.structural = true;
    bool changed = own || structural;
    // `o` may move as the records grow: it is not touched past here.
    for (Transform* child : children)
        if (Compare(cr, child->GetGameObject())) changed = true;
    return changed;
}

void UiSystem::Visit(GameObject& go, const NodeState& ps, size_t batchIndex, bool isRoot, uint32_t parentIndex,
                     bool arranged) {
    // The objects come in the order Compare() just recorded them, each with its components' kinds.
    const size_t index = objectCursor++;
    if (!go.ActiveInHierarchy() || go.IsDestroying()) return;
    ++layoutStats.objectsLaidOut;
    std::vector<Batch>& batches = passRecord->batches;
    const std::vector<ComponentRecord>& kept = passRecord->components;
    // The records do not grow while layout runs (Compare sized them): this one stays put.
    ObjectRecord* rec = index < passRecord->objects.size() ? &passRecord->objects[index] : nullptr;
    const size_t batchesBefore = batches.size();
    if (rec) {
        rec->parent = parentIndex;
        rec->arranged = arranged;
        rec->state = ps;
        rec->firstComponent = static_cast<uint32_t>(componentCursor);
    }

    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;
    Selectable* selectables[4] = {};
    int selectableCount = 0;
    const auto& comps = go.Components();
    const size_t firstRecord = componentCursor;
    componentCursor += comps.size();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsDestroying()) continue;
        const size_t ri = firstRecord + i;
        const Kind kind = ri < kept.size() && kept[ri].id == c->GetInstanceID() ? kept[ri].kind : KindOf(*c);
        switch (kind) {
            case Kind::Rect:
                rt = static_cast<RectTransform*>(c);
                break;
            case Kind::Graphic:
                if (!graphic && c->Enabled()) graphic = static_cast<Graphic*>(c);
                break;
            case Kind::Selectable:
                if (c->Enabled() && selectableCount < 4) selectables[selectableCount++] = static_cast<Selectable*>(c);
                break;
            case Kind::Group:
                if (c->Enabled()) group = static_cast<CanvasGroup*>(c);
                break;
            case Kind::Layout:
                if (c->Enabled()) layout = static_cast<LayoutGroup*>(c);
                break;
            case Kind::Fitter:
                if (c->Enabled()) fitter = static_cast<ContentSizeFitter*>(c);
                break;
            case Kind::Mask:
                if (c->Enabled()) mask = static_cast<RectMask*>(c);
                break;
            case Kind::Canvas:
                if (c->Enabled()) canvas = static_cast<Canvas*>(c);
                break;
            case Kind::Element:
            case Kind::Scaler:
            case Kind::Other:
                break;
        }
    }

    if (canvas && !isRoot && canvas->overrideSorting) {
        Batch b = SpareBatch();
        b.sortOrder = canvas->sortOrder;
        b.sequence = batches.size();
        b.raycast = canvas->raycastEnabled;
        batches.push_back(std::move(b));
        batchIndex = batches.size() - 1;
    }
    if (rec) {
        rec->batch = static_cast<uint32_t>(batchIndex);
        rec->itemBegin = static_cast<uint32_t>(batches[batchIndex].items.size());
        rec->hitBegin = static_cast<uint32_t>(batches[batchIndex].hits.size());
        rec->selectableBegin = static_cast<uint32_t>(passRecord->selectables.size());
    }

    NodeState s = ps;
    UiRect local = ps.parentRect;
    Affine2 toScreen = ps.parentToScreen;
    if (rt) {
        if (fitter && !isRoot) {
            const Vec2 pref = Preferred(go, *rt, ps.pixelsPerUnit, true);
            const Vec2 span = (rt->anchorMax - rt->anchorMin) * ps.parentRect.size;
            if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize)
                rt->sizeDelta.x = pref.x - span.x;
            if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize)
                rt->sizeDelta.y = pref.y - span.y;
        }
        const Vec2 a0 = ps.parentRect.min + rt->anchorMin * ps.parentRect.size;
        const Vec2 a1 = ps.parentRect.min + rt->anchorMax * ps.parentRect.size;
        const Vec2 size = (a1 - a0) + rt->sizeDelta;
        const Vec2 pivotPos = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition;
        local = UiRect{-size * rt->pivot, size};
        rt->localRect = local;
        rt->rectInParent = UiRect{pivotPos - size * rt->pivot, size};
        rt->computedAnchoredPosition = rt->anchoredPosition;
        if (isRoot) {
            toScreen = ps.parentToScreen * Affine2::Translate(pivotPos);
        } else {
            const Transform& t = go.GetTransform();
            const Vec3& sc = t.LocalScale();
            const float turn = RotationZ(t);
            toScreen = ps.parentToScreen * Affine2::Translate(pivotPos);
            // Most elements neither turn nor scale: the two identity factors change nothing.
            if (turn != 0.0f || sc.x != 1.0f || sc.y != 1.0f)
                toScreen = toScreen * Affine2::Rotate(turn) * Affine2::Scale(Vec2(sc.x, sc.y));
        }
        rt->localToScreen = toScreen;
        rt->laidOut = true;
    }

    if (group) {
        s.alpha = group->ignoreParentGroups ? group->alpha : ps.alpha * group->alpha;
    }

    for (int i = 0; i < selectableCount; ++i) {
        if (!partPass) selectables[i]->UpdateTint(lastUnscaledDelta);
        passRecord->selectables.push_back(selectables[i]);
    }

    Batch& batch = batches[batchIndex];
    if (graphic && !s.culled) {
        DrawItem item;
        item.graphic = graphic;
        item.rect = local;
        item.toScreen = toScreen;
        item.pixelsPerUnit = ps.pixelsPerUnit;
        item.alpha = s.alpha;
        item.clip = s.clip;
        batch.items.push_back(std::move(item));
        if (graphic->raycastTarget && batch.raycast) {
            HitEntry e;
            e.graphic = graphic;
            const Vec2 lo = local.min, hi = local.Max();
            e.corners[0] = toScreen.Apply(lo);
            e.corners[1] = toScreen.Apply(Vec2(hi.x, lo.y));
            e.corners[2] = toScreen.Apply(hi);
            e.corners[3] = toScreen.Apply(Vec2(lo.x, hi.y));
            e.clip = s.clip;
            batch.hits.push_back(e);
        }
    }

    if (mask) {
        Vec2 lo(Infinity), hi(-Infinity);
        const Vec2 c[4] = {toScreen.Apply(local.min), toScreen.Apply(Vec2(local.Max().x, local.min.y)),
                           toScreen.Apply(local.Max()), toScreen.Apply(Vec2(local.min.x, local.Max().y))};
        for (const Vec2& p : c) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        UiRect r = UiRect::FromMinMax(lo, hi);
        if (s.clip.z > 0.0f) r = r.Intersect(UiRect{Vec2(s.clip.x, s.clip.y), Vec2(s.clip.z, s.clip.w)});
        if (r.Empty())
            s.culled = true;  // nothing of the subtree can show; it is still laid out
        else
            s.clip = ToClip(r);
    }

    if (layout) layout->Arrange(Vec2(0), local.size, LayoutChildren(go, ps.pixelsPerUnit));

    s.parentRect = local;
    s.parentToScreen = toScreen;
    const auto& children = go.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i)
        Visit(children[i]->GetGameObject(), s, batchIndex, false, static_cast<uint32_t>(index), layout != nullptr);
    if (rec) {
        rec->end = static_cast<uint32_t>(objectCursor);
        // (`batches` may have grown below: index it afresh.)
        rec->itemEnd = static_cast<uint32_t>(batches[rec->batch].items.size());
        rec->hitEnd = static_cast<uint32_t>(batches[rec->batch].hits.size());
        rec->selectableEnd = static_cast<uint32_t>(passRecord->selectables.size());
        rec->ownBatches = batches.size() != batchesBefore;
    }
}

UiSystem::Batch UiSystem::SpareBatch() {
    Batch b;
    if (spareBatches.empty()) return b;
    b.items = std::move(spareBatches.back().items);
    b.hits = std::move(spareBatches.back().hits);
    spareBatches.pop_back();
    return b;
}

UiSystem::CanvasRecord& UiSystem::RecordFor(Canvas* canvas) {
    for (const auto& r : records)
        if (r->canvas.Get() == canvas) return *r;
    records.push_back(std::make_unique<CanvasRecord>());
    records.back()->canvas = canvas;
    return *records.back();
}

// Lays out again only the subtrees of what changed, each from where its parent put it last time. A
// change reaches up through every parent that arranges its children (their sizes and places depend
// on it); it stops at the first that does not, since nothing outside that subtree reads inside it.
// The subtree's draw items, hits and buttons take the place of its old ones. Where a change reaches
// the canvas itself, or a subtree makes batches of its own, the caller lays out the whole canvas.
bool UiSystem::LayOutParts(CanvasRecord& cr) {
    std::vector<ObjectRecord>& objects = cr.objects;
    partRoots.clear();
    for (uint32_t i : cr.changedObjects) {
        uint32_t r = i;
        while (r != 0 && objects[r].arranged) r = objects[r].parent;
        if (r == 0 || objects[r].ownBatches || !objects[r].live) return false;
        partRoots.push_back(r);
    }
    // Outermost first; a root inside another one's subtree goes with it.
    std::sort(partRoots.begin(), partRoots.end());
    size_t kept = 0;
    for (uint32_t r : partRoots)
        if (kept == 0 || r >= objects[partRoots[kept - 1]].end) partRoots[kept++] = r;
    partRoots.resize(kept);

    ++layoutStats.canvasesLaidOut;
    ++layoutStats.canvasesLaidOutInPart;
    passRecord = &cr;
    partPass = true;
    ++passCount;
    for (uint32_t r : partRoots) {
        // The object: down from the canvas, child by child, to the record's index.
        GameObject* go = &cr.canvas->GetGameObject();
        uint32_t at = 0;
        while (at != r) {
            uint32_t next = at + 1;  // first child's record
            const auto& children = go->GetTransform().Children();
            GameObject* found = nullptr;
            for (Transform* child : children) {
                const uint32_t end = objects[next].live ? objects[next].end : next + 1;
                if (r < end) {
                    found = &child->GetGameObject();
                    break;
                }
                next = end;
            }
            if (!found) break;  // cannot happen while the records match the tree
            go = found;
            at = next;
        }
        ObjectRecord& rec = objects[r];
        Batch& batch = cr.batches[rec.batch];
        const uint32_t oldItemEnd = rec.itemEnd, oldHitEnd = rec.hitEnd, oldSelectableEnd = rec.selectableEnd;
        // What follows the subtree waits aside while the subtree is laid out at its place.
        itemTail.assign(std::make_move_iterator(batch.items.begin() + oldItemEnd),
                        std::make_move_iterator(batch.items.end()));
        batch.items.resize(rec.itemBegin);
        hitTail.assign(batch.hits.begin() + oldHitEnd, batch.hits.end());
        batch.hits.resize(rec.hitBegin);
        selectableTail.assign(cr.selectables.begin() + oldSelectableEnd, cr.selectables.end());
        cr.selectables.resize(rec.selectableBegin);

        objectCursor = r;
        componentCursor = rec.firstComponent;
        const NodeState state = rec.state;
        Visit(*go, state, rec.batch, false, rec.parent, rec.arranged);

        const int64_t itemShift = static_cast<int64_t>(batch.items.size()) - oldItemEnd;
        const int64_t hitShift = static_cast<int64_t>(batch.hits.size()) - oldHitEnd;
        const int64_t selectableShift = static_cast<int64_t>(cr.selectables.size()) - oldSelectableEnd;
        batch.items.insert(batch.items.end(), std::make_move_iterator(itemTail.begin()),
                           std::make_move_iterator(itemTail.end()));
        batch.hits.insert(batch.hits.end(), hitTail.begin(), hitTail.end());
        cr.selectables.insert(cr.selectables.end(), selectableTail.begin(), selectableTail.end());
        itemTail.clear();
        hitTail.clear();
        selectableTail.clear();
        if (itemShift == 0 && hitShift == 0 && selectableShift == 0) continue;
        // Later objects' ranges move along; those of the subtree's parents grow or shrink.
        const uint32_t end = objects[r].end;
        for (uint32_t j = 0; j < objects.size(); ++j) {
            if (j >= r && j < end) continue;
            ObjectRecord& o = objects[j];
            if (!o.live) continue;
            const bool after = j >= end;
            const bool above = j < r && o.end > r;
            if (!after && !above) continue;
            if (o.batch == rec.batch) {
                if (after) {
                    o.itemBegin = static_cast<uint32_t>(o.itemBegin + itemShift);
                    o.hitBegin = static_cast<uint32_t>(o.hitBegin + hitShift);
                }
                o.itemEnd = static_cast<uint32_t>(o.itemEnd + itemShift);
                o.hitEnd = static_cast<uint32_t>(o.hitEnd + hitShift);
            }
            if (after) o.selectableBegin = static_cast<uint32_t>(o.selectableBegin + selectableShift);
            o.selectableEnd = static_cast<uint32_t>(o.selectableEnd + selectableShift);
        }
    }
    partPass = false;
    passRecord = nullptr;
    return true;
}

void UiSystem::Rebuild() {
    std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*>& roots = rootScratch;
    roots.clear();
    for (const auto& ref : canvases) {
        Canvas* c = ref.Get();
        if (!c->IsActiveAndEnabled()) continue;
        // A canvas inside another one is drawn as part of it.
        bool nested = false;
        for (GameObject* p = c->GetGameObject().ParentObject(); p; p = p->ParentObject()) {
            if (const Canvas* pc = p->GetComponent<Canvas>(); pc && pc->Enabled()) {
                nested = true;
                break;
            }
        }
        if (!nested) roots.push_back(c);
    }
    // Registrations are unique and the batches' sequences too, so a plain sort gives the one order
    // there is, without the scratch buffer a stable sort asks of the heap on every call.
    std::sort(roots.begin(), roots.end(),
              [](const Canvas* a, const Canvas* b) { return a->registration < b->registration; });

    layoutStats = LayoutStats{};
    for (const auto& r : records) r->seen = false;
    for (size_t rank = 0; rank < roots.size(); ++rank) {
        Canvas* c = roots[rank];
        CanvasRecord& cr = RecordFor(c);
        cr.seen = true;
        cr.rank = rank;
        ++layoutStats.canvases;

        objectCursor = componentCursor = 0;
        cr.structural = false;
        cr.changedObjects.clear();
        bool changed = Compare(cr, c->GetGameObject());
        if (cr.objects.size() != objectCursor || cr.components.size() != componentCursor) {
            cr.objects.resize(objectCursor);
            cr.components.resize(componentCursor);
            cr.structural = true;
        }
        if (!cr.valid || cr.screen != screen || cr.fontsEpoch != fontsEpoch || alwaysLayOut) {
            changed = true;
            cr.structural = true;
        }
        if (!changed || (!cr.structural && LayOutParts(cr))) {
            // Laid out as it was, or only where it changed: the buttons' tints move on. The scale
            // factor stands too: the scaler and the screen are as the last full layout found them.
            for (Selectable* sel : cr.selectables) sel->UpdateTint(lastUnscaledDelta);
            continue;
        }
        const CanvasScaler* scaler = c->GetComponent<CanvasScaler>();
        const float sf = scaler && scaler->Enabled() ? scaler->ScaleFactorFor(screen) : 1.0f;
        c->scaleFactor = sf;

        // The batches' lists keep their room for the next layout's: a steady interface asks
        // nothing of the heap.
        for (Batch& b : cr.batches) {
            b.items.clear();
            b.hits.clear();
            spareBatches.push_back(std::move(b));
        }
        cr.batches.clear();
        cr.selectables.clear();
        cr.pass = ++passCount;
        cr.screen = screen;
        cr.fontsEpoch = fontsEpoch;
        cr.valid = true;
        passRecord = &cr;
        ++layoutStats.canvasesLaidOut;

        Batch b = SpareBatch();
        b.sortOrder = c->sortOrder;
        b.sequence = 0;
        b.raycast = c->raycastEnabled;
        cr.batches.push_back(std::move(b));

        if (RectTransform* rt = c->GetComponent<RectTransform>()) {
            rt->anchorMin = Vec2(0);
            rt->anchorMax = Vec2(1);
            rt->sizeDelta = Vec2(0);
            rt->anchoredPosition = Vec2(0);
        }
        NodeState root;
        root.parentRect = UiRect{Vec2(0), screen / sf};
        root.parentToScreen = Affine2::Scale(Vec2(sf));
        root.pixelsPerUnit = sf;
        objectCursor = componentCursor = 0;
        Visit(c->GetGameObject(), root, 0, true, 0, false);
        passRecord = nullptr;
    }
    // A canvas no longer drawn (gone, off, or now inside another) lets its record go.
    std::erase_if(records, [](const std::unique_ptr<CanvasRecord>& r) { return !r->seen; });

    // Canvases draw by sort order, ties in the order they were first enabled, and the batches a
    // canvas made in the order it made them.
    batchOrder.clear();
    for (const auto& r : records)
        for (const Batch& b : r->batches) batchOrder.push_back(OrderedBatch{b.sortOrder, r->rank, b.sequence, &b});
    std::sort(batchOrder.begin(), batchOrder.end(), [](const OrderedBatch& a, const OrderedBatch& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        if (a.root != b.root) return a.root < b.root;
        return a.sequence < b.sequence;
    });

    meshesStale = true;
    if (drawListRead) BuildMeshes();
}

const UiDrawList& UiSystem::DrawList() {
    drawListRead = true;
    if (meshesStale) BuildMeshes();
    return drawList;
}

void UiSystem::BuildMeshes() {
    meshesStale = false;
    MeshStats stats;
    stats.passes = meshStats.passes + 1;
    // Each graphic hands over its kept quads unless something it is drawn from changed; the draw
    // list is put together again only when one did, or when what is drawn, or its order, did.
    std::vector<const Graphic*>& listed = listedScratch;
    listed.clear();
    const FontFamily& fontFamily = Fonts();
    bool changed = drawList.screenWidth != static_cast<int>(screen.x) ||
                   drawList.screenHeight != static_cast<int>(screen.y);
    for (const OrderedBatch& ob : batchOrder) {
        for (const DrawItem& item : ob.batch->items) {
            Graphic* g = item.graphic.Get();
            if (!g) continue;  // freed since the layout (a list asked for late)
            MeshContext ctx;
            ctx.rect = item.rect;
            ctx.toScreen = item.toScreen;
            ctx.pixelsPerUnit = item.pixelsPerUnit;
            ctx.alpha = item.alpha;
            ctx.clip = item.clip;
            ctx.atlas = &atlas;
            ctx.fonts = &fontFamily;
            bool rebuilt = false;
            g->Mesh(ctx, &rebuilt);
            ++stats.graphics;
            if (rebuilt) {
                ++stats.rebuilt;
                changed = true;
            }
            if (!changed && (listed.size() >= listedGraphics.size() || listedGraphics[listed.size()] != g))
                changed = true;
            listed.push_back(g);
        }
    }
    if (listed.size() != listedGraphics.size()) changed = true;
    std::swap(listedGraphics, listedScratch);
    stats.listRebuilt = changed;
    meshStats = stats;
    if (!changed) return;

    drawList.Clear();
    drawList.screenWidth = static_cast<int>(screen.x);
    drawList.screenHeight = static_cast<int>(screen.y);
    size_t total = 0;
    for (const OrderedBatch& ob : batchOrder)
        for (const DrawItem& item : ob.batch->items)
            if (const Graphic* g = item.graphic.Get()) total += g->KeptMesh().size();
    drawList.quads.reserve(total);
    for (const OrderedBatch& ob : batchOrder) {
        for (const DrawItem& item : ob.batch->items) {
            if (const Graphic* g = item.graphic.Get())
                drawList.quads.insert(drawList.quads.end(), g->KeptMesh().begin(), g->KeptMesh().end());
        }
    }
}

// ---- hits and pointers --------------------------------------------------------------------------

bool UiSystem::Hits(const HitEntry& e, Vec2 p) const {
    Graphic* g = e.graphic.Get();
    if (!g || !g->IsActiveAndEnabled() || !g->raycastTarget) return false;
    if (e.clip.z > 0.0f && !UiRect{Vec2(e.clip.x, e.clip.y), Vec2(e.clip.z, e.clip.w)}.Contains(p))
        return false;
    if (!InsideQuad(e.corners, p)) return false;
    // Zero-area elements (scaled to nothing) catch nothing.
    if (std::fabs(Cross(e.corners[1] - e.corners[0], e.corners[3] - e.corners[0])) <= 0.0f) return false;
    return GroupStateOf(g->GetGameObject()).blocksRaycasts;
}

std::vector<Graphic*> UiSystem::RaycastAll(Vec2 p) const {
    std::vector<Graphic*> out;
    for (auto it = batchOrder.rbegin(); it != batchOrder.rend(); ++it) {
        const Batch& b = *it->batch;
        if (!b.raycast) continue;
        for (auto h = b.hits.rbegin(); h != b.hits.rend(); ++h)
            if (Hits(*h, p)) out.push_back(h->graphic.Get());
    }
    return out;
}

Graphic* UiSystem::Raycast(Vec2 p) const {
    for (auto it = batchOrder.rbegin(); it != batchOrder.rend(); ++it) {
        const Batch& b = *it->batch;
        if (!b.raycast) continue;
        for (auto h = b.hits.rbegin(); h != b.hits.rend(); ++h)
            if (Hits(*h, p)) return h->graphic.Get();
    }
    return nullptr;
}

Selectable* UiSystem::SelectableFor(Graphic* g) const {
    if (!g) return nullptr;
    for (GameObject* o = &g->GetGameObject(); o; o = o->ParentObject()) {
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->IsActiveAndEnabled()) return s;
    }
    return nullptr;
}

void UiSystem::PointerDown(int fingerId, Vec2 p) {
    PointerCancel(fingerId);  // a lost up for the same finger must not leave a button pressed
    Finger f;
    f.start = p;
    Graphic* hit = Raycast(p);
    if (hit) {
        Selectable* sel = SelectableFor(hit);
        if (sel && sel->IsInteractable()) {
            f.pressed = sel;
            f.over = true;
        }
        f.scroll = hit->GetComponentInParent<ScrollRect>();
    }
    fingers[fingerId] = f;
    if (Selectable* sel = f.pressed.Get()) sel->PointerDown();
}

void UiSystem::PointerMove(int fingerId, Vec2 p) {
    auto it = fingers.find(fingerId);
    if (it == fingers.end()) {
        // A pointer moving with nothing pressed (a mouse) highlights what it is over.
        Selectable* now = SelectableFor(Raycast(p));
        if (now != hovered.Get()) {
            if (Selectable* old = hovered.Get()) old->PointerExit();
            hovered = now;
            if (now) now->PointerEnter();
        }
        return;
    }
    Finger& f = it->second;
    ScrollRect* scroll = f.scroll.Get();
    if (!f.dragging && scroll && scroll->IsActiveAndEnabled()) {
        const Vec2 d = p - f.start;
        const bool along = (scroll->horizontal && std::fabs(d.x) >= std::fabs(d.y)) ||
                           (scroll->vertical && std::fabs(d.y) >= std::fabs(d.x));
        if (glm::length(d) >= dragThreshold && along) {
            f.dragging = true;
            if (Selectable* sel = f.pressed.Get()) sel->CancelPress();
            f.pressed.Reset();
            scroll->BeginDrag(f.start);
        }
    }
    if (f.dragging) {
        if (scroll) scroll->Drag(p);
        return;
    }
    if (Selectable* sel = f.pressed.Get()) {
        const bool over = SelectableFor(Raycast(p)) == sel;
        if (over != f.over) {
            f.over = over;
            if (over)
                sel->PointerEnter();
            else
                sel->PointerExit();
        }
    }
}

void UiSystem::PointerUp(int fingerId, Vec2 p) {
    auto it = fingers.find(fingerId);
    if (it == fingers.end()) return;
    const Finger f = it->second;
    fingers.erase(it);
    if (f.dragging) {
        if (ScrollRect* s = f.scroll.Get()) s->EndDrag();
        return;
    }
    if (Selectable* sel = f.pressed.Get()) sel->PointerUp(SelectableFor(Raycast(p)) == sel);
}

void UiSystem::PointerCancel(int fingerId) {
    auto it = fingers.find(fingerId);
    if (it == fingers.end()) return;
    const Finger f = it->second;
    fingers.erase(it);
    if (ScrollRect* s = f.scroll.Get(); s && f.dragging) s->EndDrag();
    if (Selectable* sel = f.pressed.Get()) sel->CancelPress();
}

}  // namespace Engine::Ui
