#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/bonus/BonusCubeBase.h"

namespace Game {

class BonusWallBase;

// A block of a default wall: hidden and frozen until the ball is about to break the wall, then a
// loose physics body that the ball's hit blows away.
class BonusCube : public BonusCubeBase {
public:
    Engine::Ref<Engine::MeshRenderer> myRenderer;

    void Initialize(Engine::Transform& parent, BonusWallBase& wall, const Engine::Vec3& localPosition);
    void SetColor(const Engine::Color& color);

    void AdditionalGravity(float additionalGravity) override;
    void ReturnToThePool() override;
    void OpenCubeCollision() override;
    void PlayerBallHit(const Engine::Vec3& worldPoint, float explosionForce, float explosionRadius) override;
    void SetDistance(const Engine::Vec3& pos) override;

    Engine::Rigidbody* Body() const { return body.Get(); }

private:
    Engine::Ref<Engine::Rigidbody> body;
    Engine::Ref<BonusWallBase> wall;
};

}  // namespace Game
