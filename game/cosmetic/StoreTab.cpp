/*
 * Fills a store tab with item buttons and switches it between its open and closed look. Initialize
 * takes the cosmetic manager's list, instantiates a prefab per item under itemButtonParent, keeps
 * references in tabButtonList, and then FinishInitialize links the tab's own button and settles
 * the starting state. OpenTab shows the row and fires OnTabOpen; a tab does not close its
 * siblings, so whoever listens to that event has to. The costume and accessory tabs share all of
 * this and differ in the list they read, the button type and an extra typed event.
 */
#include "game/cosmetic/StoreTab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/storage/Log.h"
#include "game/cosmetic/CosmeticManager.h"

namespace Game {

namespace {

// Button must offer Initialize(skin, manager, item, isDefault) and Data a cosmeticName. Null items
// and prefabs without a Button component add nothing to out, so out can be shorter than items.
template <class Button, class Data>
void BuildButtons(const std::string& prefab, Engine::Transform* parent, const StoreButtonSkin& skin,
                  CosmeticManager& manager, const std::vector<Data*>& items, const Data* defaultItem,
                  std::vector<Engine::Ref<StoreItemButtonBase>>& out) {
    // Tested once before the loop, so a missing prefab logs one error, not one for each item. The
    // caller still runs FinishInitialize, so the tab opens and closes with an empty row.
    if (!Engine::Prefabs::Has(prefab)) {
        Engine::Log::Error("Store: no item button prefab \"" + prefab + "\"; the tab stays empty");
        return;
    }
    for (Data* item : items) {
        if (!item) continue;
        Engine::GameObject* go = Engine::Instantiate(prefab, parent);
        Button* button = go ? go->GetComponent<Button>() : nullptr;
        if (!button) continue;
        // The default is matched by name, not by address; with no default item, no button is
        // marked.
        const bool isDefault = defaultItem && item->cosmeticName == defaultItem->cosmeticName;
        button->Initialize(skin, manager, *item, isDefault);
        out.emplace_back(button);
    }
}

template <class T>
std::vector<T*> Typed(const std::vector<Engine::Ref<StoreItemButtonBase>>& list) {
    std::vector<T*> out;
    for (const auto& ref : list)
        if (auto* b = dynamic_cast<T*>(ref.Get())) out.push_back(b);
    return out;
}

}  // namespace

void StoreTabBase::Initialize(CosmeticManager&) {
    FinishInitialize();
}

// Runs after the buttons are built. The room is hidden first and comes back only if this is the
// first tab.
void StoreTabBase::FinishInitialize() {
    if (Engine::GameObject* room = showRoomParent.Get()) room->SetActive(false);
    // The click goes through the virtual OpenTab, so a derived tab also fires its typed event and
    // checks its buttons.
    if (Engine::Ui::Button* button = tabButton.Get())
        tabClick = button->onClick.Connect([this] { OpenTab(); });
    // The qualified call skips the derived override: at set-up only the base opening runs, without
    // the typed event or CheckIsCurrent.
    if (isFirstTab)
        StoreTabBase::OpenTab();
    else
        CloseTab();
}

void StoreTabBase::Skin(bool active) {
    const StoreButtonSkin& skin = active ? tabButtonActiveSprite : tabButtonDeActiveSprite;
    if (Engine::Ui::Image* image = buttonImage.Get()) {
        // A skin without an image keeps the current sprite and changes only the colour.
        if (skin.sprite.image) image->SetSprite(skin.sprite);
        image->color = skin.color;
    }
    if (Engine::Ui::Label* text = buttonText.Get())
        text->color = active ? tabTextActiveColor : tabTextDeActiveColor;
}

void StoreTabBase::OpenTab() {
    open = true;
    if (Engine::GameObject* room = showRoomParent.Get()) room->SetActive(true);
    if (Engine::Ui::ScrollRect* scroll = scrollRect.Get()) scroll->GetGameObject().SetActive(true);
    SetTabHorizontalPosition();
    Skin(true);
    // Fired last, when the tab is already showing, so listeners can close the others by comparing
    // against the tab passed in.
    OnTabOpen.Invoke(*this);
}

// Fires no event, so closing siblings from an OnTabOpen listener cannot start a loop.
void StoreTabBase::CloseTab() {
    open = false;
    if (Engine::GameObject* room = showRoomParent.Get()) room->SetActive(false);
    Skin(false);
    if (Engine::Ui::ScrollRect* scroll = scrollRect.Get()) scroll->GetGameObject().SetActive(false);
}

void StoreTabBase::SetTabHorizontalPosition() {
    if (Engine::Ui::ScrollRect* scroll = scrollRect.Get()) {
        // Any scrolling still under way is stopped first, or it could carry the row away from the
        // start again.
        scroll->StopMovement();
        scroll->SetHorizontalNormalizedPosition(0.0f);
    }
}

// Buttons whose reference no longer resolves are left out, so the result holds no null pointers.
std::vector<StoreItemButtonBase*> StoreTabBase::GetItemButtonList() const {
    std::vector<StoreItemButtonBase*> out;
    for (const auto& ref : tabButtonList)
        if (StoreItemButtonBase* b = ref.Get()) out.push_back(b);
    return out;
}

void StoreTabCostume::Initialize(CosmeticManager& cosmeticManager) {
    const std::vector<CostumeData*> items = cosmeticManager.GetCostumeDataList();
    // An empty list leaves the tab as it is for the whole run: nothing to open.
    if (items.empty()) return;
    const CostumeData* defaultItem = cosmeticManager.DefaultCostume();
    BuildButtons<StoreItemButtonCostume>(storeItemButtonCostume, itemButtonParent.Get(), itemButtonSprite,
                                         cosmeticManager, items, defaultItem, tabButtonList);
    FinishInitialize();
}

void StoreTabCostume::OpenTab() {
    StoreTabBase::OpenTab();
    OnCostumeTabOpen.Invoke(*this);
    // Checked on each opening, since the worn item may have changed while the tab was closed.
    for (StoreItemButtonBase* b : GetItemButtonList()) b->CheckIsCurrent();
}

std::vector<StoreItemButtonCostume*> StoreTabCostume::CostumeButtons() const {
    return Typed<StoreItemButtonCostume>(tabButtonList);
}

void StoreTabAccessory::Initialize(CosmeticManager& cosmeticManager) {
    const std::vector<AccessoryData*> items = cosmeticManager.GetAccessoryDataList();
    if (items.empty()) return;
    const AccessoryData* defaultItem = cosmeticManager.DefaultAccessory();
    BuildButtons<StoreItemButtonAccessory>(storeItemButtonAccessory, itemButtonParent.Get(), itemButtonSprite,
                                           cosmeticManager, items, defaultItem, tabButtonList);
    FinishInitialize();
}

void StoreTabAccessory::OpenTab() {
    StoreTabBase::OpenTab();
    OnAccessoryTabOpen.Invoke(*this);
    for (StoreItemButtonBase* b : GetItemButtonList()) b->CheckIsCurrent();
}

std::vector<StoreItemButtonAccessory*> StoreTabAccessory::AccessoryButtons() const {
    return Typed<StoreItemButtonAccessory>(tabButtonList);
}

}  // namespace Game
