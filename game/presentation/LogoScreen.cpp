/*
 * Holds the logo for delayTime seconds in a routine begun at start, then loads the scene at the
 * next build index, logging an error when the load reports failure.
 */
#include "game/presentation/LogoScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/storage/Log.h"

namespace VantorCore {

void LogoScreen::Start() {
    StartRoutine(ShowThenLoadNext());
}

Engine::Routine LogoScreen::ShowThenLoadNext() {
    co_await Engine::WaitForSeconds{delayTime};
    Engine::Scene* scene = GetGameObject().GetScene();
    // An object outside any scene falls back to the current world.
    Engine::World& world = scene ? scene->GetWorld() : Engine::World::Current();
    const int next = world.ActiveScene().BuildIndex() + 1;
    if (!world.Scenes().LoadScene(next))
        Engine::Log::Error("Logo Screen: there is no scene at build index " + std::to_string(next));
}

}  // namespace VantorCore
