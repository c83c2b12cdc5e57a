#pragma once

#include <string_view>

#include "engine/core/World.h"

namespace Game {

// Economy code reaches the layers above it (the save, adverts, the interface's feedback) only
// through the small interfaces declared in this folder; whatever component of the running world
// implements one is the service.
template <class T>
T* FindEconomyService() {
    Engine::World* world = Engine::World::TryCurrent();
    return world ? world->Find<T>() : nullptr;
}

// Writes one warning per seam and process that a feature needed a service nobody provides, so a
// missing piece is seen without flooding the log every frame.
void ReportMissingEconomyService(std::string_view seam, std::string_view what);

}  // namespace Game
