/*
 * Fills the upgrade popups with cards and keeps them current while they are open. The tabbed menu
 * spawns one card per upgrade it can place, taken from UpgradeManager when the popup is built, and
 * later only shows, hides or refreshes those cards. The reminder popup instead gets its upgrades
 * from the caller through SetUpgrade. Both watch the score from opening to closing. The opener is
 * the button that brings the menu up, shown only between runs.
 */
#include "game/popups/UpgradeMenus.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "game/core/GameStateHandler.h"
#include "game/core/Singleton.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/level/ServiceLookup.h"
#include "game/popups/PopupHelpers.h"
#include "game/popups/PopupManager.h"

namespace Game {

using namespace PopupHelpers;

namespace {

UpgradeCard* SpawnCard(const std::string& prefab, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::Instantiate(prefab, parent);
    UpgradeCard* card = go ? go->GetComponent<UpgradeCard>() : nullptr;
    // A prefab without an UpgradeCard is destroyed again, so a null result leaves no stray object
    // under the parent.
    if (go && !card) Engine::Destroy(go);
    return card;
}

}  // namespace

void UpgradePopupMenuBase::BuildPopup() {
    // SetUpgrades destroys and respawns the cards, so a popup already marked as built must not get
    // that far.
    if (IsBuilt) return;
    PopupBase::BuildPopup();
    SetUpgrades();
}

void UpgradePopupMenuBase::SetUpgrades() {
    for (auto& ref : SpawnedUpgradeCardsList)
        if (UpgradeCard* card = ref.Get()) Engine::Destroy(&card->GetGameObject());
    // Cleared before the manager is looked up: with no UpgradeManager the menu ends up empty
    // rather than holding old cards.
    SpawnedUpgradeCardsList.clear();
    UpgradeManager* upgrades = FindService<UpgradeManager>();
    if (!upgrades) return;
    for (const auto& copy : upgrades->AllUpgradesList()) {
        if (upgradePagesList.empty() || !copy) break;
        // Without tabs every card goes to the last page in the list.
        UpgradeTabPage* page = upgradePagesList.back().Get();
        if (useTabs) {
            page = nullptr;
            for (auto& ref : upgradePagesList) {
                UpgradeTabPage* p = ref.Get();
                // The first page listing the kind wins. With pages holding {X} and {X, Y}, an X
                // card goes to the first page and a Y card to the second.
                if (p && std::find(p->upgradeTypeList.begin(), p->upgradeTypeList.end(),
                                   copy->GetUpgradeType()) != p->upgradeTypeList.end()) {
                    page = p;
                    break;
                }
            }
        }
        // A kind that no page lists gets no card, and its active status stays untouched.
        if (!page) continue;
        UpgradeCard* card = SpawnCard(upgradeCardTemplate, page->UpgradeCardSpawnRoot());
        if (!card) continue;
        card->SetUpgradeCard(copy);
        // Must come before the IsActive check below: an upgrade with ManuelStart begins inactive,
        // so its card starts hidden.
        copy->SetActiveStatus(!copy->ManuelStart());
        card->GetGameObject().SetActive(copy->IsActive());
        SpawnedUpgradeCardsList.emplace_back(card);
    }
}

void UpgradePopupMenuBase::UpdateUpgradeCards() {
    for (auto& ref : SpawnedUpgradeCardsList)
        if (UpgradeCard* card = ref.Get()) card->UpdateCard();
}

void UpgradePopupMenuBase::OnPopupOpened() {
    PopupBase::OnPopupOpened();
    // The active status may have changed since the cards were spawned, so visibility is set anew.
    // This also overrides an earlier SetByType, so a filter has to be applied after opening.
    for (auto& ref : SpawnedUpgradeCardsList)
        if (UpgradeCard* card = ref.Get(); card && card->MyUpgradeBase())
            card->GetGameObject().SetActive(card->MyUpgradeBase()->IsActive());
    UpdateUpgradeCards();
    WatchScore(scoreLinks, [this] { UpdateUpgradeCards(); });
}

void UpgradePopupMenuBase::OnPopupClosed() {
    PopupBase::OnPopupClosed();
    // Ends the watch begun in OnPopupOpened, so a closed menu does not go on refreshing its cards.
    scoreLinks.Clear();
}

void UpgradePopupMenuBase::SetByType(UpgradeType type) {
    SetByType(std::vector<UpgradeType>{type});
}

void UpgradePopupMenuBase::SetByType(const std::vector<UpgradeType>& types) {
    for (auto& ref : SpawnedUpgradeCardsList) {
        UpgradeCard* card = ref.Get();
        if (!card || !card->MyUpgradeBase()) continue;
        const auto& u = card->MyUpgradeBase();
        // Both conditions must hold: with types {X}, an inactive X card and an active Y card are
        // both hidden. An empty list hides every card that has an upgrade.
        card->GetGameObject().SetActive(
            u->IsActive() && std::find(types.begin(), types.end(), u->GetUpgradeType()) != types.end());
    }
}

void UpgradePopupMenuBase::SetTabGroup(TabType targetType) {
    TabGroupBase* group = tabGroup.Get();
    if (!group) return;
    for (auto& ref : group->tabButtonList) {
        TabButtonBase* b = ref.Get();
        if (!b) continue;
        group->OnTabExit(*b);
        if (b->CurrentTabType() == targetType) group->OnTabDown(*b);
    }
}

void UpgradePopupMenuBase::ChangeTitle(const std::string& title) {
    for (auto& ref : titleTextFieldList)
        if (auto* l = ref.Get()) l->SetText(title);
}

void UpgradePopupMenuBase::SetBadgeTransform(Engine::Transform* t) {
    // Reaches only the cards spawned so far; after another SetUpgrades the new cards need it
    // passed again.
    for (auto& ref : SpawnedUpgradeCardsList)
        if (UpgradeCard* card = ref.Get()) card->SetBadgeTargetTransform(t);
}

void UpgradeReminderPopup::SetUpgrade(const std::vector<std::shared_ptr<UpgradeBase>>& upgrades) {
    SpawnedUpgradeCard.clear();
    // Drops the links to earlier cards, so their claims no longer reach OnPurchase.
    purchaseLinks.clear();
    // Without a spawn root the cards go directly under the popup itself.
    Engine::Transform* parent = spawnRoot.Get() ? spawnRoot.Get() : &GetTransform();
    for (const auto& upgrade : upgrades) {
        if (!upgrade) continue;
        UpgradeCard* card = SpawnCard(upgradeCardTemplate, parent);
        if (!card) continue;
        SpawnedUpgradeCard.emplace_back(card);
        // The card works on a clone, not on the object the caller passed in.
        card->SetUpgradeCard(upgrade->Clone());
        purchaseLinks.emplace_back(card->OnClaimAction.Connect([this] { OnPurchase(); }));
    }
}

void UpgradeReminderPopup::ChangeTitle(const std::string& title) {
    for (auto& ref : titleTextFieldList)
        if (auto* l = ref.Get()) l->SetText(title);
}

void UpgradeReminderPopup::OnPopupOpened() {
    PopupBase::OnPopupOpened();
    for (auto& ref : SpawnedUpgradeCard)
        if (UpgradeCard* card = ref.Get()) card->UpdateCard();
    WatchScore(scoreLinks, [this] {
        for (auto& ref : SpawnedUpgradeCard)
            if (UpgradeCard* card = ref.Get()) card->UpdateCard();
    });
}

void UpgradeReminderPopup::OnPopupClosed() {
    PopupBase::OnPopupClosed();
    scoreLinks.Clear();
}

void UpgradeMenuOpener::Start() {
    if (Engine::Ui::Button* b = button.Get())
        clickLink = b->onClick.Connect([this] {
            // Looked up at each click, so the popup manager need not exist yet when this component
            // starts.
            if (PopupManager* popups = PopupManager::Instance()) popups->OpenUpgradePopupTabs(title);
        });
    if (auto* handler = VantorCore::GameStateHandler::Instance())
        stateLink = handler->OnGameStateChanged.Connect([this](VantorCore::GameState) { Refresh(); });
    // The link above only reports later changes, so the current state is applied once here.
    Refresh();
}

void UpgradeMenuOpener::OnDestroy() {
    // Both callbacks capture this, so neither may stay connected once the component is gone.
    clickLink.Disconnect();
    stateLink.Disconnect();
}

void UpgradeMenuOpener::Refresh() {
    auto* handler = VantorCore::GameStateHandler::Instance();
    // With no state handler the game counts as between runs and the button stays visible;
    // otherwise any state but Init hides it.
    const bool betweenRuns = !handler || handler->CurrentState() == VantorCore::GameState::Init;
    if (Engine::Ui::Button* b = button.Get()) b->GetGameObject().SetActive(betweenRuns);
}

}  // namespace Game
