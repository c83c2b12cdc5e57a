#pragma once

#include "engine/core/Event.h"

namespace Engine {
class InputSystem;
namespace Ui {
class UiSystem;
}
}  // namespace Engine

namespace App {

// Hands the input system's fingers to the interface, in its convention (pixels from the top-left
// corner), so a hand, a test and the autoplay press buttons the same way.
class UiPointerFeed {
public:
    UiPointerFeed(Engine::InputSystem& input, Engine::Ui::UiSystem& ui);

private:
    Engine::Subscriptions feed;
};

}  // namespace App
