/*
 * Scales authored numbers by a curve read at the count of random levels played.
 * ConvertToScaledScore first rules out the cases that keep the value, then prepares the curve if
 * needed, then picks percent or flat scaling. Both scalings take their factor from the same
 * helper, and the overloads without a manager look one up and return the value untouched if none
 * is found.
 */
#include "game/core/GeneralHelper.h"

#include <algorithm>

#include "engine/math/Rounding.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/IGameFlow.h"
#include "game/core/LevelManager.h"
#include "game/core/Singleton.h"
#include "game/remote/GeneralHelperRemote.h"

namespace Game::GeneralHelper {

namespace {
float Factor(const IGameFlow& gameManager) {
    const Engine::Curve& curve = gameManager.RandomMultiplierCurve();
    const Game::ActiveSaveData* save = gameManager.ActiveSaveData();
    const float played = save ? static_cast<float>(save->playedRandomLevelCount) : 0.0f;
    // Past the last key the factor stays flat: with a curve ending at 200, 250 levels played reads
    // it at 200. Without a save record the count is 0.
    return curve.Evaluate(std::min(played, curve.EndTime()));
}
}  // namespace

int32_t ConvertToScaledScore(int32_t value, IGameFlow& gameManager, bool canExclude) {
    if (gameManager.EnableAutoLevelExcludes() && canExclude) return value;
    const Game::LevelManager* levels = gameManager.LevelManager();
    if (!gameManager.IsAutoEconomy() || !levels || !levels->IsRandom()) return value;
    // The flag makes this a one-time rebuild that replaces the manager's own curve; later changes
    // to the minimum, maximum or level limit don't reach the curve while the flag stays set.
    if (gameManager.UseAutoMinMax() && !gameManager.IsAutomatedRandomScaleCurve()) {
        gameManager.SetIsAutomatedRandomScaleCurve(true);
        SetCurve(gameManager.RandomMultiplierCurve(), gameManager.AutoMin(), gameManager.AutoMax(),
                 static_cast<float>(gameManager.MAXRandomLevel()));
    }
    // Percent wins when both modes are on; with neither, the value passes through unscaled.
    if (gameManager.UsePercentRandomScale()) return PercentScale(value, gameManager);
    if (gameManager.UseFlatAddRandomScale()) return FlatAddScale(value, gameManager);
    return value;
}

int32_t ConvertToScaledScore(int32_t value, bool canExclude) {
    IGameFlow* gameManager = IGameFlow::Find();
    return gameManager ? ConvertToScaledScore(value, *gameManager, canExclude) : value;
}

void SetCurve(Engine::Curve& curve, float minValue, float maxValue, float maxTime) {
    // One implementation, shared with the remote curve overrides.
    GeneralHelperRemote::SetCurve(curve, minValue, maxValue, maxTime);
}

int32_t PercentScale(int32_t value, const IGameFlow& gameManager) {
    // Rounds down: a factor of 1.5 on 5 gives 7.5, so 7.
    return Engine::FloorToInt(Factor(gameManager) * static_cast<float>(value));
}

int32_t FlatAddScale(int32_t value, const IGameFlow& gameManager) {
    return Engine::RoundToInt(Factor(gameManager) + static_cast<float>(value));
}

int32_t PercentScale(int32_t value) {
    const IGameFlow* gameManager = IGameFlow::Find();
    return gameManager ? PercentScale(value, *gameManager) : value;
}

int32_t FlatAddScale(int32_t value) {
    const IGameFlow* gameManager = IGameFlow::Find();
    return gameManager ? FlatAddScale(value, *gameManager) : value;
}

}  // namespace Game::GeneralHelper
