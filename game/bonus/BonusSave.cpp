/*
 * Reads the bonus records from the active save afresh on each call, caching nothing, and turns
 * unusable numbers into 0 on the way out.
 */
#include "game/bonus/BonusSave.h"

#include <cmath>

#include "game/core/ActiveSaveData.h"
#include "game/core/IGameFlow.h"
#include "game/core/Singleton.h"

namespace Game::BonusSave {

ActiveSaveData* Data() {
    IGameFlow* gm = IGameFlow::Find();
    return gm ? gm->ActiveSaveData() : nullptr;
}

int32_t ValidCount(int32_t saved) {
    return saved < 0 ? 0 : saved;
}

float ValidDistance(float saved) {
    // Infinity would pass the comparison alone, so it needs the finite test: 12.5 stays, while -3,
    // NaN and infinity give 0.
    return std::isfinite(saved) && saved > 0.0f ? saved : 0.0f;
}

int32_t HighScore() {
    const ActiveSaveData* save = Data();
    return save ? ValidCount(save->highScore) : 0;
}

float HighDistance() {
    const ActiveSaveData* save = Data();
    return save ? ValidDistance(save->highDistance) : 0.0f;
}

int32_t LevelEndCompleteCount() {
    const ActiveSaveData* save = Data();
    return save ? ValidCount(save->levelEndCompleteCount) : 0;
}

bool Save() {
    // The manager is held here because the write goes through it too.
    IGameFlow* gm = IGameFlow::Find();
    ActiveSaveData* save = gm ? gm->ActiveSaveData() : nullptr;
    if (!save) return false;
    return gm->SaveActiveData();
}

}  // namespace Game::BonusSave
