/*
 * Reads and writes the cosmetic record at one path in the data folder, turning exceptions and
 * failed writes into logged errors and plain return values. Load notes in blockedPath a broken
 * file that is still in place, and Save refuses that path, so one object has to do both for the
 * refusal to work.
 */
#include "game/cosmetic/CosmeticLocalDiskSaveManager.h"

#include <exception>
#include <filesystem>

#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/Log.h"

namespace Game {

std::string CosmeticLocalDiskSaveManager::GetInGameSaveDataPath() {
    return Engine::DataFolder::PathString() + FileName;
}

bool CosmeticLocalDiskSaveManager::Save(const CosmeticSaveData& data) {
    const std::string path = GetInGameSaveDataPath();
    std::error_code ignored;
    // The file is looked for again on each save, so saving resumes once it is gone from that path.
    if (blockedPath == path && std::filesystem::exists(path, ignored)) {
        Engine::Log::Error("not saving over " + path + ": it could not be read or moved aside");
        return false;
    }
    try {
        const Engine::WriteResult result = Engine::SaveRecord(path, data, /*withBom=*/true);
        if (!result) {
            Engine::Log::Error("could not save the cosmetics: " + result.error);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("could not save the cosmetics: ") + e.what());
        return false;
    }
}

std::optional<CosmeticSaveData> CosmeticLocalDiskSaveManager::Load() {
    const std::string path = GetInGameSaveDataPath();
    try {
        CosmeticSaveData record;
        bool existed = false;
        if (Engine::LoadRecord(path, record, existed)) return record;
        std::error_code ignored;
        // A file that never existed leaves blockedPath alone, so a first run can save.
        if (existed && std::filesystem::exists(path, ignored)) blockedPath = path;
    } catch (const std::exception& e) {
        Engine::Log::Error("could not load the cosmetic save " + path + ": " + e.what());
    }
    return std::nullopt;
}

}  // namespace Game
