/*
 * Drives the ball as a free body along the road while physics mode is on, and returns it to the
 * spline follower when the mode ends. Init comes first: it connects the swerve events and creates
 * a sample positioner that marks the road beside the ball. Swerves store a sideways push; each
 * Update combines it with the sample's forward and the ball's speed into one velocity, then aligns
 * the ball. ChangePhysicModeStatus hands control between follower and body.
 */
#include "game/player/PlayerPhysicHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/player/BallLocomotion.h"

namespace Game {

namespace {

// Drops the height and rescales to length 1: (3, 5, 4) gives (0.6, 0, 0.8). A vertical or zero
// vector has no heading left, so +Z stands in and nothing is divided by zero.
Engine::Vec3 Flat(const Engine::Vec3& v) {
    const Engine::Vec3 f(v.x, 0.0f, v.z);
    const float length = glm::length(f);
    return length > 1e-6f ? f / length : Engine::Vec3(0.0f, 0.0f, 1.0f);
}

Engine::Vec3 Normalised(const Engine::Vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : Engine::Vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace

Engine::Ref<PlayerPhysicHandler>& PlayerPhysicHandler::InstanceRef() {
    static Engine::Ref<PlayerPhysicHandler> instance;
    return instance;
}

PlayerPhysicHandler* PlayerPhysicHandler::Instance() {
    Engine::Ref<PlayerPhysicHandler>& ref = InstanceRef();
    if (PlayerPhysicHandler* current = ref.Get(); current && !current->IsDestroying()) return current;
    Engine::World* world = Engine::World::TryCurrent();
    PlayerPhysicHandler* found = world ? world->Find<PlayerPhysicHandler>() : nullptr;
    ref = found;
    return found;
}

void PlayerPhysicHandler::Init(Engine::Transform* followerParentTransform,
                               Engine::SplineFollower* parentFollower) {
    // A second call would connect the swerves twice and create another sample object.
    if (initialized) return;
    initialized = true;
    InstanceRef() = this;
    ownTransform = &GetTransform();
    followerParent = followerParentTransform;
    follower = parentFollower;

    // The controller must be assigned before Init, since the swerves are connected only here.
    if (HorizontalSwerveInputController* c = playerController.Get()) {
        // Dropped when this handler is disabled.
        subscriptions += c->OnSwerveLeft.Connect([this](float d) { LeftApplyForce(d); });
        subscriptions += c->OnSwerveRight.Connect([this](float d) { RightApplyForce(d); });
        subscriptions += c->OnEndedTouch.Connect([this] { StopLeftRightMovement(); });
        subscriptions += c->OnHoldingAndNotSwerving.Connect([this] { StopLeftRightMovement(); });
    }

    // The follower stands still in physics mode, so this separate positioner tracks the ball's
    // progress along the same spline.
    Engine::GameObject* sampleObject = Engine::World::Current().CreateObject("SampleFollower");
    auto* sample = sampleObject->AddComponent<Engine::SplinePositioner>();
    sample->motion.applyRotation = true;
    if (Engine::SplineFollower* f = follower.Get()) sample->SetSpline(f->GetSpline());
    sample->Rebuild();
    sampleFollower = sample;
    firstCreated = true;
}

float PlayerPhysicHandler::MinDistanceToMove() const {
    if (horizontalSwerveSettings) return horizontalSwerveSettings->MinDistanceToMove();
    const HorizontalSwerveInputController* c = playerController.Get();
    return c ? c->MinDistanceToMove() : 0.0f;
}

Engine::Vec3 PlayerPhysicHandler::SwerveRight() const {
    const Engine::Transform* parent = followerParent.Get();
    const Engine::Vec3 forward = parent ? Normalised(parent->Forward()) : Engine::Vec3(0.0f, 0.0f, 1.0f);
    return Engine::Right(Engine::LookRotation(forward));
}

// Each push replaces the previous one and lasts until another swerve, a stop or the road's edge.
// With a minimum distance of 0.1, a delta of 0.5 and the multiplier at 20, it is a speed of 1 to
// the right; LeftApplyForce gives -1 for the same input.
void PlayerPhysicHandler::RightApplyForce(float touchDelta) {
    if (movingLeft) {
        leftRightDir = Engine::Vec3(0.0f);
        movingLeft = false;
    }
    movingRight = true;
    leftRightDir = SwerveRight() * (MinDistanceToMove() * touchDelta * leftRightSpeedMult);
}

void PlayerPhysicHandler::LeftApplyForce(float touchDelta) {
    if (movingRight) {
        leftRightDir = Engine::Vec3(0.0f);
        movingRight = false;
    }
    movingLeft = true;
    leftRightDir = SwerveRight() * -(MinDistanceToMove() * touchDelta * leftRightSpeedMult);
}

void PlayerPhysicHandler::StopLeftRightMovement() {
    movingLeft = false;
    movingRight = false;
    leftRightDir = Engine::Vec3(0.0f);
}

void PlayerPhysicHandler::ChangePhysicModeStatus(bool physicEnabled) {
    inPhysicMode = physicEnabled;
    Engine::Rigidbody* body = mRigidbody.Get();
    Engine::SplineFollower* f = follower.Get();
    if (physicEnabled) {
        enteredRails = true;
        if (f) f->follow = false;
        if (auto* c = collisionSphere.Get()) c->SetEnabled(true);
        // One collider may fill both roles; the check keeps it from being switched off right after
        // being switched on.
        if (auto* c = triggerSphere.Get(); c && c != collisionSphere.Get()) c->SetEnabled(false);
        if (body) {
            body->SetIsKinematic(false);
            body->SetUseGravity(false);
            // The ball's pose is set along the road each frame; contacts must not spin the hierarchy.
            body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
        }
        ApplyResultForce();
    } else {
        HorizontalSwerveInputController* ballController = playerController.Get();
        HorizontalSwerveInputController* cameraController = cameraTargetController.Get();
        if (ballController)
            ballController->RotateToZeroByYAxis(HorizontalSwerveInputController::TiltResetDuration);
        StopLeftRightMovement();
        if (body) {
            // Stops the body while it is still dynamic, so physics mode's speed is not carried
            // onto the spline.
            body->SetVelocity(Engine::Vec3(0.0f));
            body->SetAngularVelocity(Engine::Vec3(0.0f));
        }
        if (auto* c = collisionSphere.Get(); c && c != triggerSphere.Get()) c->SetEnabled(false);
        if (auto* c = triggerSphere.Get()) c->SetEnabled(true);
        if (body) {
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            body->SetConstraints(Engine::RigidbodyConstraints::None);
        }
        Engine::Transform& ball = GetTransform();
        Engine::Transform* target = CameraTargetRidesOnBall() ? nullptr : cameraTarget.Get();
        // World positions are read before the follower jumps to the nearest percent and written
        // back afterwards, so a parent moving with the follower does not drag the ball or camera
        // target away. The local x read next is then the offset from the new place.
        const Engine::Vec3 ballWorld = ball.Position();
        const Engine::Vec3 cameraWorld = target ? target->Position() : Engine::Vec3(0.0f);
        if (f) {
            if (Engine::SplineComputer* spline = f->GetSpline())
                f->SetPercent(spline->Project(ballWorld).percent);
        }
        ball.SetPosition(ballWorld);
        if (target) target->SetPosition(cameraWorld);
        float a = ball.LocalPosition().x;
        if (ballController) a = std::clamp(a, -ballController->XBound(), ballController->XBound());
        // Only the sideways offset survives: with a bound of 2, a local (2.6, 0.4, -0.1) becomes
        // (2, 0, 0).
        ball.SetLocalPosition(Engine::Vec3(a, 0.0f, 0.0f));
        ball.SetLocalRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (target) {
            float b = target->LocalPosition().x;
            if (cameraController) b = std::clamp(b, -cameraController->XBound(), cameraController->XBound());
            target->SetLocalPosition(Engine::Vec3(b, 0.0f, 0.0f));
        }
        if (ballController) ballController->SetCurrentPos(Engine::Vec3(a, 0.0f, 0.0f));
        if (cameraController) cameraController->SetCurrentPos(Engine::Vec3(a, 0.0f, 0.0f));
        if (f) f->follow = true;
    }
    // Fired last so listeners find the switch complete, and fired even when the mode was already
    // the requested one.
    onPhysicModeChanged.Invoke(inPhysicMode);
}

void PlayerPhysicHandler::ApplyResultForce() {
    Engine::SplinePositioner* sample = sampleFollower.Get();
    Engine::SplineFollower* f = follower.Get();
    const Engine::Vec3 ballWorld = GetTransform().Position();
    // The first pass after entering copies the follower's percent and pose; later passes project
    // the ball's position onto the spline instead.
    if (enteredRails) {
        enteredRails = false;
        firstCreated = false;
        if (sample && f) {
            sample->motion.applyRotation = true;
            sample->SetSpline(f->GetSpline());
            sample->SetPercent(f->GetPercent());
            sample->GetTransform().SetPositionAndRotation(f->GetTransform().Position(),
                                                          f->GetTransform().Rotation());
        }
    } else if (sample) {
        if (Engine::SplineComputer* spline = sample->GetSpline())
            sample->SetPercent(spline->Project(ballWorld).percent);
    }

    const Engine::Vec3 forward = sample ? Normalised(sample->GetTransform().Forward()) : SwerveRight();
    const float speed = ballLocomotion ? ballLocomotion->MoveSpeed() : 0.0f;
    Engine::Rigidbody* body = mRigidbody.Get();
    // Read back from the body so that falling builds up from frame to frame.
    const float vy = body ? body->Velocity().y : 0.0f;

    // The road's edge holds the ball as it does on the spline: a push further out is dropped.
    if (sample) {
        const Engine::SplineSample& at = sample->Result();
        // Signed distance from the spline, positive to the right. At offset 2.1 with bound 2, a
        // right push gives a positive product and is dropped, while a left push gives a negative
        // one and can bring the ball back. A bound of 0, as without a controller, sets no edge.
        const float offset = glm::dot(ballWorld - at.position, at.right);
        const float bound = playerController ? playerController->XBound() : 0.0f;
        const float outward = glm::dot(leftRightDir, at.right) * offset;
        if (bound > 0.0f && std::abs(offset) >= bound && outward > 0.0f) StopLeftRightMovement();
    }

    // Forward's height is left out, so slopes slow the ball over the ground: at speed 10, a
    // forward of (0, -0.6, 0.8) gives 8 along z.
    velocityDir = Engine::Vec3(forward.x * speed, vy, forward.z * speed);
    leftRightDir.y = 0.0f;
    const float dt = Engine::Time::DeltaTime();
    // The body's own gravity is off, so it is applied by hand: a 0.02 s frame takes 0.6 from the
    // vertical speed.
    if (body)
        body->SetVelocity(Engine::Vec3(forward.x * speed + leftRightDir.x, vy - Gravity * dt,
                                       forward.z * speed + leftRightDir.z));
}

// Walks up the target's parents looking for the ball. A target below the ball already moves with
// it, and placing it by hand would wipe out its offset. A missing target counts as not riding.
bool PlayerPhysicHandler::CameraTargetRidesOnBall() const {
    const Engine::Transform* t = cameraTarget.Get();
    for (const Engine::Transform* p = t ? t->Parent() : nullptr; p; p = p->Parent())
        if (p == &GetTransform()) return true;
    return false;
}

void PlayerPhysicHandler::SetFollowerAndLocalPoses() {
    Engine::Transform& ball = GetTransform();
    if (Engine::Transform* target = cameraTarget.Get(); target && !CameraTargetRidesOnBall())
        target->SetPosition(ball.Position());
    // The flattened forward turns the ball with the road's bends without tilting it on slopes.
    if (Engine::SplinePositioner* sample = sampleFollower.Get())
        ball.SetRotation(Engine::LookRotation(Flat(sample->GetTransform().Forward())));
}

void PlayerPhysicHandler::Update() {
    if (!initialized || !inPhysicMode) return;
    // Must run first: the alignment and the height check below both read the sample it has just
    // moved. With the road at height 5, the ball counts as lost below 2.
    ApplyResultForce();
    SetFollowerAndLocalPoses();
    // A ball that has fallen off the road altogether goes back onto it.
    if (Engine::SplinePositioner* sample = sampleFollower.Get();
        sample && GetTransform().Position().y < sample->Result().position.y - LostBelowRoad)
        ChangePhysicModeStatus(false);
}

void PlayerPhysicHandler::LateUpdate() {
    if (inPhysicMode) SetFollowerAndLocalPoses();
}

// Removes the whole sample object; resetting the reference lets OnDisable and OnDestroy both call
// this without destroying it twice.
void PlayerPhysicHandler::DestroySampleFollower() {
    if (Engine::SplinePositioner* sample = sampleFollower.Get()) Engine::Destroy(&sample->GetGameObject());
    sampleFollower.Reset();
}

void PlayerPhysicHandler::OnDisable() {
    DestroySampleFollower();
    // The swerve subscriptions are dropped by the engine right after this.
}

void PlayerPhysicHandler::OnDestroy() {
    DestroySampleFollower();
    // Another handler may have registered itself since, and its entry must stay.
    if (InstanceRef().Get() == this) InstanceRef().Reset();
}

}  // namespace Game
