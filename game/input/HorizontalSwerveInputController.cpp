/*
 * Steers a target sideways with the drag, tilts it on the way and reports touches and swerves
 * through events. Samples come from the input manager's events or, if Subscribe found no manager,
 * from polling the pointer in Update and FixedUpdate; both paths share the same phase flags and
 * MoveStep. A touch goes from started to performing to ended, and only a performing one steers.
 * Steps are measured from the cached old position, so samples taken over the interface or during
 * disabled input overwrite it too. A controller with a leader copies the leader's sideways
 * position instead.
 */
#include "game/input/HorizontalSwerveInputController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LoadingStateHandler.h"
#include "game/core/Singleton.h"
#include "game/input/IPlayerPhysicHandler.h"
#include "game/input/IRoadManager.h"
#include "game/input/ImplementationSearch.h"
#include "game/input/InputManager.h"
#include "game/input/UiHitTest.h"

namespace Game {

namespace {
// Null without a current world or an input system; the callers then skip their polling for that
// frame.
const Engine::PointerState* PolledPointer() {
    Engine::World* world = Engine::World::TryCurrent();
    const Engine::InputSystem* input = world ? world->GetSystem<Engine::InputSystem>() : nullptr;
    return input ? &input->Pointer() : nullptr;
}
}  // namespace

void HorizontalSwerveInputController::Start() {
    Subscribe();
    // With rotateObject set, an angle of 0 means the default tilt, not no tilt.
    if (rotateObject && rotateAngle == 0.0f) rotateAngle = DefaultRotateAngle;
    if (!parentTransform) {
        if (Engine::Transform* target = Target())
            parentTransform = target->Parent() ? target->Parent() : target;
    }
}

void HorizontalSwerveInputController::OnEnable() {
    // Set-up subscribes before the first frame; a controller enabled again picks its sources up anew.
    if (HasStarted()) Subscribe();
}

void HorizontalSwerveInputController::OnDisable() {
    // A tilt still easing back would otherwise go on writing to the target while this controller
    // is disabled.
    rotateTween.Kill(false);
    // The engine drops `subscriptions` right after this.
}

void HorizontalSwerveInputController::Subscribe() {
    subscriptions.Clear();
    // Decided anew on each subscription. It shuts off polling while a manager delivers events, so
    // one touch is not handled by both paths.
    usingTouchInput = false;
    if (InputManager* manager = VantorCore::Singleton::Get<InputManager>()) {
        usingTouchInput = true;
        subscriptions += manager->OnStartTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { StartTouch(sender, args); });
        subscriptions += manager->OnPerformingTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { PerformingTouch(sender, args); });
        subscriptions += manager->OnEndTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { EndTouch(sender, args); });
    }
    if (VantorCore::GameStateHandler* states = VantorCore::GameStateHandler::Instance()) {
        subscriptions += states->OnGameStateChanged.Connect([this](VantorCore::GameState state) {
            // Every state change sets the block one way or the other: Store blocks input and
            // closes an open touch, and any other state lifts the block.
            const bool store = state == VantorCore::GameState::Store;
            disableInput = store;
            if (store) EndTouchStep(false);
        });
    }
    if (!physicHandler) physicHandler = FindImplementation<IPlayerPhysicHandler>();
    if (Engine::Component* roadOwner = FindImplementation<IRoadManager>()) {
        // The search returns the component, so the interface has to be reached with a cast, as in
        // PhysicHandler.
        auto* road = dynamic_cast<IRoadManager*>(roadOwner);
        subscriptions += road->OnRoadTransitionStarted.Connect([this] { disableInput = true; });
        subscriptions += road->OnRoadTransitionEnded.Connect([this](Engine::Vec3 position) {
            currentPos = position;
            disableInput = false;
        });
    }
}

IPlayerPhysicHandler* HorizontalSwerveInputController::PhysicHandler() const {
    return dynamic_cast<IPlayerPhysicHandler*>(physicHandler.Get());
}

bool HorizontalSwerveInputController::OverUi(Engine::Vec2 position) const {
    return IsScreenPointOverUi(position);
}

// ---- event path ------------------------------------------------------------------------------

