#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/input/HorizontalSwerveSettings.h"
#include "game/input/IInputController.h"
#include "game/input/SwerveUpdateType.h"

namespace Game {

class IPlayerPhysicHandler;

// Steers a target sideways by the horizontal drag of one finger, within [-XBound, XBound] of its
// local x, tilting it towards the direction of travel. While the ball is a free physics body the
// drag is reported as OnSwerveRight / OnSwerveLeft instead. The first accepted touch raises
// OnFirstTouch, which starts the run.
//
// Touches come from the InputManager when one exists at start; otherwise the controller polls the
// primary pointer itself (in Update, or in FixedUpdate with SwerveUpdateType::Fixed).
class HorizontalSwerveInputController : public Engine::Component, public IInputController {
public:
    static constexpr float DefaultRotateAngle = 30.0f;
    static constexpr float TiltResetDuration = 0.1f;
    static constexpr float TiltSpeed = 5.0f;
    // A step that moved the target less than this straightens it.
    static constexpr float MinimumMoveForTilt = 0.075f;

    // Authored.
    std::shared_ptr<const HorizontalSwerveSettings> swerveSettings;
    bool rotateObject = false;
    float rotateAngle = 0.0f;  // degrees; DefaultRotateAngle when rotateObject and 0
    SwerveUpdateType updateType = SwerveUpdateType::Normal;
    Engine::Ref<Engine::Transform> targetTransform;
    // Gives the sideways direction; the target's parent (or the target) when unset.
    Engine::Ref<Engine::Transform> parentTransform;
    // A controller steering a companion of another's target (the camera's point beside the ball)
    // keeps its target where that one's is, within its own bound, instead of adding up the finger's
    // travel apart: counted apart, a stop at one bound would leave the two apart for the whole touch.
    Engine::Ref<HorizontalSwerveInputController> leader;

    void Init() { isInitialized = true; }
    bool IsInitialized() const { return isInitialized; }

    float XBound() const { return xBound; }
    void SetXBound(float value) { xBound = value; }
    void SetCurrentPos(const Engine::Vec3& value) { currentPos = value; }
    float MinDistanceToMove() const { return swerveSettings ? swerveSettings->MinDistanceToMove() : 0.0f; }
    float MinSwerveDelta() const { return swerveSettings ? swerveSettings->MinSwerveDelta() : 0.0f; }
    bool UsingTouchInput() const { return usingTouchInput; }

    // The physics handler consulted before each step (it may also be found at start).
    void SetPhysicHandler(Engine::Component* handler) { physicHandler = handler; }

    bool DisableInput() const override { return disableInput; }
    void SetDisableInput(bool value) override { disableInput = value; }
    bool TouchStarted() const override { return touchStartedProperty; }
    void SetTouchStarted(bool value) override { touchStartedProperty = value; }

    void StartTouch(Engine::Object* sender, const TouchEventArgs& args) override;
    void PerformingTouch(Engine::Object* sender, const TouchEventArgs& args) override;
    void EndTouch(Engine::Object* sender, const TouchEventArgs& args) override;

    // Straightens the target over `duration` seconds unless a straightening tween is running.
    void RotateToZeroByYAxis(float duration);
    // Forgets the finger's travel up to `currentTouchPos` and ends the touch.
    void DisableInputMovements(Engine::Vec2 currentTouchPos, bool disableRotation);

    Engine::Event<float> OnSwerveRight;  // pixel distance of the step
    Engine::Event<float> OnSwerveLeft;
    Engine::Event<> OnEndedTouch;
    Engine::Event<> OnHoldingAndNotSwerving;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Subscribe();
    Engine::Transform* Target() const { return targetTransform.Get(); }
    IPlayerPhysicHandler* PhysicHandler() const;
    bool OverUi(Engine::Vec2 position) const;
    // What every touch event checks first: input off closes the touch, a touch over the interface
    // resets it. True when the event goes no further.
    bool StoppedBeforeSteering(Engine::Vec2 position);

    void BeginTouch(Engine::Vec2 position);
    void PromoteToPerforming();
    void MoveStep(Engine::Vec2 position, float deltaTime);
    void EndTouchStep(bool disableRotation);
    void InterfaceReset(Engine::Vec2 position);
    void SwerveStep(Engine::Vec2 position, float deltaTime);
    void RotateTowards(float angle, float deltaTime);
    bool KeepToLeader();

    float xBound = 0.0f;
    Engine::Vec3 currentPos{0.0f};
    Engine::Vec2 cachedCurrentTouchPos{0.0f};
    Engine::Vec2 cachedOldTouchPos{0.0f};
    bool isFirstTouch = false;
    bool touchStarted = false;
    bool touchPerforming = false;
    bool touchEnded = false;
    bool touchStartedProperty = false;
    bool disableInput = false;
    bool usingTouchInput = false;
    bool isInitialized = false;
    Engine::Tween rotateTween;
    Engine::Ref<Engine::Component> physicHandler;
};

}  // namespace Game
