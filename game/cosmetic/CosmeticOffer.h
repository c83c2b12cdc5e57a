#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"

namespace Game {

class CosmeticData;

// A cosmetic as a popup offer: its title, icon and preview, and what happens when the player
// claims or declines it. The item is kept by copy of what the offer shows, so the offer never
// points into the cosmetic manager.
class CosmeticOffer {
public:
    enum class PurchaseType { Single };
    using Callbacks = std::vector<std::function<void()>>;

    CosmeticOffer(const CosmeticData* targetData, Engine::GameObject* targetObject);

    std::string GetOfferName() const { return hasItem ? storeName : "Null"; }
    Engine::ImagePtr GetOfferSprite() const { return sprite; }
    const std::string& TargetName() const { return cosmeticName; }
    Callbacks& OnOfferDeclinedAction() { return OnDeclinedAction; }
    Callbacks& OnOfferClaimedAction() { return OnClaimedAction; }
    Callbacks& OnOfferRewardedFinishedAction() { return OnRewardedFinishedAction; }
    Callbacks& OnOfferUnlockRewardedEndAction() { return OnOfferUnlockedAction; }
    Engine::GameObject* GetMyGameObject() const { return spawnedObject.Get(); }
    float GetDuration() const { return 0.0f; }
    PurchaseType GetRewardedPopupPurchaseType() const { return PurchaseType::Single; }
    int GetRewardedCountToUnlock() const { return 0; }
    bool CanPurchaseWithMoney() const { return false; }
    int GetPurchaseMoneyAmount() const { return 0; }

    Callbacks OnClaimedAction;
    Callbacks OnDeclinedAction;
    Callbacks OnRewardedFinishedAction;
    Callbacks OnOfferUnlockedAction;

private:
    bool hasItem = false;
    std::string cosmeticName;
    std::string storeName;
    Engine::ImagePtr sprite;
    Engine::Ref<Engine::GameObject> spawnedObject;
};

}  // namespace Game
