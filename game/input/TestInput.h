#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Camera;
}

namespace Game {

class InputManager;

// A debugging aid: drags its own object under the finger, in the plane of its z, as the main
// camera sees it.
class TestInput : public Engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Ref<InputManager> inputManager;
    Engine::Ref<Engine::Camera> mainCamera;
};

}  // namespace Game
