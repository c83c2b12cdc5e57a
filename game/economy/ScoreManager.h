#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/IInitializable.h"

namespace Game {

// The player's money (the code says "score"): the balance, carried in the save, and the money
// earned since the current level was loaded. Both saturate at the int32 limits instead of wrapping,
// so a runaway multiplier cannot turn a fortune into a debt.
class ScoreManager : public Engine::Component, public VantorCore::IInitializable {
public:
    void Initialize() override { isInitialized = true; }
    bool IsInitialized() const { return isInitialized; }

    int32_t GameScore() const { return gameScore; }
    int32_t LevelScore() const { return levelScore; }

    // Adds to the balance and the level money, then raises OnScoreIncreased and OnScoreIncreasedAction.
    void IncreaseScore(int32_t valueToIncrease);
    // Takes from both; the level money never drops below 0 (the balance may: callers check first).
    void DecreaseScore(int32_t valueToDecrease);
    // Sets the balance alone and raises nothing; the caller refreshes the money label.
    void SetScore(int32_t valueToSet) { gameScore = valueToSet; }
    void ResetLevelScore() { levelScore = 0; }
    // Every money purchase is allowed when the balance reaches the price; an equal balance suffices.
    bool CanAfford(int32_t price) const { return gameScore >= price; }

    Engine::Event<ScoreManager&> OnScoreIncreased;
    Engine::Event<ScoreManager&> OnScoreDecreased;
    Engine::Event<> OnScoreIncreasedAction;
    Engine::Event<> OnScoreDecreasedAction;

private:
    int32_t gameScore = 0;
    int32_t levelScore = 0;
    bool isInitialized = false;
};

}  // namespace Game
