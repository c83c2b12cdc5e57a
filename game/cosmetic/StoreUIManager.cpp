/*
 * Runs the store screen: opening and closing it, choosing an item, and buying, earning or wearing
 * it. Initialize links tabs, item buttons and action buttons once; a click on an item reaches
 * Select, which stores its name and kind and picks the one StoreAction on offer. The action
 * handlers look the item up again from that name and check the action before they act, then pass
 * ownership to the cosmetic manager and finish in Wear. OnChange makes every linked item button
 * redraw. OpenStore records the game state, camera pose, blend time and start panel, and
 * CloseStore puts them back.
 */
#include "game/cosmetic/StoreUIManager.h"

#include <string>

#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"
#include "game/analytics/PublisherEvents.h"
#include "game/analytics/VantorParams.h"
#include "game/core/GameStateHandler.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/cosmetic/StoreAdReward.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/StartUpgradeManager.h"
#include "game/level/IAdsManager.h"
#include "game/level/ServiceLookup.h"
#include "game/presentation/camera/CameraManager.h"
#include "game/presentation/effects/PlayFx.h"

namespace Game {

namespace {

using VantorCore::GameState;

const char* TypeName(bool isAccessory) {
    return isAccessory ? "accessory" : "costume";
}

// nameKey varies because the events do not agree on it: selecting sends "cosmetic_name", while
// using and rewarded purchases send "store_name".
void Report(const std::string& key, const std::string& nameKey, const std::string& name, bool isAccessory) {
    VantorParams params;
    params.Set(nameKey, name).Set("type", TypeName(isAccessory));
    PublisherEvents::VantorEvent(key, params, false);
}

void SetShown(Engine::Component* c, bool shown) {
    if (c) c->GetGameObject().SetActive(shown);
}

// An action button may sit in a holder with its lip under it; the holder is what comes and goes.
void SetButtonShown(Engine::Ui::Button* button, bool shown) {
    if (!button) return;
    Engine::Transform* parent = button->GetTransform().Parent();
    // Only a parent with the holder tag is switched. Any other parent may be shared, and hiding it
    // would take its other children along. With a holder, the button's own active flag is left
    // alone.
    if (parent && parent->GetGameObject().CompareTag(StoreActionHolderTag))
        parent->GetGameObject().SetActive(shown);
    else
        button->GetGameObject().SetActive(shown);
}

// Reads as 0 without a score manager, so the money label still has a number to show.
int32_t Balance() {
    const ScoreManager* score = FindService<ScoreManager>();
    return score ? score->GameScore() : 0;
}

}  // namespace

// The cast yields null for a null interface or another implementation; the set-up then carries on
// without items and logs a warning.
void StoreUIManager::Initialize(IGameFlow&, const std::shared_ptr<ResourceContainer>&, CameraManager* cameras,
                                ICosmeticManager* cosmetics) {
    Initialize(dynamic_cast<CosmeticManager*>(cosmetics), cameras);
}

void StoreUIManager::Initialize(CosmeticManager* cosmetics, CameraManager* cameras) {
    // A second call would connect every button again and make one click act twice.
    if (isInit) return;
    cosmeticManager = cosmetics;
    cameraManager = cameras;
    ListenToGameState();

    SetShown(descriptionText.Get(), false);
    SetShown(costText.Get(), false);
    // This button only states that the item is worn; WireButtons gives it no handler.
    if (Engine::Ui::Button* selected = selectedButton.Get()) selected->interactable = false;
    HideActionButtons();

    if (cosmetics) {
        for (const auto& ref : storeTabAccessoryList) {
            StoreTabAccessory* tab = ref.Get();
            if (!tab) continue;
            // The tab must be initialised before its buttons are asked for below, since that is
            // when they are created. Its OnTabOpen is linked afterwards, so the opening of a first
            // tab during set-up does not reach this listener.
            tab->Initialize(*cosmetics);
            buttonLinks += tab->OnTabOpen.Connect([this](StoreTabBase& opened) {
                // One tab is open across both lists: the opened one is skipped by address in its
                // own list, and every tab of the other kind is closed.
                for (const auto& other : storeTabAccessoryList)
                    if (other.Get() && other.Get() != &opened) other->CloseTab();
                for (const auto& other : storeTabCostumeList)
                    if (other.Get()) other->CloseTab();
            });
            for (StoreItemButtonAccessory* button : tab->AccessoryButtons()) {
                buttonLinks += button->OnAccessorySelect.Connect(
                    [this](StoreItemButtonAccessory& b, AccessoryData& item) { SelectAccessory(item, &b); });
                // OnChange belongs to the store, so the handler holds a reference and not a raw
                // pointer; a button that is gone is simply skipped.
                Engine::Ref<StoreItemButtonBase> weak(button);
                buttonLinks += OnChange.Connect([weak] {
                    if (StoreItemButtonBase* b = weak.Get()) b->UpdateButton();
                });
            }
        }
        for (const auto& ref : storeTabCostumeList) {
            StoreTabCostume* tab = ref.Get();
            if (!tab) continue;
            // Mirrors the accessory loop with the two lists swapped: build first, then link the
            // tab and its buttons.
            tab->Initialize(*cosmetics);
            buttonLinks += tab->OnTabOpen.Connect([this](StoreTabBase& opened) {
                for (const auto& other : storeTabCostumeList)
                    if (other.Get() && other.Get() != &opened) other->CloseTab();
                for (const auto& other : storeTabAccessoryList)
                    if (other.Get()) other->CloseTab();
            });
            for (StoreItemButtonCostume* button : tab->CostumeButtons()) {
                buttonLinks += button->OnCostumeSelect.Connect(
                    [this](StoreItemButtonCostume& b, CostumeData& item) { SelectCostume(item, &b); });
                Engine::Ref<StoreItemButtonBase> weak(button);
                buttonLinks += OnChange.Connect([weak] {
                    if (StoreItemButtonBase* b = weak.Get()) b->UpdateButton();
                });
            }
        }
    } else {
        Engine::Log::Warning("Store: no cosmetic manager; the store has nothing to show");
    }
    WireButtons();

    for (const auto& object : storeObjectList)
        if (Engine::GameObject* go = object.Get()) go->SetActive(false);
    SetShown(openButton.Get(), true);
    // Listeners learn that the store is closed without a call to CloseStore, so no report is sent
    // and neither the camera nor the game state is touched.
    OnStoreClose.Invoke();
    isInit = true;
    // If adverts exist but are not ready, this already links to their start, before a rewarded
    // item has been chosen.
    RefreshRewardedButton();
}

void StoreUIManager::WireButtons() {
    if (Engine::Ui::Button* b = openButton.Get()) buttonLinks += b->onClick.Connect([this] { OpenStore(); });
    if (Engine::Ui::Button* b = closeButton.Get())
        buttonLinks += b->onClick.Connect([this] { CloseStore(); });
    if (Engine::Ui::Button* b = buyButton.Get()) buttonLinks += b->onClick.Connect([this] { Buy(); });
    if (Engine::Ui::Button* b = rewardedButton.Get())
        buttonLinks += b->onClick.Connect([this] { GetRewarded(); });
    if (Engine::Ui::Button* b = freeButton.Get()) buttonLinks += b->onClick.Connect([this] { GetFree(); });
    if (Engine::Ui::Button* b = selectButton.Get()) buttonLinks += b->onClick.Connect([this] { Wear(); });
}

// Before the set-up there is nothing to do, as Initialize makes the link itself; afterwards this
// restores what OnDisable dropped.
void StoreUIManager::OnEnable() {
    if (isInit) ListenToGameState();
}

// Only the game state link goes. The button links stay until OnDestroy, so enabling again needs no
// new set-up.
void StoreUIManager::OnDisable() {
    stateLink.Disconnect();
}

void StoreUIManager::OnDestroy() {
    buttonLinks.Clear();
    moneyLinks.Clear();
    adsInitLink.Disconnect();
}

void StoreUIManager::ListenToGameState() {
    // Dropped first because both Initialize and OnEnable come here; if there is no handler now, no
    // old link remains either.
    stateLink.Disconnect();
    if (VantorCore::GameStateHandler* handler = VantorCore::GameStateHandler::Instance())
        stateLink = handler->OnGameStateChanged.Connect([this](GameState s) { CheckState(s); });
}

// An Init state that arrives while the store is open does not bring the open button back;
// CloseStore does that. States other than Init and InGame leave the button as it is.
void StoreUIManager::CheckState(GameState state) {
    if (state == GameState::Init && !storeIsOpen) SetShown(openButton.Get(), true);
    if (state == GameState::InGame) SetShown(openButton.Get(), false);
}

// Looks the item up by name on each call, so the store keeps no item pointer between clicks. Null
// means no manager, an empty name or, as callers allow for, no match.
CosmeticData* StoreUIManager::Find(const std::string& name, bool isAccessory) const {
    CosmeticManager* manager = cosmeticManager.Get();
    if (!manager || name.empty()) return nullptr;
    if (isAccessory) return manager->GetSpesificAccessoryData(name);
    return manager->GetSpecificCostumeData(name);
}

CosmeticData* StoreUIManager::CurrentCosmetic() const {
    return Find(currentName, currentIsAccessory);
}

void StoreUIManager::HideActionButtons() {
    for (const auto* ref : {&rewardedButton, &buyButton, &selectButton, &selectedButton, &freeButton})
        SetButtonShown(ref->Get(), false);
    SetShown(rewardedUnavailableText.Get(), false);
}

void StoreUIManager::SelectCostume(CostumeData& item, StoreItemButtonBase* clicked) {
    Select(item, false, clicked);
}

void StoreUIManager::SelectAccessory(AccessoryData& item, StoreItemButtonBase* clicked) {
    Select(item, true, clicked);
}

// Only previews and offers: nothing is bought or worn here. The name and kind are stored before
// ShowAction, because RefreshBuyButton reads them back through CurrentCosmetic.
void StoreUIManager::Select(CosmeticData& item, bool isAccessory, StoreItemButtonBase* clicked) {
    OnChange.Invoke();
    currentName = item.cosmeticName;
    currentIsAccessory = isAccessory;
    if (Engine::Ui::Label* title = titleText.Get()) title->SetText(item.storeName);
    Report("select_store_item", "cosmetic_name", item.storeName, isAccessory);

    Engine::Ui::Label* description = descriptionText.Get();
    if (description) {
        // The cast gives null for an accessory, whose description becomes empty and is hidden.
        // ShowAction comes later and may replace the text and show the label again for a locked
        // item.
        const auto* costume = dynamic_cast<const CostumeData*>(&item);
        description->SetText(costume ? costume->description : std::string());
        description->GetGameObject().SetActive(!isAccessory);
    }
    SetShown(costText.Get(), false);
    HideActionButtons();

    CosmeticManager* manager = cosmeticManager.Get();
    const CosmeticData* worn = nullptr;
    if (manager)
        worn = isAccessory ? static_cast<const CosmeticData*>(manager->GetCurrentAccessoryData())
                           : manager->GetCurrentCostumeData();
    // Worn is decided by name within the item's own kind, so a costume is never compared with the
    // current accessory.
    currentAction = ChooseStoreAction(item.flags, worn && worn->cosmeticName == item.cosmeticName);
    ShowAction(currentAction, item);

    OnChange.Invoke();
    // Comes after the last OnChange, so the clicked button gets its UpdateButton first and its
    // selected state second.
    if (clicked) clicked->Selected();
    OnSelect.Invoke(item, isAccessory);
}

// Adds to a cleared panel: callers must run HideActionButtons first, since no case hides what
// another one showed. A cost of 250 appears as "$250".
void StoreUIManager::ShowAction(StoreAction action, const CosmeticData& item) {
    switch (action) {
        case StoreAction::Locked:
            // Accessories have no description of their own, but a lock still says what lifts it.
            if (Engine::Ui::Label* description = descriptionText.Get()) {
                description->SetText(UnlockAtLevel + std::to_string(item.endGameRewardOrder));
                description->GetGameObject().SetActive(true);
            }
            break;
        case StoreAction::Select:
            SetButtonShown(selectButton.Get(), true);
            break;
        case StoreAction::Selected:
            SetButtonShown(selectedButton.Get(), true);
            break;
        case StoreAction::Buy:
            if (Engine::Ui::Label* cost = costText.Get()) {
                cost->SetText("$" + std::to_string(item.cost));
                cost->GetGameObject().SetActive(true);
            }
            SetButtonShown(buyButton.Get(), true);
            RefreshBuyButton();
            break;
        case StoreAction::Rewarded:
            SetButtonShown(rewardedButton.Get(), true);
            RefreshRewardedButton();
            break;
        case StoreAction::Free:
            SetButtonShown(freeButton.Get(), true);
            break;
        case StoreAction::None:
            break;
    }
}

void StoreUIManager::RefreshBuyButton() {
    const CosmeticData* item = CurrentCosmetic();
    // The action is part of the test, so a change of balance cannot enable the button once the
    // item has been bought and worn.
    if (Engine::Ui::Button* buy = buyButton.Get())
        buy->interactable = item && currentAction == StoreAction::Buy && CanAfford(Balance(), item->cost);
}

// Settles whether the offer can be taken, and shows or hides the note. The button's own visibility
// belongs to ShowAction and HideActionButtons.
void StoreUIManager::RefreshRewardedButton() {
    Engine::Ui::Button* button = rewardedButton.Get();
    IAdsManager* ads = FindService<IAdsManager>();
    const bool shown = currentAction == StoreAction::Rewarded;
    if (!ads) {
        // Adverts are not in this build: the offer is there, but it cannot be taken, and it says so.
        if (button) button->interactable = false;
        if (Engine::Ui::Label* note = rewardedUnavailableText.Get()) {
            note->SetText(NoAdvertText);
            note->GetGameObject().SetActive(shown);
        }
        return;
    }
    SetShown(rewardedUnavailableText.Get(), false);
    if (ads->IsAdsInit()) {
        if (button) button->interactable = true;
        return;
    }
    if (button) button->interactable = false;
    // This runs for each rewarded item chosen, and one waiting link is enough.
    if (adsInitLink.Connected()) return;
    // Fires once and then drops its own link. The button may be hidden at that moment; it is
    // enabled all the same and ready when a rewarded item is chosen.
    adsInitLink = ads->OnAdsInitAction().Connect([this] {
        if (Engine::Ui::Button* b = rewardedButton.Get()) b->interactable = true;
        adsInitLink.Disconnect();
    });
}

void StoreUIManager::RefreshMoney() {
    if (Engine::Ui::Label* money = moneyText.Get()) money->SetText(std::to_string(Balance()));
}

// Records ownership only. Payment, wearing and redrawing are left to the caller, because the three
// ways to get an item differ in them.
void StoreUIManager::Own(CosmeticData& item, bool isAccessory) {
    if (CosmeticManager* manager = cosmeticManager.Get()) {
        if (isAccessory)
            manager->PurchaseAccessory(item);
        else
            manager->PurchaseCostume(item);
    }
}

// The order is test, own, wear, pay, save.
void StoreUIManager::Buy() {
    CosmeticData* item = CurrentCosmetic();
    if (!item || currentAction != StoreAction::Buy) return;
    ScoreManager* score = FindService<ScoreManager>();
    // The button's state may be older than the balance: the money is tested again here.
    if (!score || !CanAfford(score->GameScore(), item->cost)) {
        Engine::Log::Info("Store: " + item->storeName + " costs " + std::to_string(item->cost) +
                          "; the balance is " + std::to_string(score ? score->GameScore() : 0));
        RefreshBuyButton();
        return;
    }
    const bool isAccessory = currentIsAccessory;
    // Must come before Wear, which returns at once unless the item's purchased flag is set.
    Own(*item, isAccessory);
    OnChange.Invoke();
    Wear();
    // Wear has already moved the action on to Selected, so a buy button refreshed by the score
    // event stays disabled.
    score->DecreaseScore(item->cost);
    // The score is copied after the deduction: with a balance of 300 and a cost of 250, the
    // progress written holds 50. Without a save host the purchase still stands for this run.
    if (IProgressSaveHost* host = FindService<IProgressSaveHost>()) {
        host->CopyScoreIntoProgress();
        host->WriteProgress();
    }
    RefreshMoney();
}

void StoreUIManager::GetRewarded() {
    const CosmeticData* item = CurrentCosmetic();
    if (!item || currentAction != StoreAction::Rewarded) return;
    IAdsManager* ads = FindService<IAdsManager>();
    if (!ads || !ads->IsAdsInit()) {
        RefreshRewardedButton();
        Engine::Log::Info(std::string("Store: ") + NoAdvertText);
        return;
    }
    auto reward = std::make_shared<StoreAdReward>();
    // Listening first: an advert may report its end before PlayRewardedAd returns.
    Engine::Ref<StoreUIManager> self(this);
    // Name and kind are copied for the callback, because the player may choose another item before
    // the advert ends and the reward belongs to the one it was started for.
    const std::string name = item->cosmeticName;
    const bool isAccessory = currentIsAccessory;
    reward->OnRewardedSuccess.Connect([self, name, isAccessory] {
        if (StoreUIManager* store = self.Get()) store->RewardedSuccess(name, isAccessory);
    });
    ads->PlayRewardedAd(reward);
}

// Works from the name it is given, not from the current choice. An item that can no longer be
// found gives no reward and no report.
void StoreUIManager::RewardedSuccess(const std::string& name, bool isAccessory) {
    CosmeticData* item = Find(name, isAccessory);
    if (!item) return;
    Own(*item, isAccessory);
    Report("rw_store_purchase", "store_name", item->storeName, isAccessory);
    OnChange.Invoke();
    // Wears the item only if it is still the chosen one; otherwise it is owned, and the panel for
    // the other item stays as it is. Both parts are compared, as a costume and an accessory could
    // share a name.
    if (name == currentName && isAccessory == currentIsAccessory) {
        currentAction = StoreAction::Select;
        Wear();
    }
    PlayFx::StorePurchase();
    OnCosmeticPurchased.Invoke(*item);
}

void StoreUIManager::GetFree() {
    CosmeticData* item = CurrentCosmetic();
    if (!item || currentAction != StoreAction::Free) return;
    Own(*item, currentIsAccessory);
    OnChange.Invoke();
    Wear();
}

// The last step of buying, earning and getting for free, and the select button's own handler. It
// acts on the current choice and does nothing for an item not yet owned.
void StoreUIManager::Wear() {
    CosmeticData* item = CurrentCosmetic();
    CosmeticManager* manager = cosmeticManager.Get();
    if (!item || !manager || !item->flags.purchased) return;
    if (currentIsAccessory)
        manager->ChangeCurrentAccessory(item->cosmeticName);
    else
        manager->ChangeCurrentCostume(item->cosmeticName);
    HideActionButtons();
    // Set before OnChange, so listeners and later refreshes see the finished state.
    currentAction = StoreAction::Selected;
    SetButtonShown(selectedButton.Get(), true);
    OnChange.Invoke();
    PlayFx::StoreSelect();
    // Remembered until CloseStore, which then also fires OnStoreCloseWithChanges.
    isCurrentChange = true;
    Report(currentIsAccessory ? "store_use_accessory" : "store_use_costume", "store_name", item->storeName,
           currentIsAccessory);
}

void StoreUIManager::OpenStore() {
    if (!isInit) {
        Engine::Log::Warning("Store: opened before it was set up; ignored");
        return;
    }
    // Opened again while open (the button and a forced opening in one frame, say): the state to go
    // back to is the one before the first opening, so nothing changes.
    if (storeIsOpen) return;
    storeIsOpen = true;
    // Unscaled time, so the reported duration does not depend on the game's time scale.
    storeOpenTime = Engine::Time::UnscaledTime();
    PublisherEvents::VantorEvent("store_open", std::nullopt, false);

    for (const auto& object : storeObjectList)
        if (Engine::GameObject* go = object.Get()) go->SetActive(true);
    SetShown(openButton.Get(), false);

    HideActionButtons();
    SetShown(costText.Get(), false);
    CosmeticManager* manager = cosmeticManager.Get();
    // The store opens on the worn costume even if an accessory was the last choice. The fields are
    // set directly and not through Select, so no selection is reported.
    if (const CostumeData* worn = manager ? manager->GetCurrentCostumeData() : nullptr) {
        currentName = worn->cosmeticName;
        currentIsAccessory = false;
        currentAction = StoreAction::Selected;
        if (Engine::Ui::Label* title = titleText.Get()) title->SetText(worn->storeName);
        if (Engine::Ui::Label* description = descriptionText.Get()) {
            description->SetText(worn->description);
            description->GetGameObject().SetActive(true);
        }
    }
    SetButtonShown(selectedButton.Get(), true);

    MoveCameraToPodium();
    for (const auto& tab : storeTabCostumeList)
        if (tab.Get()) tab->SetTabHorizontalPosition();
    for (const auto& tab : storeTabAccessoryList)
        if (tab.Get()) tab->SetTabHorizontalPosition();

    if (VantorCore::GameStateHandler* handler = VantorCore::GameStateHandler::Instance()) {
        // Read before the change, or CloseStore would go back to the Store state.
        oldState = handler->CurrentState();
        handler->ChangeGameState(GameState::Store);
    }
    StartUpgradeManager* panel = FindService<StartUpgradeManager>();
    // Remembered so that CloseStore reopens the panel only if it was showing.
    startPanelWasShown = panel && panel->IsShown();
    if (startPanelWasShown) panel->Close();

    // Cleared before connecting, so a balance change refreshes the label once. The links last only
    // while the store is open.
    moneyLinks.Clear();
    if (ScoreManager* score = FindService<ScoreManager>()) {
        auto refresh = [this](ScoreManager&) {
            RefreshMoney();
            RefreshBuyButton();
        };
        moneyLinks += score->OnScoreIncreased.Connect(refresh);
        moneyLinks += score->OnScoreDecreased.Connect(refresh);
    }
    RefreshMoney();
    OnStoreOpen.Invoke();
    OnChange.Invoke();
    if (const CosmeticData* item = CurrentCosmetic()) OnSelect.Invoke(*item, false);
}

void StoreUIManager::CloseStore() {
    if (!storeIsOpen) return;
    // Cleared before the state change below, so that CheckState can show the open button if the
    // state returned to is Init.
    storeIsOpen = false;
    VantorParams params;
    // Whole seconds: 12.6 is sent as 13.
    params.Set("duration", Engine::RoundToInt(Engine::Time::UnscaledTime() - storeOpenTime));
    PublisherEvents::VantorEvent("store_close", params, false);

    for (const auto& object : storeObjectList)
        if (Engine::GameObject* go = object.Get()) go->SetActive(false);
    // Shown before the old state returns, so a change back to InGame can hide it again through
    // CheckState.
    SetShown(openButton.Get(), true);
    moneyLinks.Clear();

    MoveCameraBack();
    if (VantorCore::GameStateHandler* handler = VantorCore::GameStateHandler::Instance())
        handler->ChangeGameState(oldState);
    if (startPanelWasShown)
        if (StartUpgradeManager* panel = FindService<StartUpgradeManager>()) panel->Open();
    startPanelWasShown = false;

    OnStoreClose.Invoke();
    // Sent in addition to OnStoreClose and after it; the flag is then reset, so the next visit
    // starts without changes.
    if (isCurrentChange) OnStoreCloseWithChanges.Invoke();
    isCurrentChange = false;
}

// Does nothing without a camera manager or a podium pose, and the store still opens.
void StoreUIManager::MoveCameraToPodium() {
    CameraManager* cameras = cameraManager.Get();
    Engine::Transform* pose = podiumCameraTransform.Get();
    if (!cameras || !pose) return;
    // The player camera's pose and the blend time are recorded before the store camera is looked
    // up, because MoveCameraBack restores them even when there is no Special1 camera.
    if (Engine::VirtualCamera* player = cameras->GetCameraByState(CameraStateHelper::Preparing)) {
        playerCameraPosition = player->GetTransform().Position();
        playerCameraRotation = player->GetTransform().Rotation();
    }
    if (Engine::StateDrivenCamera* rig = cameras->StateDrivenCamera())
        blendTimeBeforeOpen = rig->DefaultBlend().time;
    Engine::VirtualCamera* store = cameras->GetCameraByState(CameraStateHelper::Special1);
    if (!store) return;
    // The store camera follows the ball like the others; for the store it follows an anchor
    // placed so that its offset lands it on the podium camera's spot, and it looks at the podium.
    if (!cameraAnchor) {
        Engine::GameObject* anchor = Engine::World::Current().CreateObject("StoreCameraAnchor", pose);
        cameraAnchor = anchor;
    }
    Engine::Transform& anchor = cameraAnchor->GetTransform();
    anchor.SetRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // With a podium spot at height 900 and an offset of 5 upwards, the anchor goes to 895, and
    // following it at that offset gives 900 again.
    anchor.SetPosition(pose->Position() - store->FollowOffset());
    cameras->ChangeEaseInOutTime(0.0f);
    cameras->SetFollowForSingleCamera(CameraStateHelper::Special1, &anchor);
    cameras->SetAimForSingleCamera(CameraStateHelper::Special1, podiumLookTarget.Get());
    cameras->ChangeCameraState(CameraStateHelper::Special1);
    // Places the camera on the spot at once, so it does not have to travel there from its last
    // position.
    store->ForceCameraPosition(pose->Position(), pose->Rotation());
}

void StoreUIManager::MoveCameraBack() {
    CameraManager* cameras = cameraManager.Get();
    // The same two conditions as in MoveCameraToPodium: if they fail, nothing was moved and there
    // is nothing to restore.
    if (!cameras || !podiumCameraTransform) return;
    cameras->SetFollowForSingleCamera(CameraStateHelper::Special1, nullptr);
    cameras->SetAimForSingleCamera(CameraStateHelper::Special1, nullptr);
    cameras->ChangeCameraState(CameraStateHelper::Preparing);
    if (Engine::VirtualCamera* player = cameras->GetCameraByState(CameraStateHelper::Preparing))
        player->ForceCameraPosition(playerCameraPosition, playerCameraRotation);
    // Restored after the switch back, so the change to the player camera is requested while the
    // time is still the store's zero.
    cameras->ChangeEaseInOutTime(blendTimeBeforeOpen);
}

}  // namespace Game
