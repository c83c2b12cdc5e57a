#pragma once
#include <string>
#include "game/content/LevelSet.h"

namespace VantorCore {
class BaseLevelManager;
}

namespace Game {

// Prefab names of what the builders make. Levels are "Level/<file name>".
namespace PrefabNames {
inline constexpr const char* PlayerBall = "Ball/Player";
inline constexpr const char* EnemyBall = "Ball/Enemy";
inline constexpr const char* Collectable = "Track/Collectable";
inline constexpr const char* SpeedBoost = "Track/SpeedBoost";
inline constexpr const char* Glass = "Track/Glass";
inline constexpr const char* Wall = "Track/Wall";
// "Track/Obstacle/<kind>", e.g. "Track/Obstacle/RotatorStick".
std::string Obstacle(ObstacleKind kind);
}  // namespace PrefabNames

// Registers the ball, enemy and every track object prefab (idempotent).
void RegisterTrackPrefabs();

// Registers "Level/<id>" for every level of the set (and the track prefabs they use). A level
// prefab builds its road from the level's data each time it is instantiated.
void RegisterLevelPrefabs(const LevelSet& set);

// Hands the set's two lists to the level manager as its lists of prefab names.
void ConfigureLevelManager(VantorCore::BaseLevelManager& manager, const LevelSet& set);

}  // namespace Game
