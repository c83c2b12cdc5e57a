#pragma once

#include "engine/core/World.h"

namespace Game {

// The subsystems a level talks to that arrive with their own features (popups, offers, cosmetics,
// adverts, upgrades) are reached through small interfaces: whatever component in the running world
// implements one is the service. None present means the feature is not in this build, and callers
// skip it.
template <class T>
T* FindService() {
    Engine::World* world = Engine::World::TryCurrent();
    return world ? world->Find<T>() : nullptr;
}

}  // namespace Game
