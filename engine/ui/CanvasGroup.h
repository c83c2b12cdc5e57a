#pragma once

#include "engine/core/Component.h"

namespace Engine::Ui {

// Fades and gates a whole subtree: its alpha multiplies every graphic below it, interactable false
// disables every button and toggle below it, blocksRaycasts false lets pointers pass through. Groups
// multiply down the hierarchy unless one ignores its parents.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined effect of the groups above (and on) an object, asked for when it matters.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& go);

}  // namespace Engine::Ui
