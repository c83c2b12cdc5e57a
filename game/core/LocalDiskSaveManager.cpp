/*
 * Builds the save path by appending FileName, which carries its own leading slash.
 */
#include "game/core/LocalDiskSaveManager.h"

#include "engine/storage/DataFolder.h"

namespace VantorCore {

std::string LocalDiskSaveManager::GetInGameSaveDataPath() {
    return Engine::DataFolder::PathString() + FileName;
}

}  // namespace VantorCore
