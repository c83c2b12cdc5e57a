#pragma once

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"

namespace Engine {
class Platform;
class InputSystem;
namespace Ui {
class UiSystem;
}
}  // namespace Engine

namespace App {

// Carries what the platform reports into the engine each frame, before input is processed:
// pointers and keys to the input system, the drawable size to input and interface, focus loss as
// a cancel of every touch.
class PlatformBridge final : public Engine::FrameSystem {
public:
    PlatformBridge(Engine::Platform& platform, Engine::InputSystem& input, Engine::Ui::UiSystem& ui);
    int Order() const override;
    void OnInput() override;

private:
    void Resize(int width, int height);
    Engine::Platform& platform;
    Engine::InputSystem& input;
    Engine::Ui::UiSystem& ui;
};

}  // namespace App
