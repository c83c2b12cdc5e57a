/*
 * Both totals change before an event goes out, so listeners read the new balance and level money.
 */
#include "game/economy/ScoreManager.h"

#include <algorithm>

#include "engine/math/Saturating.h"

namespace Game {

void ScoreManager::IncreaseScore(int32_t valueToIncrease) {
    gameScore = Engine::SatAdd(gameScore, valueToIncrease);
    levelScore = Engine::SatAdd(levelScore, valueToIncrease);
    OnScoreIncreased.Invoke(*this);
    OnScoreIncreasedAction.Invoke();
}

void ScoreManager::DecreaseScore(int32_t valueToDecrease) {
    gameScore = Engine::SatSub(gameScore, valueToDecrease);
    // With 30 earned this level, spending 50 gives -20, which is stored as 0.
    levelScore = std::max(0, Engine::SatSub(levelScore, valueToDecrease));
    OnScoreDecreased.Invoke(*this);
    OnScoreDecreasedAction.Invoke();
}

}  // namespace Game
