#pragma once

#include "engine/core/Component.h"

namespace Engine::Ui {

// Overrides what a layout group reads from a child. Negative values mean "not set".
class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace Engine::Ui
