/*
 * Supplies the game manager's two states to the BaseTransitions machinery through its hooks. Each
 * state holds a reference to the same manager, and no transitions are added. The states are built
 * in InitStatesObjects rather than in the constructor, so First, Second and the default state are
 * null until that hook has run.
 */
#pragma once

#include <memory>

#include "game/core/BaseTransitions.h"
#include "game/core/IState.h"

namespace Game {

class GameManager;

// The game manager's machine enters FirstState at registration and stays there: neither state has
// transitions or behaviour yet.
class FirstState final : public VantorCore::IState {
public:
    explicit FirstState(GameManager& gameManager) : gameManager(gameManager) {}
    void OnEnter() override {}
    void OnExit() override {}
    void Tick() override {}
    GameManager& Owner() const { return gameManager; }

private:
    // A plain reference, not ownership: the manager must outlive the state, even where a
    // shared_ptr taken from First keeps the state alive longer.
    GameManager& gameManager;
};

class SecondState final : public VantorCore::IState {
public:
    explicit SecondState(GameManager& gameManager) : gameManager(gameManager) {}
    void OnEnter() override {}
    void OnExit() override {}
    void Tick() override {}
    GameManager& Owner() const { return gameManager; }

private:
    GameManager& gameManager;
};

class GameManagerTransitions final : public VantorCore::BaseTransitions<GameManager> {
public:
    explicit GameManagerTransitions(GameManager& gameManager) : BaseTransitions(gameManager) {}

    const std::shared_ptr<FirstState>& First() const { return firstState; }
    const std::shared_ptr<SecondState>& Second() const { return secondState; }

protected:
    void InitStatesObjects() override {
        firstState = std::make_shared<FirstState>(Context());
        secondState = std::make_shared<SecondState>(Context());
    }
    // Returns the same object as First, so the state handed to the base and the one callers see
    // are identical.
    std::shared_ptr<VantorCore::IState> GetDefaultState() override { return firstState; }
    void DefineTransitions() override {}
    void DefineAnyTransitions() override {}

private:
    std::shared_ptr<FirstState> firstState;
    std::shared_ptr<SecondState> secondState;
};

}  // namespace Game
