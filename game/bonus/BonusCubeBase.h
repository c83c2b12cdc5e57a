#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Game {

// A block of a bonus wall. Every operation does nothing here; the two kinds of block fill in theirs.
class BonusCubeBase : public Engine::Component {
public:
    virtual void AdditionalGravity(float /*additionalGravity*/) {}
    virtual void ReturnToThePool() {}
    virtual void OpenCubeCollision() {}
    virtual void PlayerBallHit(const Engine::Vec3& /*worldPoint*/, float /*explosionForce*/, float /*explosionRadius*/) {}
    virtual void PlayerBallHit(bool /*success*/) {}
    virtual void BonusWallHit() {}
    virtual void SetDistance(const Engine::Vec3& /*pos*/) {}
};

}  // namespace Game
