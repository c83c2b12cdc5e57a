#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include "game/content/LevelData.h"
#include "game/content/LevelError.h"

namespace Game {

// Every level of the game and the two lists the level manager plays them from, read from a
// folder holding one JSON file per level and "levels.json":
//   { "ordered": ["001", "002", ...], "random": ["r01", ...] }
// naming level files by their name without ".json". A level is registered as the prefab
// "Level/<name>", so the lists become the level manager's lists of prefab names.
struct LevelSet {
    std::vector<LevelData> levels;  // every level file in the folder, by file name
    std::vector<std::string> orderedPrefabs;
    std::vector<std::string> randomPrefabs;
    LevelErrors errors;  // empty when the set is fit to play

    bool Ok() const { return errors.empty(); }
    const LevelData* Find(std::string_view prefabName) const;
    // One line per problem, "file: path: what was expected".
    std::vector<std::string> ErrorLines() const;
};

inline constexpr std::string_view LevelListFileName = "levels.json";

LevelSet LoadLevelSet(const std::filesystem::path& folder);

// What the game checks before it starts: the problems of the level set, one per line; an empty
// list means the game may start. The application prints them and exits with a failure status.
std::vector<std::string> ValidateLevelFolder(const std::filesystem::path& folder);

}  // namespace Game
