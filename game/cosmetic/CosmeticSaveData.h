#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/RecordFields.h"

namespace Game {

// The cosmetic save record. Each list element holds one saved ownership entry.
struct CosmeticSaveData {
    std::vector<std::string> CostumeList;
    std::string CurrentCostume;
    std::vector<std::string> AccessoryList;
    std::string CurrentAccessory;
    // The level (from 1) at which the last level-end reward was unlocked: where the progress
    // towards the next one starts.
    int32_t LastUnlockedCosmeticLevel = 0;
};

}  // namespace Game

template <>
struct Engine::RecordFields<Game::CosmeticSaveData> {
    static constexpr auto fields = std::make_tuple(
        Field("CostumeList", &Game::CosmeticSaveData::CostumeList),
        Field("CurrentCostume", &Game::CosmeticSaveData::CurrentCostume),
        Field("AccessoryList", &Game::CosmeticSaveData::AccessoryList),
        Field("CurrentAccessory", &Game::CosmeticSaveData::CurrentAccessory),
        Field("LastUnlockedCosmeticLevel", &Game::CosmeticSaveData::LastUnlockedCosmeticLevel));
};
