#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/IVantorObject.h"

namespace Game {

class PlayerManager;

// The ball's collider that the bonus pieces recognise as "the player": registered by instance id,
// and sized with the same mapping as the visible ball once the number level first changes.
class PlayerBonusCollision : public Engine::Component, public VantorCore::IVantorObject {
public:
    // Set by the ball's template; without a manager the one in the ball's parents is used.
    Engine::Ref<Engine::SphereCollider> bonusCollisionCollider;
    Engine::Ref<PlayerManager> playerManager;

    void FireOnPlayerNumberChange(int level) { UseMappedValue(level); }
    void UseMappedValue(int level);
    void SetScale(float amount);

    float CurrentScaleAmount() const { return currentScaleAmount; }
    // The current level's bounds (0 when no level is loaded); setting them changes the fall-back
    // range used for a bound of 0.
    float MinLevel() const;
    float MaxLevel() const;
    void SetMinLevel(float value) { minLevel = value; }
    void SetMaxLevel(float value) { maxLevel = value; }

    int32_t InstanceID() const override { return instanceId; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Subscribe();

    float currentScaleAmount = 0.0f;
    float minLevel = 10.0f;
    float maxLevel = 100.0f;
    int32_t instanceId = 0;
};

}  // namespace Game
