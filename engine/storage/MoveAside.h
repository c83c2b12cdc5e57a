#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace Engine {

// Moves a file that could not be used out of the way, to `path` + ".broken-<UTC yyyymmdd-hhmmss>"
// (then "-1", "-2"... if that name is taken), so the game can start over with defaults while the
// player's bytes stay on disk for a later rescue. Never deletes and never replaces an existing file.
// Logs a warning naming both paths. Returns the new path, or nothing if the file could not be moved
// (the reason is logged). Never throws.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

// The same with a given clock reading, so tests can pin the name.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               std::chrono::system_clock::time_point now);

}  // namespace Engine
