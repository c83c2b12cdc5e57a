#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/economy/UpgradeBase.h"
#include "game/popups/Cards.h"
#include "game/popups/PopupBase.h"
#include "game/popups/Tabs.h"

namespace Game {

// A menu of upgrade cards, one per runtime upgrade copy, on pages a tab group switches between.
class UpgradePopupMenuBase : public PopupMenuBase {
public:
    std::string upgradeCardTemplate;  // prefab of the UpgradeCard
    std::vector<Engine::Ref<UpgradeTabPage>> upgradePagesList;
    Engine::Ref<TabGroupBase> tabGroup;
    bool useTabs = true;
    std::vector<Engine::Ref<Engine::Ui::Label>> titleTextFieldList;
    std::vector<Engine::Ref<UpgradeCard>> SpawnedUpgradeCardsList;

    void BuildPopup() override;
    void OnPopupOpened() override;
    void OnPopupClosed() override;
    void SetTabGroup(TabType targetType);
    void SetByType(UpgradeType type);
    void SetByType(const std::vector<UpgradeType>& types);
    void ChangeTitle(const std::string& title);
    void SetBadgeTransform(Engine::Transform* t);
    void SetUpgrades();
    void UpdateUpgradeCards();

protected:
    void Start() override { BuildPopup(); }

private:
    Engine::Subscriptions scoreLinks;
};

// Reminds of upgrades worth buying; closes after a purchase.
class UpgradeReminderPopup : public ReminderPopupBase {
public:
    Engine::Ref<Engine::Transform> spawnRoot;
    std::string upgradeCardTemplate;
    std::vector<Engine::Ref<Engine::Ui::Label>> titleTextFieldList;
    std::vector<Engine::Ref<UpgradeCard>> SpawnedUpgradeCard;

    void SetUpgrade(const std::vector<std::shared_ptr<UpgradeBase>>& upgrades);
    void ChangeTitle(const std::string& title);
    void OnPurchase() { OnPopupClosed(); }
    void OnPopupOpened() override;
    void OnPopupClosed() override;

private:
    Engine::Subscriptions scoreLinks;
    std::vector<Engine::ScopedConnection> purchaseLinks;
};

// The button that opens the upgrade menu between runs: shown while a level waits for its first
// touch, hidden during the run.
class UpgradeMenuOpener : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Button> button;
    std::string title = "Upgrades";

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
    Engine::ScopedConnection clickLink;
    Engine::ScopedConnection stateLink;
};

}  // namespace Game
