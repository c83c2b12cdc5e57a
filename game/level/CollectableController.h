#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplinePositioner.h"
#include "game/level/PlayerDetector.h"
#include "game/player/NumberLevelText.h"

namespace Game {

class PlayerManager;

// A pickup on the road that raises the ball's number level by its amount (1 to 10 as authored,
// then scaled in the random phase).
class CollectableController : public Engine::Component {
public:
    static constexpr int32_t MinAmount = 1;
    static constexpr int32_t MaxAmount = 10;

    bool ForSideRoad() const { return forSideRoad; }
    int32_t Amount() const { return amount; }
    // Position along its spline in [0, 1]; 0 without a positioner.
    double Percent() const;

    void IncreaseAmount(int32_t count);
    void Construct(int32_t collectableAmount) {
        amount = collectableAmount;
        ShowAmount();
    }
    void Collect(PlayerManager& playerManager, bool atPlayerFront);
    // Applies the random-phase scaling to the authored amount, once (its first frame does it too).
    void EnsureScaled();

    // Authored values.
    bool forSideRoad = false;
    int32_t amount = 1;
    Engine::Ref<PlayerDetector> playerDetector;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleList;
    // The "+N" above the pickup; it always shows what the ball would get now.
    Engine::Ref<NumberLevelText> amountText;

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowAmount();

    bool scaled = false;
    bool collected = false;
    mutable Engine::Ref<Engine::SplinePositioner> localPositioner;
    mutable bool positionerSearched = false;
    // For the collectable's lifetime: the detector lives on the same object or below it.
    Engine::Subscriptions detectorLinks;
};

}  // namespace Game
