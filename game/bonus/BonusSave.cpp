#include "game/bonus/BonusSave.h"

#include <cmath>

#include "game/core/GameManager.h"
#include "game/core/Singleton.h"

namespace Game::BonusSave {

ActiveSaveData* Data() {
    GameManager* gm = VantorCore::Singleton::Get<GameManager>();
    return gm ? gm->ActiveSaveData() : nullptr;
}

int32_t ValidCount(int32_t saved) { return saved < 0 ? 0 : saved; }

float ValidDistance(float saved) { return std::isfinite(saved) && saved > 0.0f ? saved : 0.0f; }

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
    GameManager* gm = VantorCore::Singleton::Get<GameManager>();
    ActiveSaveData* save = gm ? gm->ActiveSaveData() : nullptr;
    if (!save) return false;
    if (const auto& manager = gm->InGameSaveManager()) return manager->Save(*save);
    return VantorCore::LocalDiskSaveManager().Save(*save);
}

}  // namespace Game::BonusSave
