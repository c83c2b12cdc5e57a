/*
 * Turns dragging into a limited yaw rotation of the target. The input manager's touch events
 * arrive through the connections made in Subscribe, and PerformingTouch compares each sample with
 * the stored one to get a direction and a turning step. The stored sample lives from the first
 * move of a touch until EndTouch clears it, which keeps separate touches from being measured
 * against each other.
 */
#include "game/input/HorizontalRotateSwerveInputController.h"

#include "engine/time/Time.h"
#include "game/core/Singleton.h"
#include "game/input/InputManager.h"

namespace Game {

namespace {
// At most maxDegrees of the way from `from` to `to`, along the shorter arc.
Engine::Quat RotateTowards(const Engine::Quat& from, const Engine::Quat& to, float maxDegrees) {
    const float angle = Engine::Angle(from, to);
    // Also guards the division below. With 20 degrees left and a limit of 5 the blend is 0.25; a
    // limit above the remaining angle is capped at 1 and lands on `to`.
    if (angle <= 0.0f) return to;
    return Engine::Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
}  // namespace

void HorizontalRotateSwerveInputController::Start() {
    Subscribe();
}

void HorizontalRotateSwerveInputController::OnEnable() {
    // The first enable comes before Start, which subscribes itself; this serves later enables.
    if (HasStarted()) Subscribe();
}

void HorizontalRotateSwerveInputController::Subscribe() {
    // Dropping old connections first keeps a second call from handling each touch twice.
    subscriptions.Clear();
    if (InputManager* manager = VantorCore::Singleton::Get<InputManager>()) {
        subscriptions += manager->OnStartTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { StartTouch(sender, args); });
        subscriptions += manager->OnPerformingTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { PerformingTouch(sender, args); });
        subscriptions += manager->OnEndTouch.Connect(
            [this](Engine::Object* sender, const TouchEventArgs& args) { EndTouch(sender, args); });
    }
}

void HorizontalRotateSwerveInputController::StartTouch(Engine::Object*, const TouchEventArgs&) {}

void HorizontalRotateSwerveInputController::PerformingTouch(Engine::Object*, const TouchEventArgs& args) {
    if (lastArgs) {
        const float distance = glm::distance(args.Position(), lastArgs->Position());
        // Returning without storing the sample lets small moves add up until they reach the
        // threshold.
        if (distance < minSwerveDistance || disableInput || !canRotate) return;
        // The first sample past the threshold only opens the touch. It becomes its own reference,
        // so both direction tests below are false and turning starts with a later sample.
        if (!touchStarted) {
            touchStarted = true;
            lastArgs = args;
        }
        if (Engine::Transform* target = targetTransform.Get()) {
            const Engine::Vec3 e = Engine::EulerAngles(target->Rotation());
            // The turn grows with the drag: a distance of 40, a fixed step of 0.02 and a speed of
            // 10 allow 8 degrees.
            const float maxDegrees = distance * Engine::Time::FixedDeltaTime() * swerveSpeed;
            if (e.y <= rightYAngle && args.Position().x > lastArgs->Position().x) {
                const Engine::Quat goal = Engine::QuatFromEuler(Engine::Vec3(e.x, rightYAngle, e.z));
                target->SetRotation(RotateTowards(target->Rotation(), goal, maxDegrees));
                const Engine::Vec3 now = Engine::EulerAngles(target->Rotation());
                if (now.y > rightYAngle) target->SetEulerAngles(Engine::Vec3(now.x, rightYAngle, now.z));
            }
            if (e.y >= leftYAngle && args.Position().x < lastArgs->Position().x) {
                const Engine::Quat goal = Engine::QuatFromEuler(Engine::Vec3(e.x, leftYAngle, e.z));
                target->SetRotation(RotateTowards(target->Rotation(), goal, maxDegrees));
                const Engine::Vec3 now = Engine::EulerAngles(target->Rotation());
                if (now.y < leftYAngle) target->SetEulerAngles(Engine::Vec3(now.x, leftYAngle, now.z));
            }
        }
    }
    lastArgs = args;
}

void HorizontalRotateSwerveInputController::EndTouch(Engine::Object*, const TouchEventArgs&) {
    touchStarted = false;
    // The next touch then starts from its own first sample instead of this one's last.
    lastArgs.reset();
}

}  // namespace Game
