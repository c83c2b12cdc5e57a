#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"
#include "game/input/IInputController.h"

namespace Game {

class InputManager;

// Steers by moving a spline follower's sideways motion offset (on the same object), leaning it
// through the follower's rotation offset. An older steering scheme: it never raises OnFirstTouch.
class HorizontalSwerveController : public Engine::Component, public IInputController {
public:
    static constexpr float TravelFactor = 0.3f;
    static constexpr float LeanAngle = 30.0f;
    static constexpr float LeanDuration = 0.3f;
    static constexpr float MinimumOffsetMove = 0.02f;

    // Authored.
    float swerveSpeed = 0.0f;
    float minDistanceToMove = 0.0f;
    float minSwerveDistance = 0.0f;
    float xBound = 0.0f;
    bool rotateObject = false;
    float rotateAngle = 0.0f;  // kept for authoring; the lean is always LeanAngle

    Engine::SplineFollower* Follower() const { return follower.Get(); }
    Engine::Vec3 PlayerPos() const { return playerPos; }

    bool DisableInput() const override { return disableInput; }
    void SetDisableInput(bool value) override { disableInput = value; }
    bool TouchStarted() const override { return touchStarted; }
    void SetTouchStarted(bool value) override { touchStarted = value; }

    void StartTouch(Engine::Object* sender, const TouchEventArgs& args) override;
    void PerformingTouch(Engine::Object* sender, const TouchEventArgs& args) override;
    void EndTouch(Engine::Object* sender, const TouchEventArgs& args) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TweenLean(float to);

    Engine::Ref<Engine::SplineFollower> follower;
    Engine::Ref<InputManager> inputManager;
    std::optional<TouchEventArgs> lastArgs;
    bool disableInput = false;
    bool touchStarted = false;
    Engine::Vec3 playerPos{0.0f};
    Engine::Tween rotateTween;
    // Kept until destruction rather than dropped on disable, so a hidden controller keeps listening.
    Engine::Subscriptions inputSubscriptions;
};

}  // namespace Game
