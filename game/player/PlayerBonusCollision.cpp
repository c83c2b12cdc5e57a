/*
 * Sizes the ball's bonus collider from the number level and keeps the component registered while
 * it is enabled. Start finds a manager if none was set and then listens to its level changes; each
 * new level is mapped to a scale amount, clamped and applied to the sphere.
 */
#include "game/player/PlayerBonusCollision.h"

#include "game/core/VantorObjectHelper.h"
#include "game/player/BallScaleMapping.h"
#include "game/player/PlayerManager.h"

namespace Game {

void PlayerBonusCollision::OnEnable() {
    // Stored before AddObj, so InstanceID() already answers correctly during registration.
    instanceId = GetGameObject().GetInstanceID();
    VantorCore::VantorObjectHelper::AddObj(*this);
    if (HasStarted()) Subscribe();  // back on after a switch-off; the first time, Start does it
}

void PlayerBonusCollision::Start() {
    if (!playerManager) playerManager = GetComponentInParent<PlayerManager>(true);
    // No scale until the first change after this: the collider keeps its authored size meanwhile.
    Subscribe();
}

void PlayerBonusCollision::OnDisable() { VantorCore::VantorObjectHelper::RemoveObj(*this); }

void PlayerBonusCollision::Subscribe() {
    if (PlayerManager* player = playerManager.Get())
        subscriptions += player->OnNumberLevelChanged.Connect([this](int level) { FireOnPlayerNumberChange(level); });
}

float PlayerBonusCollision::MinLevel() const { return BallScaleMapping::LevelMinPlayerLevel(); }
float PlayerBonusCollision::MaxLevel() const { return BallScaleMapping::LevelMaxPlayerLevel(); }

void PlayerBonusCollision::UseMappedValue(int level) {
    // A level bound of 0 is replaced by the fall-back, 10 and 100 unless changed.
    const float lo = BallScaleMapping::BoundOr(MinLevel(), minLevel);
    const float hi = BallScaleMapping::BoundOr(MaxLevel(), maxLevel);
    SetScale(BallScaleMapping::MapToScaleAmount(level, lo, hi));
}

void PlayerBonusCollision::SetScale(float amount) {
    const float a = BallScaleMapping::ClampScaleAmount(amount);
    currentScaleAmount = a;
    if (Engine::SphereCollider* c = bonusCollisionCollider.Get()) {
        c->SetRadius(a);
        // Lifting the centre by the radius keeps the sphere's lowest point at the local origin:
        // radius 0.8 puts the centre at y 0.8.
        c->SetCenter(Engine::Vec3(0.0f, a, 0.0f));
    }
}

}  // namespace Game
