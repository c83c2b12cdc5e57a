#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/GameState.h"

namespace VantorCore {

// The one game-wide state of the run, with the state before the last change. One per scene: a new
// scene's handler takes over Instance when it is created.
class GameStateHandler : public Engine::Component {
public:
    // The current scene's handler; when unset (or destroyed) the first active one is searched for
    // and kept. Null when there is none.
    static GameStateHandler* Instance();

    GameState CurrentState() const { return currentState; }
    GameState PreviousState() const { return previousState; }

    // A change to the current state is not filtered out: it shifts PreviousState and is announced.
    void ChangeGameState(GameState toState);

    Engine::Event<GameState> OnGameStateChanged;

protected:
    void Awake() override;

private:
    static Engine::Ref<GameStateHandler>& InstanceRef();

    GameState currentState = GameState::Init;
    GameState previousState = GameState::Init;
};

}  // namespace VantorCore