bool HorizontalSwerveInputController::StoppedBeforeSteering(Engine::Vec2 position) {
    if (disableInput) {
        cachedOldTouchPos = cachedCurrentTouchPos = position;
        EndTouchStep(false);
        return true;
    }
    // In the event path a touch dropped here stays dropped: PromoteToPerforming needs
    // touchStarted, which the reset cleared, so a finger sliding off a button does not steer until
    // a new start event.
    if (OverUi(position)) {
        InterfaceReset(position);
        return true;
    }
    return false;
}

void HorizontalSwerveInputController::StartTouch(Engine::Object*, const TouchEventArgs& args) {
    if (LoadingStateHandler::InLoadingScreen()) return;
    const Engine::Vec2 position = args.Position();
    if (StoppedBeforeSteering(position)) return;
    if (isInitialized) {
        // Every accepted start measures from its own first sample. A touch still open here lost its
        // end (the manager drops an end over the interface); close it as its end would have, or the
        // first step would measure from where that touch was and throw the ball sideways.
        if (touchStarted || touchPerforming) EndTouchStep(false);
        BeginTouch(position);
        touchStarted = true;
    }
    // Promotion follows at once, so the first move event after a start can already steer.
    PromoteToPerforming();
}

void HorizontalSwerveInputController::PerformingTouch(Engine::Object*, const TouchEventArgs& args) {
    if (LoadingStateHandler::InLoadingScreen()) return;
    const Engine::Vec2 position = args.Position();
    if (StoppedBeforeSteering(position)) return;
    PromoteToPerforming();
    MoveStep(position, Engine::Time::DeltaTime());
}

void HorizontalSwerveInputController::EndTouch(Engine::Object*, const TouchEventArgs&) {
    if (LoadingStateHandler::InLoadingScreen()) return;
    if (isInitialized) {
        touchStarted = false;
        touchPerforming = false;
        touchEnded = true;
    }
    // Clears touchEnded straight away, so in this path the end is handled here and not left to
    // MoveStep.
    EndTouchStep(false);
}

// ---- pointer-polling path ----------------------------------------------------------------------

void HorizontalSwerveInputController::Update() {
    // Comes before the input checks so that a led controller follows its leader in either input
    // path and on the loading screen.
    if (KeepToLeader()) return;
    if (usingTouchInput || LoadingStateHandler::InLoadingScreen()) return;
    const Engine::PointerState* pointer = PolledPointer();
    if (!pointer) return;
    const Engine::Vec2 position = pointer->position;
    if (disableInput) {
        cachedOldTouchPos = cachedCurrentTouchPos = position;
        EndTouchStep(false);
        return;
    }
    if (OverUi(position)) {
        InterfaceReset(position);
        return;
    }
    // The release is only marked here. MoveStep closes the touch, in this frame for Normal updates
    // or in the next FixedUpdate for Fixed ones.
    if (pointer->releasedThisFrame && isInitialized) {
        touchStarted = false;
        touchPerforming = false;
        touchEnded = true;
    }
    if (pointer->pressed) {
        // A fresh press while the last touch is still open: its release was never seen here (the
        // loading screen swallowed it). Close it so this press measures from its own position.
        if (pointer->pressedThisFrame && isInitialized && (touchStarted || touchPerforming))
            EndTouchStep(false);
        // Promotion runs before a new touch is opened, so a press is started in one frame and
        // performing in the next. A pointer still held after a reset opens a new touch here,
        // measured from its present position.
        PromoteToPerforming();
        if (isInitialized && !touchStarted && !touchPerforming) {
            BeginTouch(position);
            touchStarted = true;
        }
    }
    // With Fixed updates this method still tracks the phases, and FixedUpdate does the moving.
    if (updateType == SwerveUpdateType::Normal) MoveStep(position, Engine::Time::DeltaTime());
}

void HorizontalSwerveInputController::LateUpdate() {
    // Placing again after the Update pass picks up a leader that moved later in the same frame
    // than this controller.
    KeepToLeader();
}

