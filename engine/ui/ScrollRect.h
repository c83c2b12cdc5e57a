#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Ui {

// A row (or column) of content dragged by a finger inside a viewport, as the store's item rows.
// The content must be a direct child of the viewport (the viewport defaults to this object; put a
// RectMask on it to clip). Dragging moves content.anchoredPosition; on release the content keeps
// moving with its velocity (inertia, decelerationRate = fraction of speed left after a second),
// springs back from beyond its ends (Elastic, elasticity = spring time in seconds) or never goes
// past them (Clamped). With snapping, a slow scroll settles with the nearest child centred.
// Times are unscaled: the store runs with the game paused.
class ScrollRect final : public Component {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    bool snapping = false;
    float snapSpeedThreshold = 200.0f;  // units per second below which snapping takes over
    float snapSmoothTime = 0.15f;

    Event<Vec2> onValueChanged;  // the normalized position

    Vec2 Velocity() const { return velocity; }
    void StopMovement() { velocity = Vec2(0); }
    bool Dragging() const { return dragging; }

    // 0 shows the start (left/top) of the content, 1 its end.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(Vec2(v, NormalizedPosition().y)); }
    // Index of the content child nearest the viewport centre.
    int NearestChildIndex() const;

    // Driven by the UiSystem (screen pixels) and its animate phase.
    void BeginDrag(Vec2 screenPos);
    void Drag(Vec2 screenPos);
    void EndDrag();
    void Tick(float unscaledDeltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    bool Bounds(UiRect& view, UiRect& contentBounds, Vec2 delta) const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    Vec2 ScreenToViewVector(Vec2 screenDelta) const;

    Vec2 velocity{0};
    bool dragging = false;
    Vec2 dragStartScreen{0};
    Vec2 contentStart{0};
    Vec2 previousPosition{0};
    bool hasPrevious = false;
    Vec2 snapVelocity{0};
};

}  // namespace Engine::Ui
