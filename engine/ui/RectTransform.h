#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine::Ui {

// The placement of an interface element inside its parent's rect, beside the object's Transform.
// Coordinates follow the screen: x right, y DOWN, so anchor (0, 0) is the parent's top-left corner
// and a positive anchoredPosition.y moves the element down. Units are canvas units (screen pixels
// divided by the canvas scale factor).
//
//   anchor points  = parent rect min + anchorMin/anchorMax * parent size
//   size           = (anchorMax point - anchorMin point) + sizeDelta
//   pivot position = lerp(anchorMin point, anchorMax point, pivot) + anchoredPosition
//
// The Transform's local scale (x, y) and rotation about z (degrees, counter-clockwise on screen)
// apply about the pivot; the Transform's local position is not used, move elements with
// anchoredPosition. The computed values are filled in by the UiSystem's layout pass.
class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100.0f};
    Vec2 anchoredPosition{0.0f};

    // Edges relative to the anchors: offsetMin is the top-left edge, offsetMax the bottom-right.
    Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent, inset by the given margins (left, top, right, bottom).
    void Stretch(Vec4 insets = Vec4(0));
    // Point anchors at `anchor` with the pivot there too, a fixed size, at an offset.
    void Place(Vec2 anchor, Vec2 size, Vec2 position = Vec2(0));
    void SetSizeWithCurrentAnchors(Vec2 size);

    // Results of the last layout pass.
    const UiRect& LocalRect() const { return localRect; }  // relative to the pivot, own units
    Vec2 Size() const { return localRect.size; }
    const Affine2& LocalToScreen() const { return localToScreen; }
    // Screen-pixel corners: top-left, top-right, bottom-right, bottom-left.
    void ScreenCorners(Vec2 out[4]) const;
    // Bounds of the screen corners; the exact rect when nothing is rotated.
    UiRect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 p) const;
    // The rect in the parent's local space (before this element's own scale and rotation), with
    // the anchoredPosition it was computed from: the scroll view moves content between passes.
    UiRect RectInParent() const;
    bool LaidOut() const { return laidOut; }

private:
    friend class UiSystem;
    friend class LayoutPass;
    UiRect localRect;
    UiRect rectInParent;
    Vec2 computedAnchoredPosition{0};
    Affine2 localToScreen;
    bool laidOut = false;
    uint64_t sizeAskedIn = 0;  // the layout pass that last asked for this element's preferred size
    Vec2 askedSize{0};         // and its size and state then
    bool askedLaidOut = false;
};

}  // namespace Engine::Ui
