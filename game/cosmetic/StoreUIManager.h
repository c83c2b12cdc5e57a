#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameState.h"
#include "game/cosmetic/CosmeticData.h"
#include "game/cosmetic/StoreAction.h"
#include "game/cosmetic/StoreTab.h"
#include "game/level/IStoreUIManager.h"

namespace Game {

class CameraManager;
class CosmeticManager;

// The tag of an action button's holder (the button with its lip), which is shown and hidden whole.
inline constexpr const char* StoreActionHolderTag = "StoreActionHolder";

// The store screen: tabs of costumes and accessories, the selected item on the podium with its
// name, description and the one thing that can be done with it (wear it, buy it, get it for an
// advert or for free, or the level that unlocks it). While it is open the game is in the Store
// state and the camera looks at the podium; closing it puts back the state and the view it left.
class StoreUIManager : public Engine::Component, public IStoreUIManager {
public:
    static constexpr const char* UnlockAtLevel = "Unlock at Level ";
    static constexpr const char* NoAdvertText = "no advert available";

    // Authored.
    std::vector<Engine::Ref<StoreTabAccessory>> storeTabAccessoryList;
    std::vector<Engine::Ref<StoreTabCostume>> storeTabCostumeList;
    Engine::Ref<Engine::Ui::Label> descriptionText, titleText, costText;
    Engine::Ref<Engine::Ui::Button> rewardedButton, buyButton, selectButton, selectedButton, freeButton;
    // Said under the advert button while no advert can be played.
    Engine::Ref<Engine::Ui::Label> rewardedUnavailableText;
    // The store's own money counter: the game's is part of the hidden in-game panel.
    Engine::Ref<Engine::Ui::Label> moneyText;
    Engine::Ref<Engine::Transform> podiumCameraTransform;
    // What the store camera keeps looking at (the podium's spot).
    Engine::Ref<Engine::Transform> podiumLookTarget;
    std::vector<Engine::Ref<Engine::GameObject>> storeObjectList;
    Engine::Ref<Engine::Ui::Button> openButton, closeButton;

    // The start-up step, after the cosmetic manager.
    void Initialize(IGameFlow& game, const std::shared_ptr<ResourceContainer>& resources,
                    CameraManager* cameras, ICosmeticManager* cosmetics) override;
    // The same without a game manager (tools and tests).
    void Initialize(CosmeticManager* cosmetics, CameraManager* cameras);

    void OpenStore() override;
    void CloseStore() override;

    bool StoreIsOpen() const { return storeIsOpen; }
    bool IsInit() const { return isInit; }
    // The selected item, as the cosmetic manager holds it; null when nothing is selected.
    CosmeticData* CurrentCosmetic() const;
    StoreAction CurrentAction() const { return currentAction; }

    // What an item button's click does.
    void SelectCostume(CostumeData& item, StoreItemButtonBase* clicked);
    void SelectAccessory(AccessoryData& item, StoreItemButtonBase* clicked);
    // What the action buttons do, for the selected item.
    void Buy();
    void GetRewarded();
    void GetFree();
    void Wear();

    const std::vector<Engine::Ref<StoreTabCostume>>& CostumeTabs() const { return storeTabCostumeList; }
    const std::vector<Engine::Ref<StoreTabAccessory>>& AccessoryTabs() const { return storeTabAccessoryList; }

    Engine::Event<> OnChange;
    Engine::Event<const CosmeticData&, bool> OnSelect;
    Engine::Event<> OnStoreOpen;
    Engine::Event<> OnStoreClose;
    Engine::Event<> OnStoreCloseWithChanges;
    Engine::Event<const CosmeticData&> OnCosmeticPurchased;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Select(CosmeticData& item, bool isAccessory, StoreItemButtonBase* clicked);
    void ShowAction(StoreAction action, const CosmeticData& item);
    void HideActionButtons();
    void RefreshRewardedButton();
    void RefreshBuyButton();
    void RefreshMoney();
    void RewardedSuccess(const std::string& name, bool isAccessory);
    void Own(CosmeticData& item, bool isAccessory);
    void CheckState(VantorCore::GameState state);
    void ListenToGameState();
    void WireButtons();
    void MoveCameraToPodium();
    void MoveCameraBack();
    CosmeticData* Find(const std::string& name, bool isAccessory) const;

    Engine::Ref<CosmeticManager> cosmeticManager;
    Engine::Ref<CameraManager> cameraManager;
    std::string currentName;
    bool currentIsAccessory = false;
    StoreAction currentAction = StoreAction::None;
    bool storeIsOpen = false;
    bool isInit = false;
    bool isCurrentChange = false;
    bool startPanelWasShown = false;
    VantorCore::GameState oldState = VantorCore::GameState::Init;
    double storeOpenTime = 0.0;
    Engine::Vec3 playerCameraPosition{0.0f};
    Engine::Quat playerCameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float blendTimeBeforeOpen = 0.0f;
    Engine::Ref<Engine::GameObject> cameraAnchor;
    Engine::ScopedConnection stateLink;
    Engine::ScopedConnection adsInitLink;
    Engine::Subscriptions buttonLinks;  // for the screen's life
    Engine::Subscriptions moneyLinks;
};

}  // namespace Game
