#pragma once

namespace Game {

// Prefab names of the bonus section's pieces.
namespace BonusPrefabNames {
inline constexpr const char* Manager = "Bonus/Manager";
inline constexpr const char* WallDefault = "Bonus/WallDefault";
inline constexpr const char* WallAlternative = "Bonus/WallAlternative";
inline constexpr const char* Cube = "Bonus/Cube";
inline constexpr const char* Breakable = "Bonus/Breakable";
inline constexpr const char* Road = "Bonus/Road";
}  // namespace BonusPrefabNames

// Width of the bonus road; the walls span it.
inline constexpr int BonusRoadWidth = 8;

// Registers every bonus piece (idempotent).
void RegisterBonusPrefabs();

}  // namespace Game
