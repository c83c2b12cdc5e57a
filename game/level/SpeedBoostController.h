#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/level/PlayerDetector.h"

namespace Game {

class PlayerManager;

// A pad that speeds the ball up for a while. Boosts overlap: the first multiplies the speed by 1.5,
// each further one while another runs by 1.05, and the cruising speed comes back only when the
// last running boost has expired. Each pad works once.
class SpeedBoostController : public Engine::Component {
public:
    static constexpr float FirstBoostFactor = 1.5f;
    static constexpr float StackedBoostFactor = 1.05f;

    // Boosts running now, across every pad and level.
    static int32_t BoosterCount() { return boosterCount; }
    // Forgets running boosts; for a fresh start (tests, a new world).
    static void ResetBoosterCount() { boosterCount = 0; }

    void OnPlayerContact(PlayerManager& playerManager);
    bool IsUsed() const { return used; }

    // Authored values.
    float duration = 2.0f;
    Engine::Ref<PlayerDetector> playerDetector;

protected:
    void Awake() override;

private:
    static Engine::Routine ExpireBoost(float seconds, Engine::Ref<PlayerManager> player,
                                       std::vector<Engine::Ref<Engine::ParticleSystem>> particles);

    static inline int32_t boosterCount = 0;
    bool used = false;
    Engine::ScopedConnection detectorLink;
};

}  // namespace Game
