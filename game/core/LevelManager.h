/*
 * Gives the shared level manager base a game-side type, adding nothing.
 */
#pragma once

#include "game/core/BaseLevelManager.h"

namespace Game {

class LevelManager : public VantorCore::BaseLevelManager {};

}  // namespace Game
