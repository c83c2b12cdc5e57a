/*
 * Finds the game manager by its interface through the scene-service lookup.
 */
#include "game/core/IGameFlow.h"

#include "game/core/Singleton.h"

namespace Game {

IGameFlow* IGameFlow::Find() {
    return VantorCore::Singleton::GetSceneService<IGameFlow>();
}

}  // namespace Game
