#pragma once

#include <memory>
#include <string>

#include "game/presentation/ICosmeticRewardTrack.h"

namespace Game {

// One item of the cosmetics catalogue, as far as the level needs to know it.
class ICosmeticData {
public:
    enum class Kind { Costume, Accessory };
    virtual ~ICosmeticData() = default;
    virtual Kind CosmeticKind() const = 0;
    virtual const std::string& CosmeticName() const = 0;
    virtual const std::string& StoreDescription() const = 0;
};

class IGameFlow;
class ResourceContainer;

// The cosmetic manager's reward track and ownership operations the level calls. Whether the reward
// track is used up (CheckOverMaxLevel) is the one question the win screen asks as well, so it is
// declared once, lower down, in ICosmeticRewardTrack.
class ICosmeticManager : public ICosmeticRewardTrack {
public:
    // The start-up step once the game manager has bound its managers.
    virtual void Initialize(IGameFlow& game, const std::shared_ptr<ResourceContainer>& resources) = 0;
    // Prepares the next level-end reward; `percent` is the progress towards it.
    virtual const ICosmeticData* GetNextEndRewardedCosmeticData(float& percent) = 0;
    virtual const ICosmeticData* CurrentEndRewardedCosmeticData() const = 0;
    virtual float CurrentPercent() const = 0;

    virtual void UnlockCostume(const ICosmeticData& item, bool saveLast) = 0;
    virtual void UnlockAccessory(const ICosmeticData& item, bool saveLast) = 0;
    virtual void PurchaseCostume(const ICosmeticData& item) = 0;
    virtual void PurchaseAccessory(const ICosmeticData& item) = 0;
    virtual void ChangeCurrentCostume(const std::string& cosmeticName) = 0;
    virtual void ChangeCurrentAccessory(const std::string& cosmeticName) = 0;
};

}  // namespace Game
