#pragma once

#include "engine/core/Event.h"
#include "game/input/IPlayerPhysicHandler.h"

namespace Engine {
class Transform;
class SplineFollower;
}  // namespace Engine

namespace Game {

// The ball's physics mode (rolling freely on rails instead of following the road) as the player
// manager drives it; the steering reads the mode through the base. The handler comes with its own
// feature; the player manager uses it when it is on the ball and skips it otherwise.
class IPlayerPhysicHandlerControl : public IPlayerPhysicHandler {
public:
    virtual void Init(Engine::Transform* followerParent, Engine::SplineFollower* follower) = 0;
    virtual void ChangePhysicModeStatus(bool physicEnabled) = 0;
    virtual Engine::Event<bool>& OnPhysicModeChanged() = 0;
};

}  // namespace Game
