/*
 * Remembers where and when a touch began and, when it ends, turns the travel between the two
 * points into a direction. Start and OnEnable both connect through Subscribe to the InputManager
 * singleton's start and end events; moves are not listened to.
 */
#include "game/input/SwipeInputController.h"

#include "game/core/Singleton.h"
#include "game/input/InputManager.h"

namespace Game {

void SwipeInputController::Start() {
    Subscribe();
}

void SwipeInputController::OnEnable() {
    // On an enable before Start has run, Start does the subscribing.
    if (HasStarted()) Subscribe();
}

void SwipeInputController::Subscribe() {
    // Cleared first so that a repeat call does not deliver each touch twice. If there is no
    // manager, the controller is left without subscriptions.
    subscriptions.Clear();
    if (InputManager* manager = VantorCore::Singleton::Get<InputManager>()) {
        subscriptions += manager->OnStartTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { StartTouch(sender, args); });
        subscriptions += manager->OnEndTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { EndTouch(sender, args); });
    }
}

void SwipeInputController::StartTouch(Engine::Object*, const TouchEventArgs& args) {
    if (disableInput) return;
    touchStarted = true;
    startPosition = args.Position();
    startTime = args.Time();
}

void SwipeInputController::EndTouch(Engine::Object*, const TouchEventArgs& args) {
    if (disableInput) return;
    touchStarted = false;
    endPosition = args.Position();
    endTime = args.Time();
    const Engine::Vec2 travel = endPosition - startPosition;
    const float length = glm::length(travel);
    // The distance test also keeps the division below from seeing a zero length. A rejected touch
    // leaves the previous swipe in place.
    if (length < MinSwipeDistance || endTime - startTime > MaxSwipeSeconds) return;
    // With a unit vector each dot product is the cosine of the angle to that direction. Travel
    // (30, 100) gives about (0.29, 0.96), which is Up; (50, 50) gives 0.71 both ways and changes
    // nothing.
    const Engine::Vec2 u = travel / length;
    // Screen y points up, so "up" is +y.
    if (glm::dot(u, Engine::Vec2(0, 1)) > DirectionThreshold)
        swipe = SwipeType::Up;
    else if (glm::dot(u, Engine::Vec2(1, 0)) > DirectionThreshold)
        swipe = SwipeType::Right;
    else if (glm::dot(u, Engine::Vec2(-1, 0)) > DirectionThreshold)
        swipe = SwipeType::Left;
    else if (glm::dot(u, Engine::Vec2(0, -1)) > DirectionThreshold)
        swipe = SwipeType::Down;
}

}  // namespace Game