bool HorizontalSwerveInputController::KeepToLeader() {
    HorizontalSwerveInputController* lead = leader.Get();
    // The result tells Update whether a leader governs the position; it is true even when there is
    // nothing to place.
    if (!lead) return false;
    Engine::Transform* target = Target();
    Engine::Transform* led = lead->Target();
    const IPlayerPhysicHandler* physics = PhysicHandler();
    // On rails the physics handler places the target itself.
    if (!target || !led || (physics && physics->InPhysicMode())) return true;
    // This controller's own bound applies, not the leader's: a leader at 3.5 puts a target with
    // xBound 2 at 2.
    const float x = std::clamp(led->LocalPosition().x, -xBound, xBound);
    currentPos = Engine::Vec3(x, 0.0f, 0.0f);
    if (target->LocalPosition() != currentPos) target->SetLocalPosition(currentPos);
    return true;
}

void HorizontalSwerveInputController::FixedUpdate() {
    if (usingTouchInput || updateType != SwerveUpdateType::Fixed || LoadingStateHandler::InLoadingScreen())
        return;
    if (const Engine::PointerState* pointer = PolledPointer())
        MoveStep(pointer->position, Engine::Time::FixedDeltaTime());
}

// ---- touch phases ------------------------------------------------------------------------------

void HorizontalSwerveInputController::BeginTouch(Engine::Vec2 position) {
    cachedOldTouchPos = position;
    cachedCurrentTouchPos = position;
    // The target may have been moved since the last touch, so stepping resumes from where it
    // really is.
    if (Engine::Transform* target = Target()) currentPos = target->LocalPosition();
    // The flag latches, so later touches do not raise OnFirstTouch again.
    if (isInitialized && !isFirstTouch) {
        isFirstTouch = true;
        OnFirstTouch.Invoke();
    }
}

void HorizontalSwerveInputController::PromoteToPerforming() {
    // Moves the touch on by one phase, leaving just one of the two flags set.
    if (isInitialized && touchStarted && !touchPerforming) {
        touchStarted = false;
        touchPerforming = true;
    }
}

void HorizontalSwerveInputController::MoveStep(Engine::Vec2 position, float deltaTime) {
    if (disableInput) return;
    // The end is tested before steering, so a released touch is closed and its last position does
    // not move the target.
    if (touchEnded)
        EndTouchStep(false);
    else if (touchPerforming)
        SwerveStep(position, deltaTime);
}

void HorizontalSwerveInputController::EndTouchStep(bool disableRotation) {
    touchPerforming = false;
    touchEnded = false;
    // Passing true leaves the tilt as it stands.
    if (!disableRotation) RotateToZeroByYAxis(TiltResetDuration);
    touchStarted = false;
    // Raised after the flags are cleared, and also when no touch was open: while input is disabled
    // this happens on every sample, so handlers have to cope with repeats.
    OnEndedTouch.Invoke();
}

// Unlike EndTouchStep, this leaves the tilt alone and starts no return to zero.
void HorizontalSwerveInputController::InterfaceReset(Engine::Vec2 position) {
    cachedOldTouchPos = cachedCurrentTouchPos = position;
    touchEnded = false;
    touchStarted = false;
    touchPerforming = false;
    OnEndedTouch.Invoke();
}

void HorizontalSwerveInputController::DisableInputMovements(Engine::Vec2 currentTouchPos,
                                                            bool disableRotation) {
    // Moving both samples here keeps the travel made before the stop out of the next step.
    cachedOldTouchPos = cachedCurrentTouchPos = currentTouchPos;
    EndTouchStep(disableRotation);
}

// ---- the swerve --------------------------------------------------------------------------------

