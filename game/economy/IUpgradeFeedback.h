#pragma once

#include <string>

#include "game/economy/StartTypes.h"

namespace Game {

// What a start or end upgrade purchase shows and reports beyond the economy: the purchase effect,
// the ball's level-up particle, the analytics event, and a short notice to the player.
class IUpgradeFeedback {
public:
    virtual ~IUpgradeFeedback() = default;
    virtual void PlayPurchaseEffect() = 0;
    virtual void PlayLevelUpParticle() = 0;
    // `newLevel` is 0-based, after the purchase.
    virtual void ReportStartUpgrade(const std::string& eventName, int newLevel, StartTypes type) = 0;
    virtual void ShowNotice(const std::string& text) = 0;
};

}  // namespace Game
