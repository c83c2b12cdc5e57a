#pragma once
#include "game/content/LevelData.h"

namespace Game {

// Sizes and speeds shared by the prefab builders and the path checker, so that what the checker
// proves about a level is about the objects the builders actually make.
namespace ContentTuning {

// The ball as the player ball template makes it.
inline constexpr int32_t BallStartNumberLevel = 1;
inline constexpr float BallDefaultSpeed = 16.0f;   // metres per second, the default ball settings
inline constexpr float EnemyBallSpeed = 8.0f;      // the enemy ball settings
inline constexpr float BallSideSpeed = 24.0f;     // on a side road, the default ball settings
inline constexpr float BallMinRadius = 0.25f;      // sphere of diameter 1 at scale 0.5
inline constexpr float BallMaxRadius = 0.70f;      // at scale 1.4
// Sideways room kept between the ball's centre and the road edge.
inline constexpr float RoadEdgeMargin = 0.6f;
// The ball's sideways bound on a road of this width.
inline float RoadBound(float width) {
    return width * 0.5f - RoadEdgeMargin > 0.1f ? width * 0.5f - RoadEdgeMargin : 0.1f;
}

// Rails: two bars this far either side of the road's centre line, this high and wide.
inline constexpr float RailOffset = 0.45f;
inline constexpr float RailHeight = 0.15f;
inline constexpr float RailWidth = 0.1f;
// A side road's surface sits this much above the main road where they overlap at a fork.
inline constexpr float SideRoadLift = 0.02f;

// The ground under a level reaches this far past its roads on every side, far enough that its edge
// is always deep in the fog, and this far on from where the bonus section starts, which covers its
// walls, podium and run-out even when remote values space the walls out.
inline constexpr float GroundMargin = 200.0f;
// Metres of road drawn behind the start, under the camera that waits there.
inline constexpr float RoadLeadIn = 40.0f;
inline constexpr float GroundRunOut = 600.0f;

inline constexpr float CollectableRadius = 0.4f;
inline constexpr float EnemyRadius = 0.6f;
inline constexpr float BoosterWidth = 2.0f;
inline constexpr float ObjectDepth = 1.0f;  // along the road, for most objects

// Width across the road of an obstacle kind when the level does not give one. Rotators give the
// diameter they sweep.
inline float DefaultObstacleWidth(ObstacleKind kind) {
    switch (kind) {
        case ObstacleKind::Default: return 1.5f;
        case ObstacleKind::Bump: return 2.0f;
        case ObstacleKind::Cylinder: return 1.2f;
        case ObstacleKind::GroundSpike: return 1.2f;
        case ObstacleKind::GroundSpikeTriple: return 3.2f;
        case ObstacleKind::RotatorCenter: return 3.0f;
        case ObstacleKind::RotatorStick: return 3.0f;
        case ObstacleKind::SideSpike: return 2.0f;
        case ObstacleKind::Smasher: return 2.0f;
        case ObstacleKind::Stabba: return 1.4f;
        case ObstacleKind::BreakableDoor: return 0.0f;  // the whole road
    }
    return 1.5f;
}

// Obstacles whose hit throws the ball back (the others hop it or let it through).
inline bool ThrowsBack(ObstacleKind kind) {
    return kind != ObstacleKind::Bump && kind != ObstacleKind::BreakableDoor;
}

}  // namespace ContentTuning
}  // namespace Game
