/*
 * Declares the settings, switches and touch state of an input controller that turns a target by
 * dragging. Start and OnEnable connect its handlers to the input manager, PerformingTouch does the
 * turning, and EndTouch closes the touch. Turning needs disableInput to be false and canRotate to
 * be true.
 */
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/input/IInputController.h"

namespace Game {

// Turns a target about the vertical axis with the horizontal drag, between leftYAngle and
// rightYAngle (world yaw in degrees).
class HorizontalRotateSwerveInputController : public Engine::Component, public IInputController {
public:
    // Authored.
    Engine::Ref<Engine::Transform> targetTransform;
    // The lower yaw limit, approached by dragging left; rightYAngle is the upper one.
    float leftYAngle = 0.0f;
    float rightYAngle = 0.0f;
    // Degrees turned per unit of drag distance and per second of the fixed step.
    float swerveSpeed = 0.0f;
    float minDistanceToMove = 0.0f;
    // Moves shorter than this, measured from the stored sample, turn nothing yet.
    float minSwerveDistance = 0.0f;
    float cameraIdleTime = 0.0f;

    float CameraIdleTime() const { return cameraIdleTime; }
    bool CanRotate() const { return canRotate; }
    void SetCanRotate(bool value) { canRotate = value; }

    bool DisableInput() const override { return disableInput; }
    void SetDisableInput(bool value) override { disableInput = value; }
    bool TouchStarted() const override { return touchStarted; }
    void SetTouchStarted(bool value) override { touchStarted = value; }

    void StartTouch(Engine::Object* sender, const TouchEventArgs& args) override;
    void PerformingTouch(Engine::Object* sender, const TouchEventArgs& args) override;
    void EndTouch(Engine::Object* sender, const TouchEventArgs& args) override;

protected:
    void Start() override;
    void OnEnable() override;

private:
    void Subscribe();

    // Empty between touches; the first move of a touch fills it.
    std::optional<TouchEventArgs> lastArgs;
    bool canRotate = true;
    bool disableInput = false;
    // Set by the first move past the threshold, not by StartTouch.
    bool touchStarted = false;
};

}  // namespace Game
