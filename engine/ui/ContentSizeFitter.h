#pragma once

#include "engine/core/Component.h"

namespace Engine::Ui {

// Sizes its own rect to what its content prefers: a layout group's children or a label's text.
class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace Engine::Ui
