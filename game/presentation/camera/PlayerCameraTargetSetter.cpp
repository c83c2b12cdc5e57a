#include "game/presentation/camera/PlayerCameraTargetSetter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/storage/Log.h"
#include "game/core/Singleton.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/camera/CameraManager.h"

namespace Game {

void PlayerCameraTargetSetter::SetPlayerManager(PlayerManager* manager) {
    playerManager = manager;
}

void PlayerCameraTargetSetter::Init() {
    Engine::Transform& self = GetTransform();
    ownTransform = &self;
    CameraManager* cameras = VantorCore::Singleton::Get<CameraManager>();
    if (cameras) {
        cameras->SetAllFollowTarget(&self);
        cameras->SetAllLookAtTarget(&self);
    } else {
        Engine::Log::Warning("no camera manager in the scene: the camera target has nothing to lead");
    }

    if (Engine::Transform* copy = copyTransformRotation.Get()) {
        const Engine::Vec3 own = Engine::EulerAngles(self.Rotation());
        const Engine::Vec3 copied = Engine::EulerAngles(copy->Rotation());
        self.SetRotation(Engine::QuatFromEuler(Engine::Vec3(own.x, copied.y, copied.z)));
        // The first frame's pitch change is measured from here, not from a level road.
        previousAngle = copied.x;
    }

    if (cameras) {
        cameras->ChangeCameraState(CameraStateHelper::Preparing);
        cameras->ChangeEaseInOutTime(0.0f);
        if (Engine::VirtualCamera* preparing = cameras->GetCameraByState(CameraStateHelper::Preparing))
            preparing->ForceCameraPosition(preparing->DesiredPosition(),
                                           Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    initialized = true;
}

bool PlayerCameraTargetSetter::InPhysicMode() const {
    const PlayerManager* pm = playerManager.Get();
    return pm && pm->InPhysicMode();
}

void PlayerCameraTargetSetter::Update() {
    frameCount = InPhysicMode() ? std::min(frameCount + 1, 2) : 0;
    SetAngle(false);
}

void PlayerCameraTargetSetter::LateUpdate() {
    // The first frame in physics mode skips the late pass: the ball was just let go and its
    // follower has not moved for this frame.
    if (frameCount == 0 || frameCount > 1) SetAngle(false);
}

void PlayerCameraTargetSetter::SetAngleForPLayerValues() {
    SetAngle(true);
}

void PlayerCameraTargetSetter::SetAngle(bool useBallPitchInPhysicMode) {
    if (!initialized) return;
    Engine::Transform* copy = copyTransformRotation.Get();
    if (!copy) return;
    // Each source's angles are read once; pitch, yaw and roll then pick from them.
    const Engine::Vec3* pitchFrom = nullptr;
    const Engine::Vec3* yawFrom = nullptr;
    const Engine::Vec3* rollFrom = nullptr;
    Engine::Transform* sample = sampleFollower.Get();
    PlayerManager* pm = playerManager.Get();
    if (InPhysicMode() && sample && pm) {
        const Engine::Vec3& ball = ballAngles.Of(pm->GetTransform().Rotation());
        const Engine::Vec3& follower = sampleAngles.Of(sample->Rotation());
        pitchFrom = useBallPitchInPhysicMode ? &ball : &follower;
        yawFrom = &ball;
        rollFrom = &follower;
    } else {
        pitchFrom = yawFrom = rollFrom = &copyAngles.Of(copy->Rotation());
    }
    const float pitch = pitchFrom->x;
    currentAngle = pitch;
    // Angles come in [0, 360): a road tipping through level must read as a small change, not a turn.
    angleDifference = Engine::DeltaAngle(previousAngle, currentAngle);
    GetTransform().SetRotation(
        ownRotation.Of(Engine::Vec3(DownwardPitch - angleDifference, yawFrom->y, rollFrom->z)));
    previousAngle = currentAngle;
}

}  // namespace Game
