/*
 * Moves a spline follower's sideways offset with the drag and leans it in the direction of travel.
 * Touch events from the input manager drive it: StartTouch stores a reference sample,
 * PerformingTouch turns the difference from it into a limited offset step, and EndTouch
 * straightens the lean. All leaning goes through TweenLean, which keeps a single tween on the
 * follower's rotation offset.
 */
#include "game/input/HorizontalSwerveController.h"

#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/Singleton.h"
#include "game/input/InputManager.h"

namespace Game {

void HorizontalSwerveController::Awake() {
    follower = GetComponent<Engine::SplineFollower>();
}

void HorizontalSwerveController::Start() {
    inputManager = VantorCore::Singleton::Get<InputManager>();
    if (InputManager* manager = inputManager.Get()) {
        inputSubscriptions += manager->OnStartTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { StartTouch(sender, args); });
        inputSubscriptions += manager->OnPerformingTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { PerformingTouch(sender, args); });
        inputSubscriptions += manager->OnEndTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { EndTouch(sender, args); });
    }
}

void HorizontalSwerveController::OnDestroy() {
    // The handlers capture this object, so the connections must not outlast it.
    inputSubscriptions.Clear();
    rotateTween.Kill(false);
}

void HorizontalSwerveController::StartTouch(Engine::Object*, const TouchEventArgs& args) {
    if (disableInput) return;
    touchStarted = true;
    lastArgs = args;
    if (rotateTween.IsActive()) rotateTween.Kill(false);
}

void HorizontalSwerveController::PerformingTouch(Engine::Object*, const TouchEventArgs& args) {
    if (disableInput) return;
    Engine::SplineFollower* f = follower.Get();
    // With no earlier sample there is nothing to measure, so this one only becomes the reference.
    if (!lastArgs || !f) {
        lastArgs = args;
        return;
    }
    const Engine::Vec2 now = args.Position();
    const Engine::Vec2 before = lastArgs->Position();
    const float distance = glm::distance(now, before);
    // The reference sample stays in place, so slow movement adds up until it counts as a swerve.
    if (distance < minSwerveDistance) {
        if (rotateObject) TweenLean(0.0f);
        return;
    }
    const Engine::Vec2 start = f->motion.offset;
    const float maxStep = Engine::Time::FixedDeltaTime() * swerveSpeed;
    // Two limits shape the step. From x = 0, a distance of 10 with minDistanceToMove 0.1 sets the
    // goal at 10 * 0.3 * 0.1 = 0.3, but a fixed step of 0.02 at speed 5 moves the offset only 0.1
    // towards it.
    if (xBound >= start.x && now.x > before.x) {
        const Engine::Vec2 goal(start.x + distance * TravelFactor * minDistanceToMove, start.y);
        f->motion.offset = Engine::MoveTowards(start, goal, maxStep);
        TweenLean(LeanAngle);
        // The test above lets a start exactly on the bound through, so the overshoot is taken back
        // here and the lean straightened.
        if (f->motion.offset.x > xBound) {
            f->motion.offset = Engine::Vec2(xBound, start.y);
            TweenLean(0.0f);
        }
    } else if (-xBound <= start.x && now.x < before.x) {
        const Engine::Vec2 goal(start.x - distance * TravelFactor * minDistanceToMove, start.y);
        f->motion.offset = Engine::MoveTowards(start, goal, maxStep);
        TweenLean(-LeanAngle);
        if (f->motion.offset.x < -xBound) {
            f->motion.offset = Engine::Vec2(-xBound, start.y);
            TweenLean(0.0f);
        }
    }
    // Pushing against a bound leaves the offset where it was, so the follower should not stay
    // leaned.
    if (glm::distance(start, f->motion.offset) < MinimumOffsetMove && rotateObject) TweenLean(0.0f);
    playerPos = f->GetTransform().LocalPosition();
    lastArgs = args;
}

void HorizontalSwerveController::EndTouch(Engine::Object*, const TouchEventArgs&) {
    if (rotateObject) TweenLean(0.0f);
}

void HorizontalSwerveController::TweenLean(float to) {
    if (!rotateObject) return;
    // Each call replaces the running tween, so two tweens never pull the lean to different angles.
    rotateTween.Kill(false);
    // The callbacks hold a checked reference instead of a raw pointer: once the follower is gone,
    // the tween reads 0 and writes nothing.
    Engine::Ref<Engine::SplineFollower> target = follower;
    if (!target) return;
    rotateTween =
        Engine::Tweens::DoFloat([target] { return target ? target->motion.rotationOffset.y : 0.0f; },
                                [target](float y) {
                                    if (target) target->motion.rotationOffset.y = y;
                                },
                                to, LeanDuration)
            .SetLink(this);
}

}  // namespace Game
