/*
 * Scrolls a content rect behind a view by changing the content's anchoredPosition. Bounds brings
 * both rects into one space and CalculateOffset derives from them the correction that returns the
 * content to its limits. Drag follows the pointer from the state BeginDrag saved, while Tick
 * measures the speed during a drag and afterwards applies spring-back, inertia and snapping. Each
 * of these moves ends in SetContentPosition, which respects the axis switches and raises
 * onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace Engine::Ui {

namespace {
// How far content follows a drag past its end: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but stays below it: in a view of 100, a pull of 100 gives (1
    // - 1 / 1.55) * 100, about 35.5. It keeps the sign of the pull.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::OnEnable() {
    if (World* w = World::TryCurrent()) w->System<UiSystem>().Register(this);
}

void ScrollRect::OnDisable() {
    dragging = false;
    velocity = Vec2(0);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Shifting by delta lets a caller test a position before writing it. The content's rect is in its
// parent's space, so the content must be a direct child of the view for the two to compare. On
// false the outputs may be unset.
bool ScrollRect::Bounds(UiRect& view, UiRect& c, Vec2 delta) const {
    RectTransform* v = View();
    RectTransform* ct = content.Get();
    if (!v || !ct || !v->LaidOut() || !ct->LaidOut()) return false;
    view = v->LocalRect();
    c = ct->RectInParent();
    c.min += delta;
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    for (int a = 0; a < 2; ++a) {
        if (c.size[a] < view.size[a]) {
            const float excess = view.size[a] - c.size[a];
            // A content of 100 in a view of 300 with pivot 0.5 has an excess of 200, so its start
            // moves back by 100 and its size becomes 300.
            c.min[a] -= excess * ct->pivot[a];
            c.size[a] = view.size[a];
        }
    }
    return true;
}

// Returns what must be added to the content's position to close a gap at either end. For a view of
// 0 to 300, content at 20 to 520 gives -20 and content at -250 to 250 gives 50. Bounds makes the
// content at least as large as the view, so both ends cannot gap at once.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    UiRect view, c;
    if (!Bounds(view, c, delta)) return offset;
    for (int a = 0; a < 2; ++a) {
        if (a == 0 ? !horizontal : !vertical) continue;
        const float minOffset = view.min[a] - c.min[a];
        const float maxOffset = view.Max()[a] - c.Max()[a];
        if (minOffset < -0.001f)
            offset[a] = minOffset;
        else if (maxOffset > 0.001f)
            offset[a] = maxOffset;
    }
    return offset;
}

// 0 is the start of the content and 1 its end; the value leaves that range while overscrolled, and
// is 0 on an axis with nothing to scroll.
Vec2 ScrollRect::NormalizedPosition() const {
    UiRect view, c;
    if (!Bounds(view, c, Vec2(0))) return Vec2(0);
    Vec2 n(0);
    for (int a = 0; a < 2; ++a) {
        const float range = c.size[a] - view.size[a];
        if (range > 0.0001f) n[a] = (view.min[a] - c.min[a]) / range;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    UiRect view, c;
    RectTransform* ct = content.Get();
    if (!Bounds(view, c, Vec2(0)) || !ct) return;
    Vec2 pos = ct->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        const float range = c.size[a] - view.size[a];
        if (range <= 0.0001f) continue;
        const float wantMin = view.min[a] - value[a] * range;
        // Shifts by a difference because anchoredPosition refers to the pivot and anchors, not to
        // the rect's start.
        pos[a] += wantMin - c.min[a];
    }
    SetContentPosition(pos);
    velocity = Vec2(0);
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* ct = content.Get();
    if (!ct) return;
    if (!horizontal) position.x = ct->anchoredPosition.x;
    if (!vertical) position.y = ct->anchoredPosition.y;
    // An unmoved content raises no event, so a resting scroll view stays silent although Tick
    // calls this each time.
    if (position == ct->anchoredPosition) return;
    ct->anchoredPosition = position;
    onValueChanged.Invoke(NormalizedPosition());
}

Vec2 ScrollRect::ScreenToViewVector(Vec2 d) const {
    RectTransform* v = View();
    if (!v || !v->LaidOut()) return d;
    const glm::mat3 inv = glm::inverse(v->LocalToScreen().m);
    // The third component of 0 leaves out the translation, so only rotation and scale apply to the
    // vector.
    const glm::vec3 r = inv * glm::vec3(d, 0.0f);
    return std::isfinite(r.x) && std::isfinite(r.y) ? Vec2(r.x, r.y) : Vec2(0);
}

void ScrollRect::BeginDrag(Vec2 screenPos) {
    RectTransform* ct = content.Get();
    if (!ct || !IsActiveAndEnabled()) return;
    dragging = true;
    dragStartScreen = screenPos;
    contentStart = ct->anchoredPosition;
    velocity = Vec2(0);
    // Without this the first speed sample would be measured from a position of an earlier drag.
    hasPrevious = false;
}

void ScrollRect::Drag(Vec2 screenPos) {
    RectTransform* ct = content.Get();
    if (!dragging || !ct) return;
    // Computed from the start of the drag and not step by step, so content pulled past its end
    // comes back exactly with the pointer.
    Vec2 pos = contentStart + ScreenToViewVector(screenPos - dragStartScreen);
    const Vec2 offset = CalculateOffset(pos - ct->anchoredPosition);
    pos += offset;
    // The offset has already put the content back at its limit; elastic movement returns a part of
    // it. Pulled 50 past the start of a view of 100, it rests about 21.6 past.
    if (movementType == MovementType::Elastic) {
        UiRect view, c;
        if (Bounds(view, c, Vec2(0))) {
            for (int a = 0; a < 2; ++a)
                if (offset[a] != 0.0f) pos[a] -= RubberDelta(offset[a], view.size[a]);
        }
    }
    SetContentPosition(pos);
}

// The velocity is kept, so Tick can carry the content on after release.
void ScrollRect::EndDrag() {
    dragging = false;
}

// The index counts inactive children too, so it can be passed to GetChild. Only x is compared, the
// first child wins a tie, and -1 means that no child qualified.
int ScrollRect::NearestChildIndex() const {
    RectTransform* ct = content.Get();
    RectTransform* v = View();
    if (!ct || !v) return -1;
    const UiRect c = ct->RectInParent();
    const float centre = v->LocalRect().Center().x;
    int best = -1;
    float bestDist = Infinity;
    const auto& children = ct->GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        const GameObject& go = children[i]->GetGameObject();
        const RectTransform* r = go.GetComponent<RectTransform>();
        if (!go.ActiveInHierarchy() || !r || !r->LaidOut()) continue;
        // Child rects are relative to the content's pivot; the content's min sits at -size * pivot.
        const float childCentre = c.min.x + ct->Size().x * ct->pivot.x + r->RectInParent().Center().x;
        const float d = std::fabs(childCentre - centre);
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void ScrollRect::Tick(float dt) {
    RectTransform* ct = content.Get();
    if (!ct || !IsActiveAndEnabled() || dt <= 0.0f) return;
    Vec2 pos = ct->anchoredPosition;
    if (dragging) {
        if (hasPrevious) {
            const Vec2 newVelocity = (pos - previousPosition) / dt;
            // Blends towards the new speed to smooth out jitter; steps of 0.1 seconds or more take
            // it over whole.
            velocity = Lerp(velocity, newVelocity, Clamp01(dt * 10.0f));
        }
        previousPosition = pos;
        hasPrevious = true;
        return;
    }
    const Vec2 offset = CalculateOffset(Vec2(0));
    for (int a = 0; a < 2; ++a) {
        if (a == 0 ? !horizontal : !vertical) {
            velocity[a] = 0;
            continue;
        }
        if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
            float v = velocity[a];
            // Starts from the current velocity, so a fling past the end flows into the spring-back
            // without a jolt.
            pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], v, elasticity, Infinity, dt);
            if (std::fabs(v) < 1.0f) v = 0;
            velocity[a] = v;
        } else if (inertia) {
            // The power of dt makes the slowdown independent of the frame rate: at a rate of 0.25,
            // 1000 falls to 250 after one second, in one step or in many.
            velocity[a] *= std::pow(decelerationRate, dt);
            if (std::fabs(velocity[a]) < 1.0f) velocity[a] = 0;
            pos[a] += velocity[a] * dt;
        } else {
            velocity[a] = 0;
        }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - ct->anchoredPosition);

    if (snapping && horizontal && offset.x == 0.0f && std::fabs(velocity.x) < snapSpeedThreshold) {
        const int index = NearestChildIndex();
        RectTransform* v = View();
        if (index >= 0 && v) {
            const auto* r = ct->GetTransform().GetChild(index)->GetGameObject().GetComponent<RectTransform>();
            const UiRect c = ct->RectInParent();
            const float childCentre = c.min.x + ct->Size().x * ct->pivot.x + r->RectInParent().Center().x;
            // Starts from the written position, not pos, since childCentre was measured there.
            // With the view's centre at 150, the child's at 190 and the content at -400, the
            // target is -440.
            const float target = ct->anchoredPosition.x + (v->LocalRect().Center().x - childCentre);
            float sv = snapVelocity.x;
            pos.x = SmoothDamp(pos.x, target, sv, snapSmoothTime, Infinity, dt);
            if (std::fabs(target - pos.x) < 0.01f) {
                pos.x = target;
                sv = 0;
            }
            snapVelocity.x = sv;
            // Stops inertia from pulling against the snap on the next tick.
            velocity.x = 0;
            // The first or last child may be impossible to centre without a gap at the end, so the
            // limits have the last word.
            if (movementType != MovementType::Unrestricted)
                pos += CalculateOffset(pos - ct->anchoredPosition);
        }
    } else {
        snapVelocity = Vec2(0);
    }
    SetContentPosition(pos);
}

}  // namespace Engine::Ui
