#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstdlib>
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
    LayoutGroup* group = go.GetComponent<LayoutGroup>();
    if (group && group->Enabled()) {
        p = group->PreferredSize(LayoutChildren(go, ppu));
    } else if (Graphic* g = go.GetComponent<Graphic>(); g && g->Enabled()) {
        MeshContext ctx;
        ctx.rect = UiRect{Vec2(0), rt.LaidOut() ? rt.Size() : rt.sizeDelta};
        ctx.pixelsPerUnit = ppu;
        ctx.fonts = &Fonts();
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
        kinds.emplace(type, k);
    }
    slot.type = type;
    slot.kind = k;
    return k;
}

void UiSystem::Visit(GameObject& go, const NodeState& ps, size_t batchIndex, bool isRoot) {
    if (!go.ActiveInHierarchy() || go.IsDestroying()) return;

    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;
    Selectable* selectables[4] = {};
    int selectableCount = 0;
    for (const auto& owned : go.Components()) {
        Component* c = owned.get();
        if (c->IsDestroying()) continue;
        switch (KindOf(*c)) {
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

    for (int i = 0; i < selectableCount; ++i) selectables[i]->UpdateTint(lastUnscaledDelta);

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
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->GetGameObject(), s, batchIndex, false);
}

UiSystem::Batch UiSystem::SpareBatch() {
    Batch b;
    if (spareBatches.empty()) return b;
    b.items = std::move(spareBatches.back().items);
    b.hits = std::move(spareBatches.back().hits);
    spareBatches.pop_back();
    return b;
}

void UiSystem::Rebuild() {
    // The batches' lists keep their room for the next frame's: a steady interface asks nothing of
    // the heap.
    for (Batch& b : batches) {
        b.items.clear();
        b.hits.clear();
        spareBatches.push_back(std::move(b));
    }
    batches.clear();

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

    for (Canvas* c : roots) {
        const CanvasScaler* scaler = c->GetComponent<CanvasScaler>();
        const float sf = scaler && scaler->Enabled() ? scaler->ScaleFactorFor(screen) : 1.0f;
        c->scaleFactor = sf;
        Batch b = SpareBatch();
        b.sortOrder = c->sortOrder;
        b.sequence = batches.size();
        b.raycast = c->raycastEnabled;
        batches.push_back(std::move(b));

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
        Visit(c->GetGameObject(), root, batches.size() - 1, true);
    }

    batchOrder.resize(batches.size());
    for (size_t i = 0; i < batches.size(); ++i) batchOrder[i] = i;
    std::sort(batchOrder.begin(), batchOrder.end(), [&](size_t a, size_t b) {
        if (batches[a].sortOrder != batches[b].sortOrder) return batches[a].sortOrder < batches[b].sortOrder;
        return batches[a].sequence < batches[b].sequence;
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
    for (size_t i : batchOrder) {
        for (const DrawItem& item : batches[i].items) {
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
    for (size_t i : batchOrder)
        for (const DrawItem& item : batches[i].items)
            if (const Graphic* g = item.graphic.Get()) total += g->KeptMesh().size();
    drawList.quads.reserve(total);
    for (size_t i : batchOrder) {
        for (const DrawItem& item : batches[i].items) {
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
        const Batch& b = batches[*it];
        if (!b.raycast) continue;
        for (auto h = b.hits.rbegin(); h != b.hits.rend(); ++h)
            if (Hits(*h, p)) out.push_back(h->graphic.Get());
    }
    return out;
}

Graphic* UiSystem::Raycast(Vec2 p) const {
    for (auto it = batchOrder.rbegin(); it != batchOrder.rend(); ++it) {
        const Batch& b = batches[*it];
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
