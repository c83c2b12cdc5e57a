#pragma once

#include "engine/core/Event.h"
#include "game/economy/IAdReward.h"

namespace Game {

// The advert gateway as the level sees it: whether the advert SDK is ready, the one-shot
// announcement when it becomes ready, the interstitial, and (from IRewardedAds) the rewarded
// advert that the economy's purchases play.
class IAdsManager : public IRewardedAds {
public:
    virtual ~IAdsManager() = default;
    virtual bool IsAdsInit() const = 0;
    virtual Engine::Event<>& OnAdsInitAction() = 0;
    virtual void PlayInterAd() = 0;
};

}  // namespace Game
