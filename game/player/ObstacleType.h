#pragma once

#include <cstdint>

namespace Game {

// What kind of obstacle the ball ran into; the player manager picks the ball's reaction by it.
// The numbers are stable: levels and analytics refer to them.
enum class ObstacleType : int32_t {
    Default = 0,
    Bump = 1,
    Cylinder = 2,
    GroundSpike = 3,
    GroundSpikeTriple = 4,
    RotatorCenter = 5,
    RotatorStick = 6,
    SideSpike = 7,
    Smasher = 8,
    Stabba = 9,
    BreakableDoor = 10,
};

}  // namespace Game
