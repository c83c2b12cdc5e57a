/*
 * Edits an element's placement fields and answers questions about where the last layout pass put
 * it. The setters change only anchors, pivot, sizeDelta and anchoredPosition, so the screen
 * queries keep giving the old place until the next pass. RectInParent alone adds any move of
 * anchoredPosition made since.
 */
#include "engine/ui/RectTransform.h"

namespace Engine::Ui {

// Moves the top-left edge and leaves the bottom-right where it was: the size gives up delta, and
// the pivot shifts by the share that keeps OffsetMax unchanged.
void RectTransform::SetOffsetMin(Vec2 value) {
    const Vec2 delta = value - OffsetMin();
    sizeDelta -= delta;
    anchoredPosition += delta * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    const Vec2 delta = value - OffsetMax();
    sizeDelta += delta;
    anchoredPosition += delta * pivot;
}

void RectTransform::Stretch(Vec4 insets) {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    // Offsets are measured from the anchors, where inwards is negative on the right and bottom.
    SetOffsetMin(Vec2(insets.x, insets.y));
    SetOffsetMax(Vec2(-insets.z, -insets.w));
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
    // Keeps the pivot where it is; the anchor span is taken from the last layout.
    const Vec2 span = localRect.size - sizeDelta;
    sizeDelta = size - span;
}

void RectTransform::ScreenCorners(Vec2 out[4]) const {
    const Vec2 a = localRect.min, b = localRect.Max();
    out[0] = localToScreen.Apply(a);
    out[1] = localToScreen.Apply(Vec2(b.x, a.y));
    out[2] = localToScreen.Apply(b);
    out[3] = localToScreen.Apply(Vec2(a.x, b.y));
}

UiRect RectTransform::ScreenRect() const {
    Vec2 c[4];
    ScreenCorners(c);
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UiRect::FromMinMax(lo, hi);
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    if (!laidOut) return false;
    const glm::mat3 inv = glm::inverse(localToScreen.m);
    if (!std::isfinite(inv[0][0])) return false;  // scaled to nothing
    const glm::vec3 l = inv * glm::vec3(p, 1.0f);
    return localRect.Contains(Vec2(l.x, l.y));
}

UiRect RectTransform::RectInParent() const {
    return UiRect{rectInParent.min + (anchoredPosition - computedAnchoredPosition), rectInParent.size};
}

}  // namespace Engine::Ui
