#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/Log.h"

namespace VantorCore {

// Keeps the game save in the data folder as compact UTF-8 JSON with a byte-order mark. A save
// replaces the file atomically, so a crash or a full disk mid-write leaves the previous save whole;
// a failed write is logged and the game goes on (the record in memory is still right and the next
// save writes it). A file that cannot be read is moved aside, keeping its bytes, and Load answers
// nothing so the caller starts from a new record.
class LocalDiskSaveManager {
public:
    static constexpr const char* FileName = "/SaveFile.vantor";

    static std::string GetInGameSaveDataPath();

    template <class T>
    bool Save(const T& data) {
        const std::filesystem::path& path = SavePath();
        if (blockedPath == path.native() && std::filesystem::exists(path)) {
            Engine::Log::Error("not saving over " + path.native() + ": it could not be read or moved aside, and overwriting "
                               "it would lose the progress it may hold");
            return false;
        }
        try {
            const Engine::WriteResult result = Engine::SaveRecord(path, data, /*withBom=*/true);
            if (!result) {
                Engine::Log::Error("could not save the game: " + result.error);
                return false;
            }
            return true;
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("could not save the game: ") + e.what());
            return false;
        }
    }

    template <class T>
    std::optional<T> Load() {
        const std::string path = GetInGameSaveDataPath();
        try {
            T record{};
            bool existed = false;
            if (Engine::LoadRecord(path, record, existed)) return record;
            if (existed && std::filesystem::exists(path)) {
                // The unreadable save is still where it was: MoveAside could not move it.
                blockedPath = path;
            }
        } catch (const std::exception& e) {
            Engine::Log::Error("could not load the game save " + path + ": " + e.what());
        }
        return std::nullopt;
    }

private:
    // The save file's path, built again only when the data folder's answer changes: saves come
    // during play.
    const std::filesystem::path& SavePath() {
        Engine::DataFolder::PathStringInto(folderText);
        folderText += FileName;
        if (folderText != savePath.native()) savePath = folderText;
        return savePath;
    }

    std::string blockedPath;
    std::string folderText;
    std::filesystem::path savePath;
};

}  // namespace VantorCore
