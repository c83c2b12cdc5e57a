#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace Game {

// The first active component in the loaded scenes that implements the interface I; null when none.
// Walks every component, so call it at set-up, not per frame.
template <class I>
Engine::Component* FindImplementation() {
    Engine::World* world = Engine::World::TryCurrent();
    if (!world) return nullptr;
    for (Engine::Component* c : world->FindAll<Engine::Component>())
        if (dynamic_cast<I*>(c)) return c;
    return nullptr;
}

}  // namespace Game
