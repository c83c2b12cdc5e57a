/*
 * Moves its object to the touched point on each performing event. Awake looks up the manager and
 * the main camera once, and OnEnable connects the handler that converts screen to world.
 */
#include "game/input/TestInput.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/input/InputManager.h"

namespace Game {

void TestInput::Awake() {
    if (Engine::World* world = Engine::World::TryCurrent()) inputManager = world->Find<InputManager>();
    mainCamera = Engine::Camera::Main();
}

void TestInput::OnEnable() {
    InputManager* manager = inputManager.Get();
    if (!manager) return;
    subscriptions += manager->OnPerformingTouch.Connect([this](Engine::Object*, const TouchEventArgs& args) {
        Engine::Camera* camera = mainCamera.Get();
        if (!camera) return;
        const Engine::Vec2 p = args.Position();
        // For a camera looking along +z this is the distance to the plane z = 0: a camera at z =
        // -10 gives 10.
        const float depth = -camera->GetTransform().Position().z;
        const Engine::Vec3 world = camera->ScreenToWorldPoint(Engine::Vec3(p.x, p.y, depth));
        Engine::Transform& self = GetTransform();
        self.SetPosition(Engine::Vec3(world.x, world.y, self.Position().z));
    });
}

}  // namespace Game
