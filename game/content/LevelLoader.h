#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include "game/content/LevelData.h"
#include "game/content/LevelError.h"

namespace Game {

// Reads one level file's text. `file` names it in messages; `id` is the file name without
// ".json" and gives the prefab name "Level/<id>". Every problem found is appended to `errors`;
// the level is returned only when the file had none.
std::optional<LevelData> ParseLevel(std::string_view text, const std::string& file, const std::string& id,
                                    LevelErrors& errors);

// Reads and parses a level file from disk (unreadable files are reported too).
std::optional<LevelData> LoadLevelFile(const std::filesystem::path& path, LevelErrors& errors);

// Length in metres of a road through these points, as the road's spline measures it.
double RoadLength(const std::vector<Engine::Vec3>& points);

}  // namespace Game
