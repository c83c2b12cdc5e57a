/*
 * Drives one item button of a store row. Initialize binds it to an item by name, UpdateButton
 * turns the item's flags into a look and lays the matching skin over the resting one, and a click
 * reports the item through a general event and then a typed one. The manager is asked for the item
 * each time, so UpdateButton must be called again after a purchase or a change of costume for the
 * look to follow.
 */
#include "game/cosmetic/StoreItemButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/presentation/effects/PlayFx.h"

namespace Game {

// Ownership is tested first, so a purchased item that was never unlocked still reads Owned, and
// the default item does so whatever its flags are.
StoreButtonLook ChooseButtonLook(const CosmeticFlags& flags, bool isDefault) {
    if (flags.purchased || isDefault) return StoreButtonLook::Owned;
    if (flags.showed && !flags.unlocked) return StoreButtonLook::Locked;
    if (flags.unlocked) return StoreButtonLook::Unlocked;
    // An item on sale that was never a silhouette would otherwise be hidden, and what the store
    // lists for sale could never be bought.
    if (flags.priced || flags.rewarded || flags.free) return StoreButtonLook::Unlocked;
    return StoreButtonLook::Hidden;
}

namespace {

// A skin without an image changes just the tint and leaves the sprite that is already there.
void Apply(Engine::Ui::Image* image, const StoreButtonSkin& skin) {
    if (!image) return;
    if (skin.sprite.image) image->SetSprite(skin.sprite);
    image->color = skin.color;
}

void ShowPart(Engine::Component* c, bool shown) {
    if (c) c->GetGameObject().SetActive(shown);
}

}  // namespace

void StoreItemButtonBase::Awake() {
    if (Engine::Ui::Button* button = itemButton.Get())
        clickLink = button->onClick.Connect([this] {
            FireOnItemSelect();
            PlayClick();
        });
}

void StoreItemButtonBase::Initialize(const StoreButtonSkin& buttonSprite) {
    // The row's look is the resting background; the state skins are laid over it by UpdateButton.
    if (!showedSprite.sprite.image) showedSprite = buttonSprite;
    Apply(backgroundImage.Get(), showedSprite);
}

void StoreItemButtonBase::Initialize(const StoreButtonSkin& buttonSprite, CosmeticManager& manager,
                                     const CosmeticData& item, bool isDefaultCosmetic) {
    Initialize(buttonSprite);
    cosmeticManager = &manager;
    itemName = item.cosmeticName;
    isDefault = isDefaultCosmetic;
    if (Engine::Ui::Label* name = cosmeticNameText.Get()) name->SetText(item.storeName);
    if (Engine::Ui::Label* level = unlockLevelText.Get()) {
        level->SetText("Lv" + std::to_string(item.endGameRewardOrder));
    }
    // The level is shown for any level-end reward at first; UpdateButton then hides it again if
    // the item is unlocked or owned, so this call has to come before it.
    ShowLevel(item.endGameReward);
    UpdateButton();
}

CosmeticData* StoreItemButtonBase::Data() const {
    CosmeticManager* manager = cosmeticManager.Get();
    if (!manager) return nullptr;
    if (Kind() == ICosmeticData::Kind::Costume) return manager->GetSpecificCostumeData(itemName);
    return manager->GetSpesificAccessoryData(itemName);
}

bool StoreItemButtonBase::IsWorn() const {
    CosmeticManager* manager = cosmeticManager.Get();
    if (!manager) return false;
    // The cast gives both branches of the conditional one pointer type, as the two getters return
    // different classes.
    const CosmeticData* worn = Kind() == ICosmeticData::Kind::Costume
                                   ? static_cast<const CosmeticData*>(manager->GetCurrentCostumeData())
                                   : manager->GetCurrentAccessoryData();
    return worn && worn->cosmeticName == itemName;
}

void StoreItemButtonBase::UpdateButton() {
    const CosmeticData* item = Data();
    if (!item) {
        GetGameObject().SetActive(false);
        return;
    }
    Engine::Ui::Image* background = backgroundImage.Get();
    Engine::Ui::Image* icon = itemImageSprite.Get();
    Engine::GameObject* lock = lockImage.Get();
    // Lock, background and icon go back to their resting state first, since the button may have
    // shown another look before and the cases below set just what differs.
    if (lock) lock->SetActive(false);
    Apply(background, showedSprite);
    if (icon) icon->sprite = item->CosmeticSprite();

    switch (ChooseButtonLook(item->flags, isDefault)) {
        case StoreButtonLook::Locked:
            if (lock) lock->SetActive(true);
            if (icon) icon->sprite = item->SiluetSprite();
            break;
        case StoreButtonLook::Unlocked:
            Apply(background, unlockedSprite);
            ShowLevel(false);
            break;
        case StoreButtonLook::Owned:
            ShowLevel(false);
            if (Engine::Ui::Button* button = itemButton.Get()) button->interactable = true;
            Apply(background, purchasedSprite);
            break;
        case StoreButtonLook::Hidden:
            GetGameObject().SetActive(false);
            return;
    }
    GetGameObject().SetActive(true);
    // The worn mark goes on last, over the owned or unlocked skin. Hidden has already returned by
    // now.
    if (IsWorn()) Apply(background, useSprite);
}

void StoreItemButtonBase::ShowLevel(bool shown) {
    ShowPart(unlockLevelText.Get(), shown);
    if (Engine::GameObject* badge = unlockLevelRoot.Get()) badge->SetActive(shown);
}

void StoreItemButtonBase::CheckIsCurrent() {
    if (IsWorn()) FireOnItemSelect();
}

void StoreItemButtonBase::FireOnItemSelect() {
    CosmeticData* item = Data();
    if (!item) return;
    // General listeners hear of the selection before the typed ones.
    OnItemSelect.Invoke(*this, *item);
    FireTypedSelect(*item);
}

void StoreItemButtonBase::Selected() {
    // Lasts until the next UpdateButton, which lays the state skin over it again.
    Apply(backgroundImage.Get(), selectedSprite);
}

void StoreItemButtonBase::PlayClick() {
    punchElapsed = 0.0f;
    PlayFx::StoreButtonClick();
}

void StoreItemButtonBase::Update() {
    if (punchElapsed < 0.0f) return;
    // Unscaled: the store is a menu, it answers whatever the game's clock does.
    punchElapsed += Engine::Time::UnscaledDeltaTime();
    // Half a sine wave: the scale dips from 1 to 0.92 at 0.09 s and is back at 1 after 0.18 s. A
    // negative punchElapsed means no punch is running.
    const float u = std::min(punchElapsed / ClickPunchSeconds, 1.0f);
    GetTransform().SetLocalScale(Engine::Vec3(1.0f - ClickPunchDepth * std::sin(u * 3.14159265f)));
    if (u >= 1.0f) punchElapsed = -1.0f;
}

void StoreItemButtonBase::OnDisable() {
    // A button hidden in mid-punch gets no more updates, so its scale is restored here or it would
    // come back shrunken.
    if (punchElapsed >= 0.0f) GetTransform().SetLocalScale(Engine::Vec3(1.0f));
    punchElapsed = -1.0f;
}

void StoreItemButtonCostume::FireTypedSelect(CosmeticData& item) {
    // An item of the other kind fails the cast and raises no typed event.
    if (auto* costume = dynamic_cast<CostumeData*>(&item)) OnCostumeSelect.Invoke(*this, *costume);
}

void StoreItemButtonAccessory::FireTypedSelect(CosmeticData& item) {
    if (auto* accessory = dynamic_cast<AccessoryData*>(&item)) OnAccessorySelect.Invoke(*this, *accessory);
}

}  // namespace Game
