#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "game/core/UpgradeSaveData.h"

namespace Game {

// The framework upgrades as the game manager drives them: reloaded from the save before every
// level, then activated. The upgrades feature implements it on its manager component; the game
// manager finds it through the registry and the upgrade binding wires its events.
class IUpgradeManager {
public:
    Engine::Event<> OnLoadUpgrades;
    Engine::Event<> OnActivateUpgrades;

    virtual void FireOnLoadUpgrades() = 0;
    virtual void FireOnActivateUpgrades() = 0;
    // Puts the saved levels and purchase counts back on the upgrades they name.
    virtual void LoadAllUpgrades(const std::vector<VantorCore::UpgradeSaveData>& saved) = 0;

protected:
    ~IUpgradeManager() = default;
};

}  // namespace Game
