/*
 * Takes one physics block of a default wall through its stages: parked frozen and inactive,
 * released by OpenCubeCollision, pushed by the ball's hit and the additional gravity, and finally
 * destroyed. Initialize has to come first, because it finds the body and wall that the other
 * methods use; without a body the physics steps are skipped.
 */
#include "game/bonus/BonusCube.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/bonus/BonusPaint.h"
#include "game/bonus/BonusWallBase.h"

namespace Game {

void BonusCube::Initialize(Engine::Transform& parent, BonusWallBase& owner, const Engine::Vec3& localPosition) {
    wall = &owner;
    body = GetComponent<Engine::Rigidbody>();
    if (Engine::Rigidbody* b = body.Get()) {
        b->SetUseGravity(false);
        b->SetVelocity(Engine::Vec3(0));
        b->SetAngularVelocity(Engine::Vec3(0));
        b->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
    }
    GetTransform().SetParent(&parent, false);
    GetTransform().SetLocalPosition(localPosition);
    GetTransform().SetLocalRotation(Engine::Quat(1, 0, 0, 0));
    GetGameObject().SetActive(false);
}

void BonusCube::SetColor(const Engine::Color& color) {
    PaintPiece(myRenderer.Get(), color);
}

void BonusCube::AdditionalGravity(float additionalGravity) {
    Engine::Rigidbody* b = body.Get();
    if (!b || b->IsKinematic() || !GetGameObject().ActiveInHierarchy()) return;
    // VelocityChange ignores mass and step time, so an amount of 0.5 adds 0.5 to the speed
    // downwards and 0.5 along the block's own forward axis on every call. That axis turns with a
    // tumbling block.
    b->AddForce(Engine::Vec3(0, -additionalGravity, 0), Engine::ForceMode::VelocityChange);
    b->AddForce(GetTransform().Forward() * additionalGravity, Engine::ForceMode::VelocityChange);
}

void BonusCube::ReturnToThePool() {
    // The block leaves the wall's list before its object is destroyed.
    if (BonusWallBase* w = wall.Get()) w->RemoveCubeOnList(this);
    Engine::Destroy(&GetGameObject());
}

void BonusCube::OpenCubeCollision() {
    GetGameObject().SetActive(true);
    if (Engine::Rigidbody* b = body.Get()) {
        b->SetConstraints(Engine::RigidbodyConstraints::None);
        b->SetUseGravity(true);
    }
}

void BonusCube::PlayerBallHit(const Engine::Vec3& worldPoint, float explosionForce, float explosionRadius) {
    Engine::Rigidbody* b = body.Get();
    if (!b) return;
    // The blast centre lies one unit behind the contact point on world z, so the push away from it
    // leans towards positive z.
    b->AddExplosionForce(explosionForce, worldPoint - Engine::Vec3(0, 0, 1), explosionRadius, 1.0f,
                         Engine::ForceMode::VelocityChange);
}

void BonusCube::SetDistance(const Engine::Vec3& pos) { GetTransform().SetLocalPosition(pos); }

}  // namespace Game
