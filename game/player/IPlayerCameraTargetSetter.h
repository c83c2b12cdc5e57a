#pragma once

namespace Engine {
class Transform;
}

namespace Game {

class PlayerManager;

// Keeps the cameras' target placed and turned with the ball; it belongs to the camera feature.
class IPlayerCameraTargetSetter {
public:
    virtual ~IPlayerCameraTargetSetter() = default;
    virtual void SetCopyTransformRotation(Engine::Transform* copyTransform) = 0;
    virtual void SetPlayerManager(PlayerManager* playerManager) = 0;
    virtual void Init() = 0;
};

}  // namespace Game
