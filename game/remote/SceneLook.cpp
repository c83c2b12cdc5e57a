/*
 * Looks up the level's fog and sky through the running world, whose system owns them.
 */
#include "game/remote/SceneLook.h"

#include "engine/core/World.h"

namespace Game {

SceneLook* CurrentSceneLook() {
    Engine::World* world = Engine::World::TryCurrent();
    if (!world) return nullptr;
    return &world->System<SceneLookSystem>().look;
}

}  // namespace Game
