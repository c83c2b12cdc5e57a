#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/player/IPlayerCameraTargetSetter.h"
#include "game/presentation/camera/RotationAngles.h"

namespace Game {

class PlayerManager;

// Sits on the ball's camera target, the transform every camera of the rig follows and looks at.
// It rides with the ball and looks down at a fixed 25 degrees, tilting briefly by each frame's
// change of the road's pitch so a slope does not jerk the view; yaw and roll come from the
// transform it copies (the player holder, which turns with the road).
class PlayerCameraTargetSetter : public Engine::Component, public IPlayerCameraTargetSetter {
public:
    static constexpr float DownwardPitch = 25.0f;

    void SetCopyTransformRotation(Engine::Transform* copyTransform) override {
        copyTransformRotation = copyTransform;
    }
    void SetPlayerManager(PlayerManager* manager) override;
    void Init() override;

    // In physics mode the road's pitch comes from this follower's transform instead (the physics
    // handler's sample follower rides the spline while the ball is free); unset, the copied
    // transform is used throughout.
    void SetSampleFollower(Engine::Transform* sample) { sampleFollower = sample; }

    // A variant that takes the ball's own pitch in physics mode; nothing in the game calls it.
    void SetAngleForPLayerValues();

    bool IsInitialized() const { return initialized; }
    int FrameCount() const { return frameCount; }
    float AngleDifference() const { return angleDifference; }
    Engine::Transform* CopyTransformRotation() const { return copyTransformRotation.Get(); }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void SetAngle(bool useBallPitchInPhysicMode);
    bool InPhysicMode() const;

    Engine::Ref<Engine::Transform> copyTransformRotation;
    Engine::Ref<PlayerManager> playerManager;
    Engine::Ref<Engine::Transform> sampleFollower;
    Engine::Ref<Engine::Transform> ownTransform;
    float previousAngle = 0.0f;
    float currentAngle = 0.0f;
    float angleDifference = 0.0f;
    int frameCount = 0;
    bool initialized = false;
    // The transforms read each frame mostly hold still between the early and the late pass.
    RotationAngles copyAngles;
    RotationAngles ballAngles;
    RotationAngles sampleAngles;
    EulerRotation ownRotation;
};

}  // namespace Game
