/*
 * Keeps the current handler in one static reference, filled by Awake or by a search of the world,
 * and records each state change before announcing it.
 */
#include "game/core/GameStateHandler.h"

#include "engine/core/World.h"

namespace VantorCore {

Engine::Ref<GameStateHandler>& GameStateHandler::InstanceRef() {
    static Engine::Ref<GameStateHandler> instance;
    return instance;
}

GameStateHandler* GameStateHandler::Instance() {
    Engine::Ref<GameStateHandler>& instance = InstanceRef();
    if (GameStateHandler* h = instance.Get(); h && !h->IsDestroying()) return h;
    Engine::World* world = Engine::World::TryCurrent();
    GameStateHandler* found = world ? world->Find<GameStateHandler>() : nullptr;
    instance = found;
    return found;
}

void GameStateHandler::Awake() {
    InstanceRef() = this;
}

void GameStateHandler::ChangeGameState(GameState toState) {
    previousState = currentState;
    currentState = toState;
    // Both fields are already updated here, so a listener reading CurrentState sees the new state.
    if (!OnGameStateChanged.Empty()) OnGameStateChanged.Invoke(toState);
}

}  // namespace VantorCore