void HorizontalSwerveInputController::SwerveStep(Engine::Vec2 position, float deltaTime) {
    const Engine::Vec2 old = cachedOldTouchPos;
    cachedCurrentTouchPos = position;
    // The length covers both axes while only x picks the side: a move of (3, 4) steers right with
    // a distance of 5. A purely vertical move steers nowhere but still uses up the sample.
    const float distance = glm::distance(position, old);

    if (distance < MinSwerveDelta()) {
        // The old sample stays, so a slow creep adds up until it crosses the threshold.
        OnHoldingAndNotSwerving.Invoke();
        RotateToZeroByYAxis(TiltResetDuration);
        if (Engine::Transform* target = Target()) currentPos = target->LocalPosition();
        return;
    }

    const IPlayerPhysicHandler* physics = PhysicHandler();
    // In physics mode the target is not moved here. Listeners get the distance, which is positive
    // for both sides, and the event itself tells the direction.
    if (physics && physics->InPhysicMode()) {
        if (position.x > old.x)
            OnSwerveRight.Invoke(distance);
        else if (position.x < old.x)
            OnSwerveLeft.Invoke(distance);
    } else if (leader) {
        // Placed after the leader's own step (KeepToLeader).
    } else if (Engine::Transform* target = Target()) {
        const Engine::Vec3 before = currentPos;
        // currentPos is the target's local position, so the step goes along the local x axis: the
        // parent's world right would steer askew wherever the road has turned away from world x.
        const Engine::Vec3 right(1.0f, 0.0f, 0.0f);
        // The distance is already the travel since the last used sample, so time does not enter:
        // 20 units at 0.01 give a step of 0.2. deltaTime only paces the tilt.
        const float step = distance * MinDistanceToMove();

        if (position.x > old.x && currentPos.x <= xBound) {
            RotateTowards(rotateAngle, deltaTime);
            currentPos += right * step;
            // With xBound 2, a step of 0.2 from 1.9 reaches 2.1 and is set back to 2, and the tilt
            // starts to straighten.
            if (currentPos.x > xBound) {
                currentPos.x = xBound;
                RotateToZeroByYAxis(TiltResetDuration);
            }
        } else if (position.x < old.x && currentPos.x >= -xBound) {
            RotateTowards(-rotateAngle, deltaTime);
            currentPos -= right * step;
            if (currentPos.x < -xBound) {
                currentPos.x = -xBound;
                RotateToZeroByYAxis(TiltResetDuration);
            }
        }
        // Catches pushing against a bound and purely vertical drags, where a tilt would suggest
        // movement that is not happening.
        if (glm::distance(before, currentPos) < MinimumMoveForTilt) RotateToZeroByYAxis(TiltResetDuration);
        currentPos.y = 0.0f;
        currentPos.z = 0.0f;
        target->SetLocalPosition(Engine::Vec3(currentPos.x, 0.0f, 0.0f));
    }
    // The sample is used up in physics mode and under a leader as well, so the same travel is not
    // counted again.
    cachedOldTouchPos = cachedCurrentTouchPos;
}

void HorizontalSwerveInputController::RotateTowards(float angle, float deltaTime) {
    if (!rotateObject) return;
    Engine::Transform* target = Target();
    if (!target) return;
    // A running return to zero would overwrite the rotation set here.
    rotateTween.Kill(false);
    // Brings a negative angle into the 0 to 360 range: -30 becomes 330, which is the same heading.
    const float yaw = angle < 0.0f ? angle + 360.0f : angle;
    const Engine::Quat from = target->LocalRotation();
    Engine::Quat to = Engine::QuatFromEuler(Engine::Vec3(0.0f, yaw, 0.0f));
    // The same rotation has two quaternions; blend towards the one on this side.
    if (glm::dot(from, to) < 0.0f) to = -to;
    // The share of the remaining turn made in this step; the clamp keeps a long frame from
    // overshooting `to`.
    const float t = Engine::Clamp01(deltaTime * TiltSpeed);
    // A weighted sum of two unit quaternions is generally shorter than one, so it must be
    // normalized to remain a rotation.
    target->SetLocalRotation(glm::normalize(from * (1.0f - t) + to * t));
}

void HorizontalSwerveInputController::RotateToZeroByYAxis(float duration) {
    if (!rotateObject) return;
    // Holding still calls this on every sample. Restarting the tween each time would begin the
    // easing again and keep the target from getting upright.
    if (rotateTween.IsActive()) return;
    rotateTween.Kill(false);
    Engine::Transform* target = Target();
    if (!target) return;
    rotateTween =
        Engine::Tweens::DoLocalRotate(*target, Engine::Vec3(0.0f), duration, Engine::RotateMode::Fast);
}

}  // namespace Game
