#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/cosmetic/CosmeticFlags.h"
#include "game/cosmetic/StoreItemButton.h"

namespace Game {

class CosmeticManager;

// One tab of the store: its button, its scrolling row of item buttons (built once, from the
// cosmetic manager's list when the store is set up) and what it shows while open.
class StoreTabBase : public Engine::Component {
public:
    CosmeticType tabCosmeticType = CosmeticType::Costume;
    Engine::Ref<Engine::GameObject> showRoomParent;
    StoreButtonSkin tabButtonActiveSprite, tabButtonDeActiveSprite;
    Engine::Color tabTextActiveColor = Engine::Colors::White;
    Engine::Color tabTextDeActiveColor = Engine::Colors::White;
    Engine::Ref<Engine::Ui::ScrollRect> scrollRect;
    Engine::Ref<Engine::Ui::Button> tabButton;
    Engine::Ref<Engine::Ui::Image> buttonImage;
    Engine::Ref<Engine::Ui::Label> buttonText;
    Engine::Ref<Engine::Transform> itemButtonParent;
    StoreButtonSkin itemButtonSprite;
    bool isFirstTab = false;

    virtual void Initialize(CosmeticManager& cosmeticManager);
    virtual void OpenTab();
    void CloseTab();
    // Back to the start of the row.
    void SetTabHorizontalPosition();
    std::vector<StoreItemButtonBase*> GetItemButtonList() const;
    CosmeticType TabCosmeticType() const { return tabCosmeticType; }
    bool IsOpen() const { return open; }

    Engine::Event<StoreTabBase&> OnTabOpen;

protected:
    void OnDestroy() override { tabClick.Disconnect(); }
    // The base part of the set-up, once the buttons are made.
    void FinishInitialize();
    std::vector<Engine::Ref<StoreItemButtonBase>> tabButtonList;

private:
    void Skin(bool active);
    bool open = false;
    Engine::ScopedConnection tabClick;
};

class StoreTabCostume final : public StoreTabBase {
public:
    std::string storeItemButtonCostume;  // prefab of an item button

    void Initialize(CosmeticManager& cosmeticManager) override;
    void OpenTab() override;
    std::vector<StoreItemButtonCostume*> CostumeButtons() const;

    Engine::Event<StoreTabCostume&> OnCostumeTabOpen;
};

class StoreTabAccessory final : public StoreTabBase {
public:
    std::string storeItemButtonAccessory;  // prefab of an item button

    void Initialize(CosmeticManager& cosmeticManager) override;
    void OpenTab() override;
    std::vector<StoreItemButtonAccessory*> AccessoryButtons() const;

    Engine::Event<StoreTabAccessory&> OnAccessoryTabOpen;
};

}  // namespace Game
