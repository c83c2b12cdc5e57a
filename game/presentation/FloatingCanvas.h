#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"


namespace VantorCore {

// A small canvas that carries one floating label.
class FloatingCanvas : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Label> textField;
    Engine::Ui::Label* TextField() const { return textField.Get(); }
};

}  // namespace VantorCore
