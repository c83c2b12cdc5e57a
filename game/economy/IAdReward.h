#pragma once

#include <memory>
#include <string>

namespace Game {

// The receiver of a rewarded advert's outcome: exactly one of the three is called, on the main
// thread, once the advert is over.
class IAdReward {
public:
    virtual ~IAdReward() = default;
    virtual void OnReward() = 0;
    virtual void OnRewardFailed() = 0;
    virtual void OnRewardSkipped() = 0;
    virtual std::string GetRewardName() const = 0;
    virtual float GetRewardAmount() const = 0;
};

// Plays rewarded adverts. The player keeps the receiver only until the advert is over; receivers
// forward to their owner through a weak handle, so an owner gone meanwhile is simply not rewarded.
class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual void PlayRewardedAd(std::shared_ptr<IAdReward> reward) = 0;
};

}  // namespace Game
