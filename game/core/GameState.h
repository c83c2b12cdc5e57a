#pragma once

#include <cstdint>

namespace VantorCore {

enum class GameState : int32_t {
    Init = 0,      // a level is loaded and being prepared; no touch yet
    InGame = 1,    // the run is under way
    Bonus = 2,     // the ball is on the bonus section's path
    Finished = 3,  // all movement stopped
    Store = 4,     // the cosmetics store is open
    Paused = 5,    // the settings panel is open
};

}  // namespace VantorCore
