#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "game/economy/UpgradeBase.h"

namespace Engine {
class GameObject;
}

namespace Game {

// The kind of a popup, and the key its template is registered under.
enum class PopupType : int32_t {
    PopupClaim = 0,
    PopupUpgrade = 1,
    LessonMenu = 2,
    ReminderMenu = 3,
    Offer = 4,
    PoolShopMenu = 5,
    CooldownPopup = 6,
    PopupUpgradeSingle = 7,
    MiniOffer = 8,
    OfferCentered = 9,
    OfferZoneCentered = 10,
    OfferCentered2 = 11,
    OfferChoice = 12
};
const char* PopupTypeName(PopupType type);

// How a popup's panel animates in.
enum class OpeningType : int32_t { Scale = 0, SyncedPositionAndScale = 1, Position = 2 };

// What runs when an offer is claimed, declined or rewarded.
using OfferActions = std::vector<std::function<void()>>;
inline void RunActions(const OfferActions* actions) {
    if (!actions) return;
    // A copy: an action may close the popup that owns the list.
    const OfferActions copy = *actions;
    for (const auto& action : copy)
        if (action) action();
}

// An offer put in front of the player by an offer popup or a mini offer popup.
class IPopupOffer {
public:
    virtual ~IPopupOffer() = default;
    virtual std::string GetOfferName() const = 0;
    virtual Engine::ImagePtr GetOfferSprite() const = 0;
    virtual OfferActions* OnOfferDeclinedAction() = 0;
    virtual OfferActions* OnOfferClaimedAction() = 0;
    virtual OfferActions* OnOfferRewardedFinishedAction() = 0;
    virtual OfferActions* OnOfferUnlockRewardedEndAction() = 0;
    virtual Engine::GameObject* GetMyGameObject() const = 0;
    virtual int32_t GetDuration() const = 0;
    virtual RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() const = 0;
    virtual int32_t GetRewardedCountToUnlock() const = 0;
    virtual bool CanPurchaseWithMoney() const = 0;
    virtual int32_t GetPurchaseMoneyAmount() const = 0;
};

// Something with a running cooldown, as a cooldown popup shows it.
class ICooldownTarget {
public:
    virtual ~ICooldownTarget() = default;
    virtual std::string GetName() const = 0;
    virtual Engine::ImagePtr GetSprite() const = 0;
    virtual int32_t GetDuration() const = 0;
};

// A product of a pool-shop menu; nothing in this game sells one, the contract stays for menus that do.
class IPoolShopProduct {
public:
    virtual ~IPoolShopProduct() = default;
    virtual std::string GetName() const = 0;
    virtual Engine::ImagePtr GetSprite() const = 0;
    virtual OfferActions* OnDeclinedAction() = 0;
    virtual OfferActions* OnClaimedAction() = 0;
    virtual OfferActions* OnClaimedRevertAction() = 0;
    virtual Engine::GameObject* GetMyGameObject() const = 0;
    virtual int32_t GetDuration() const = 0;
    virtual RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() const = 0;
    virtual PopupButtonInteractionType GetPopupButtonInteractionType() const = 0;
    virtual int32_t GetRewardedCountToUnlock() const = 0;
    virtual int32_t GetLevel() const = 0;
    virtual int32_t GetMaxReachableLevel() const = 0;
    virtual int32_t GetMaxLevelForMoney() const = 0;
    virtual int32_t GetCost() const = 0;
};

// Shown on a rewarded button while no advert can be played: the button is off and says why.
inline constexpr const char* NoAdvertCaption = "no advert available";

}  // namespace Game
