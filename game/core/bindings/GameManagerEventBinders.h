#pragma once

#include <functional>
#include <typeindex>
#include <vector>

#include "game/core/IGameManagerEventBinder.h"

namespace Game {

class GameManager;

// The seven binders that connect the managers' events to the game manager's reactions. Each one
// does nothing unless it is given the game manager; handlers live as long as the scene.

class AudioManagerEventBinding final : public VantorCore::IGameManagerEventBinder {
public:
    void Bind(Engine::Component& state) override;
};

// Also carries the start-up sequence that runs once the game manager has initialised: migrating an
// older save, restoring the money and the level state, and loading the first level.
class GameManagerEventBinding final : public VantorCore::IGameManagerEventBinder {
public:
    void Bind(Engine::Component& state) override;
    static void RunStartup(GameManager& gameManager);
};

class InputManagerEventBinding final : public VantorCore::IGameManagerEventBinder {
public:
    void Bind(Engine::Component& state) override;
};

class LevelManagerEventBinding final : public VantorCore::IGameManagerEventBinder {
public:
    void Bind(Engine::Component& state) override;

    // Components that belong to one level (the level itself, its upgrade and offer pieces) are
    // cached in the registry; every level load drops them so the next lookup finds the new level's.
    // Their subsystems add their types here once at start, as do the look-ups to warm afterwards.
    static void AddLevelScopedType(std::type_index type);
    static void AddAfterLoadLookup(std::function<void()> lookup);
    static const std::vector<std::type_index>& LevelScopedTypes();
    static void ClearLevelScope();
};

class ScoreManagerEventBinding final : public VantorCore::IGameManagerEventBinder {
public:
    void Bind(Engine::Component& state) override;
};

class UIManagerEventBinding final : public VantorCore::IGameManagerEventBinder {
public:
    void Bind(Engine::Component& state) override;
};

class UpgradeManagerEventBinding final : public VantorCore::IGameManagerEventBinder {
public:
    void Bind(Engine::Component& state) override;
};

// Registers the seven binders with the registry, in the order the game manager binds them.
void RegisterGameManagerEventBinders();

}  // namespace Game
