#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "game/level/PlayerDetector.h"
#include "game/player/IBallScaleHandler.h"
#include "game/player/InterfaceRef.h"
#include "game/player/NumberLevelText.h"

namespace Game {

class BallLocomotion;
class BallManager;
class PlayerManager;

// An enemy ball with its own number level: the player eats it when at least as strong, and is hurt
// by it otherwise. It rolls towards the player once the player comes near, shows green when it can
// be eaten and red when it is stronger, and shrinks away at the end of its path.
class EnemyBase : public Engine::Component {
public:
    static constexpr const char* LEVEL_TEXT_Prefix = "L.";

    int32_t NumberLevel() const { return numberLevel; }
    int32_t DamageAmount() const { return damageAmount; }
    int32_t ValidateNumberLevel() const { return validateNumberLevel; }
    // Its follower's position in [0, 1]; 0 without one.
    double Percent() const;

    void SetLevelNumberText(int32_t n);
    void ChangeSphereColor(int32_t playerLevel);
    void OnInteractedWithPlayer(PlayerManager& playerManager, bool atPlayerFront);
    void Die();
    // Applies the random-phase scaling to the authored numbers, once (its first frame does it too).
    void EnsureScaled();
    // The level's raise; shown at once when the enemy already shows its number.
    void IncreaseNumberLevel(int32_t amount);

    Engine::Event<int32_t> OnNumberLevelChanged;

    // Authored values.
    int32_t numberLevel = 1;
    int32_t damageAmount = 3;
    Engine::Ref<NumberLevelText> numberLevelTextHolder;
    Engine::Ref<Engine::GameObject> greenTextBg, redTextBg, greenSphere, redSphere;
    Engine::Ref<Engine::Transform> textPositionSetter;
    Engine::Ref<Engine::SplineFollower> follower;
    Engine::Ref<PlayerDetector> playerDetector;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void SetUp();
    void ApplyScaleValues();
    void WatchPlayer();

    bool scaled = false;
    bool startedByRun = false;
    Engine::Ref<BallManager> ballManager;
    Engine::Ref<BallLocomotion> ballLocomotion;
    InterfaceRef<IBallScaleHandler> ballScaleHandler;
    int32_t validateNumberLevel = 0;
    Engine::ScopedConnection playerLevelLink;
};

}  // namespace Game
