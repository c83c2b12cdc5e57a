#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "game/content/LevelData.h"

namespace Game {

struct PathSettings {
    int32_t startLevel;
    float ballSpeed;
    float enemySpeed;
    float lateralStep = 0.1f;     // the lanes tried across the road
    float sideRoadSpeed = 24.0f;  // the ball's speed on a side road
};
PathSettings DefaultPathSettings();

// One row of the walk: the objects met together and what the chosen lane did with them.
struct PathStep {
    double at = 0;
    float lane = 0;
    int32_t levelAfter = 0;
    std::string taken;  // "collectable +3, enemy 8 eaten"
};

struct PathReport {
    bool winnable = false;
    std::string failure;  // why not, naming the object path
    int32_t finalLevel = 0;
    int32_t lowestLevel = 0;  // the lowest level along the path, after the first gain
    int32_t highestLevel = 0;
    double seconds = 0;       // time to the bonus section at the default speed, with boosters
    int obstaclesAvoided = 0;
    int enemiesEaten = 0;
    int enemiesAvoided = 0;
    int collected = 0;
    float narrowestGap = 0;       // the narrowest lane range the path had to fit through (metres)
    uint32_t sideRoadsTaken = 0;  // bit i: the walk took sideRoads[i]
    std::string outcome;          // where the obstacles with side choices stood ("" when none)
    int sideRoadCollected = 0;    // collectables picked up on side roads
    std::vector<PathStep> steps;
};

// Walks a greedy best path through a level's main road: objects met together (within a metre or
// so along the road, where an enemy ball meets the player rather than where it stands) form a row,
// and for each row the ball takes the lane across the road that leaves it with the highest level.
// Lanes are kept clear of anything that throws the ball back (obstacles other than bumps and
// breakable doors, enemies above the ball's level), so that the walk's order of events is the run's.
// Succeeding proves the level can be won; failing says where the greedy path got stuck.
//
// `sideRoadsTaken` chooses the route: bit i set takes sideRoads[i] (the walk keeps to the branch's
// half of the road through its window, leaves the main road's objects between its branch and merge
// behind and meets the side road's instead, at the side road's speed); a side road not taken is
// passed on the other half. A route with two taken side roads whose stretches overlap is not a
// route; it is reported as not winnable.
PathReport WalkGreedyPath(const LevelData& level, const PathSettings& settings = DefaultPathSettings(),
                          uint32_t sideRoadsTaken = 0);

// The ways the obstacles with side choices can fall together, and the level as one of them
// (0 to count - 1) lays them out: each such obstacle at one of its choices.
size_t RandomOutcomeCount(const LevelData& level);
LevelData RandomOutcome(const LevelData& level, size_t outcome, std::string* described = nullptr);

// Every route through the level: one walk for each choice of side roads (all of them for up to
// eight side roads), skipping choices whose side roads overlap, and that for every way the
// obstacles with side choices can fall.
std::vector<PathReport> WalkEveryRoute(const LevelData& level,
                                       const PathSettings& settings = DefaultPathSettings());

// Where an enemy ball meets a ball rolling at the default speed (its `at` moved by its own roll).
double EnemyMeetingPoint(const LevelObject& enemy, const PathSettings& settings);

}  // namespace Game
