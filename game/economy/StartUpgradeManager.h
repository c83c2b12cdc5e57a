#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/economy/IStartUpgradeManager.h"
#include "game/economy/StartUpgradeButton.h"

namespace Game {

// The start panel: opened while a level is prepared, closed when the run starts. Opening builds
// every button (which posts its value) even when the panel stays hidden on the first levels, and
// keeps the buttons' modes in step with the money while it is open.
class StartUpgradeManager : public Engine::Component, public IStartUpgradeManager {
public:
    std::vector<Engine::Ref<StartUpgradeButton>> startUpgradeButtonList;
    Engine::Ref<Engine::GameObject> mainRoot;

    // The first level (1-based) the panel is shown on; remote, default 2.
    static int32_t ShowLevelNumber();

    void Open() override;
    void Close() override;
    bool IsShown() const;

    // Offer grants: levels added at once, in rewarded mode until the next money change; they raise
    // the money price like bought levels.
    void InstantUpgradeScoreLevel(int32_t increaseLevel);
    void InstantUpgradeIncome(int32_t increaseLevel);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    StartUpgradeButton* FirstOfKind(StartTypes type) const;
    Engine::Subscriptions scoreLinks;
};

// The end upgrades' choice (shield and power), shown after a run: while it is shown its buttons are
// built and follow the money; PostValues builds them once without showing anything, so their
// values are on the board before the first run.
class EndUpgradeChoice : public Engine::Component {
public:
    std::vector<Engine::Ref<StartUpgradeButton>> buttonList;

    void PostValues();
    void SetUpgrade();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Subscriptions scoreLinks;
};

// Offers a revive for a rewarded advert. What a revive restores is the game's choice: nothing the
// failed run had. The ball's levels belong to the run and end with it, and money and upgrades are
// never lost on a fail, so a revive replays the level from its start, as the restart button does,
// and OnReviveAction is raised for whatever presents it. The advert is what it costs.
class ReviveController : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Button> reviveButton;

    void OnButtonPressed();
    void OnReward();
    void OnRewardFailed() {}
    void OnRewardSkipped() {}
    static std::string GetRewardName() { return "RW_Revive"; }
    static float GetRewardAmount() { return 0.0f; }

protected:
    void Awake() override;
    void OnDestroy() override { clickLink.Disconnect(); }

private:
    Engine::ScopedConnection clickLink;
};

}  // namespace Game
