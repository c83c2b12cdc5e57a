#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Game {

// What a level file may hold. The shipped levels use a few kilobytes, under a hundred objects and
// under a dozen road points; these bounds are far above that and low enough that a hostile or
// generated file is refused in moments instead of taking minutes and gigabytes to build.
struct LevelLimits {
    static constexpr std::size_t MaxFileBytes = 1u << 20;
    static constexpr std::size_t MaxObjects = 2000;
    static constexpr std::size_t MaxRoadPoints = 500;
    static constexpr std::size_t MaxSideRoads = 16;
    // Metres from the origin on any axis: a road of many kilometres plays for hours.
    static constexpr float MaxCoordinate = 20000.0f;
    // The ways a level's random obstacles can fall together (each one's choices multiplied): the
    // level's check walks every one of them.
    static constexpr std::size_t MaxRandomOutcomes = 64;
    static constexpr std::size_t MaxSideChoices = 8;
};

// Why a main road cannot be driven to its end, or nothing when every point lies further ahead (on
// the axis the ball starts facing, +z) than the one before. The ball, the camera and the bonus
// section all run forward; a road that turns back is never finished. The text names the point
// ("road.points[3]: ...").
std::optional<std::string> RoadGoesBackwards(const std::vector<Engine::Vec3>& points,
                                             const std::string& pointsPath);

}  // namespace Game
