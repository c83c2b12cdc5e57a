#pragma once

#include "engine/core/Component.h"

namespace Engine::Ui {

// Clips everything below it to its own rect (axis-aligned on screen), for drawing and for hits:
// the viewport of a scroll view.
class RectMask final : public Component {};

}  // namespace Engine::Ui
