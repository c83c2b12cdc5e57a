#pragma once

#include "engine/core/Component.h"

namespace Engine::Ui {

// The root of a screen-space interface drawn over the 3D scene. Canvases draw in ascending
// sortOrder (ties: the order they were first enabled); inside a canvas, elements draw in hierarchy
// order, parents before children. A canvas below another canvas is part of it unless it sets
// overrideSorting, which gives its subtree its own place in the canvas order.
class Canvas final : public Component {
public:
    int sortOrder = 0;
    bool overrideSorting = false;
    // Whether pointers hit this canvas's graphics at all (off for purely decorative overlays).
    bool raycastEnabled = true;

    // Screen pixels per canvas unit, from the CanvasScaler beside it; set by the layout pass.
    float ScaleFactor() const { return scaleFactor; }

protected:
    void OnEnable() override;

private:
    friend class UiSystem;
    float scaleFactor = 1.0f;
    uint64_t registration = 0;
};

}  // namespace Engine::Ui
