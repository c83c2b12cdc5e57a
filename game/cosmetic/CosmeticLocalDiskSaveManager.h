#pragma once

#include <optional>
#include <string>

#include "game/cosmetic/CosmeticSaveData.h"

namespace Game {

// Keeps the cosmetic save beside the game save, written the same way: compact UTF-8 JSON with a
// byte-order mark, replaced atomically. A file that cannot be read is moved aside with its bytes
// kept, and Load answers nothing so the manager starts from a new record.
class CosmeticLocalDiskSaveManager {
public:
    static constexpr const char* FileName = "/CosmeticSaveFile.vantor";

    static std::string GetInGameSaveDataPath();

    bool Save(const CosmeticSaveData& data);
    std::optional<CosmeticSaveData> Load();

private:
    // A broken file that could not be moved aside is never overwritten.
    std::string blockedPath;
};

}  // namespace Game
