#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/level/PlayerDetector.h"
#include "game/player/ObstacleType.h"

namespace Game {

class PlayerManager;

// Something on the road that costs the ball levels. Each kind says what it is; the player manager
// decides what the ball does about it.
class ObstacleBase : public Engine::Component {
public:
    virtual ObstacleType MyType() const = 0;
    virtual void PlayerDetectorOnTriggerEnter(PlayerManager& /*playerManager*/, bool /*atPlayerFront*/) {}
    virtual void PlayerDetectorOnTriggerExit(PlayerManager& /*playerManager*/, bool /*atPlayerFront*/) {}

    int32_t DamageAmount() const { return damageAmount; }

    // Authored values.
    Engine::Ref<PlayerDetector> playerDetector;
    int32_t damageAmount = 1;

protected:
    void Awake() override;
    void Start() override;

private:
    // For the obstacle's lifetime, as the detector's contacts may come while it is disabled.
    Engine::Subscriptions detectorLinks;
};

}  // namespace Game
