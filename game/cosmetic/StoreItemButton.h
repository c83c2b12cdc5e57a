#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/cosmetic/CosmeticData.h"

namespace Game {

class CosmeticManager;

// One look of an item button's background: a sliced sprite and its tint.
struct StoreButtonSkin {
    Engine::Ui::SlicedSprite sprite;
    Engine::Color color = Engine::Colors::White;
};

// A button in a store row: the item's icon (its silhouette while locked, with a lock and the level
// that unlocks it), its name, and a background telling owned, worn, unlocked and selected apart.
// It holds the item by name and reads it from the cosmetic manager when asked, so it never points
// at an item the manager has let go.
class StoreItemButtonBase : public Engine::Component {
public:
    static constexpr float ClickPunchSeconds = 0.18f;
    static constexpr float ClickPunchDepth = 0.08f;

    Engine::Ref<Engine::Ui::Button> itemButton;
    Engine::Ref<Engine::Ui::Image> backgroundImage;
    Engine::Ref<Engine::Ui::Image> itemImageSprite;
    Engine::Ref<Engine::GameObject> lockImage;
    StoreButtonSkin showedSprite, unlockedSprite, useSprite, selectedSprite, purchasedSprite;
    Engine::Ref<Engine::Ui::Label> unlockLevelText;
    // What the level label sits on (its badge); shown and hidden with it.
    Engine::Ref<Engine::GameObject> unlockLevelRoot;
    Engine::Ref<Engine::Ui::Label> cosmeticNameText;

    // The row's own look for this button (the tab hands every button the same one).
    virtual void Initialize(const StoreButtonSkin& buttonSprite);
    void Initialize(const StoreButtonSkin& buttonSprite, CosmeticManager& manager, const CosmeticData& item,
                    bool isDefaultCosmetic);

    virtual void UpdateButton();
    // Selects this button when its item is the one worn.
    virtual void CheckIsCurrent();
    virtual void FireOnItemSelect();
    void Selected();

    // The item as the manager holds it now; null once the manager is gone.
    CosmeticData* Data() const;
    const std::string& ItemName() const { return itemName; }
    bool IsDefault() const { return isDefault; }
    bool IsWorn() const;
    virtual ICosmeticData::Kind Kind() const = 0;

    Engine::Event<StoreItemButtonBase&, CosmeticData&> OnItemSelect;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    virtual void FireTypedSelect(CosmeticData&) {}

private:
    void PlayClick();
    void ShowLevel(bool shown);

    Engine::Ref<CosmeticManager> cosmeticManager;
    std::string itemName;
    bool isDefault = false;
    float punchElapsed = -1.0f;
    Engine::ScopedConnection clickLink;
};

class StoreItemButtonCostume final : public StoreItemButtonBase {
public:
    ICosmeticData::Kind Kind() const override { return ICosmeticData::Kind::Costume; }
    Engine::Event<StoreItemButtonCostume&, CostumeData&> OnCostumeSelect;

protected:
    void FireTypedSelect(CosmeticData& item) override;
};

class StoreItemButtonAccessory final : public StoreItemButtonBase {
public:
    ICosmeticData::Kind Kind() const override { return ICosmeticData::Kind::Accessory; }
    Engine::Event<StoreItemButtonAccessory&, AccessoryData&> OnAccessorySelect;

protected:
    void FireTypedSelect(CosmeticData& item) override;
};

// The state a button shows for an item, from its flags (first match wins), before the worn mark.
enum class StoreButtonLook { Locked, Unlocked, Owned, Hidden };
StoreButtonLook ChooseButtonLook(const CosmeticFlags& flags, bool isDefault);

}  // namespace Game
