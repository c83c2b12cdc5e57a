#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"
#include "game/input/HorizontalSwerveSettings.h"
#include "game/player/IPlayerCameraTargetSetter.h"
#include "game/player/IPlayerPhysicHandlerControl.h"
#include "game/player/InterfaceRef.h"

namespace Game {

class BallLocomotion;
class HorizontalSwerveInputController;

// The ball's PHYSICS MODE on rails: the road's follower stops, the ball becomes a free body whose
// velocity is set every frame along the road at the ball's forward speed, plus the sideways push
// of the swerves and a gravity of its own. Leaving it puts the ball back on the road's spline
// where it is, within the steering's bound.
class PlayerPhysicHandler : public Engine::Component, public IPlayerPhysicHandlerControl {
public:
    static constexpr float Gravity = 30.0f;  // metres per second squared, the handler's own
    static constexpr float DefaultLeftRightSpeedMult = 20.0f;
    // A ball this far below the road has left it; it is put back on the spline.
    static constexpr float LostBelowRoad = 3.0f;

    // The handler set by Init; if unset or gone, the first one in the scene.
    static PlayerPhysicHandler* Instance();

    // Authored.
    Engine::Ref<Engine::Rigidbody> mRigidbody;
    Engine::Ref<Engine::SphereCollider> collisionSphere;  // solid, in physics mode
    Engine::Ref<Engine::SphereCollider> triggerSphere;    // the ball's collider on the spline
    std::shared_ptr<const HorizontalSwerveSettings> horizontalSwerveSettings;
    Engine::Ref<Engine::Transform> cameraTarget;
    Engine::Ref<BallLocomotion> ballLocomotion;
    Engine::Ref<HorizontalSwerveInputController> playerController;
    Engine::Ref<HorizontalSwerveInputController> cameraTargetController;
    InterfaceRef<IPlayerCameraTargetSetter> cameraTargetSetter;  // carried for the camera; not used here
    float leftRightSpeedMult = DefaultLeftRightSpeedMult;

    void Init(Engine::Transform* followerParentTransform, Engine::SplineFollower* parentFollower) override;
    void ChangePhysicModeStatus(bool physicEnabled) override;
    bool InPhysicMode() const override { return inPhysicMode; }
    Engine::Event<bool>& OnPhysicModeChanged() override { return onPhysicModeChanged; }

    void LeftApplyForce(float touchDelta);
    void RightApplyForce(float touchDelta);
    void StopLeftRightMovement();
    void ApplyResultForce();
    void SetFollowerAndLocalPoses();
    void DestroySampleFollower();

    Engine::Transform* FollowerParent() const { return followerParent.Get(); }
    Engine::SplineFollower* Follower() const { return follower.Get(); }
    Engine::SplinePositioner* SampleFollower() const { return sampleFollower.Get(); }
    const Engine::Vec3& VelocityDir() const { return velocityDir; }
    const Engine::Vec3& LeftRightDir() const { return leftRightDir; }
    bool IsInitialized() const { return initialized; }

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Engine::Ref<PlayerPhysicHandler>& InstanceRef();
    float MinDistanceToMove() const;
    Engine::Vec3 SwerveRight() const;
    bool CameraTargetRidesOnBall() const;

    Engine::Ref<Engine::Transform> ownTransform;
    Engine::Ref<Engine::Transform> followerParent;
    Engine::Ref<Engine::SplineFollower> follower;
    Engine::Ref<Engine::SplinePositioner> sampleFollower;
    Engine::Vec3 velocityDir{0.0f};
    Engine::Vec3 leftRightDir{0.0f};
    bool inPhysicMode = false;
    bool movingLeft = false;
    bool movingRight = false;
    bool enteredRails = false;
    bool firstCreated = false;
    bool initialized = false;
    Engine::Event<bool> onPhysicModeChanged;
};

}  // namespace Game
