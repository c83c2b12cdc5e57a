#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/economy/IAdReward.h"

namespace Engine {
class Collider;
class GameObject;
}  // namespace Engine

namespace Game {

// Marks an object whose passing through a trigger point may ask for an interstitial.
class IInterAdTriggerTarget {
public:
    virtual ~IInterAdTriggerTarget() = default;
};

// A trigger volume in a level: while a marked object is inside it asks, every half second, for
// an interstitial once the interval allows one ("mt_enable_inter_ad_on_ad_trigger_point").
class AdTriggerPoint final : public Engine::Component {
public:
    static constexpr float CheckSeconds = 0.5f;
    static bool EnableInterAds();
    bool IsPlayerTriggered() const { return isPlayerTriggered; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    static bool IsTarget(const Engine::Collider& other);
    Engine::Routine CheckRoutine();
    bool isPlayerTriggered = false;
};

// Grants a scene reward after a rewarded advert: shows and hides objects, raises its lists, and
// removes its own object afterwards unless told to stay.
class ObjectOpenerAdReward final : public Engine::Component, public IAdReward {
public:
    std::string rewardName;
    bool destroyOnPurchase = true;
    bool dontDestroyObject = false;
    std::vector<Engine::Ref<Engine::GameObject>> openOnPurchase;
    std::vector<Engine::Ref<Engine::GameObject>> closeOnPurchase;
    Engine::Event<> OnComplete;
    Engine::Event<> OnFailed;
    Engine::Event<> OnSkipped;

    // For a scene button: a rewarded advert, or the reward at once without an ads manager.
    void CheckAd();
    void Build();
    void OnReward() override { Build(); }
    void OnRewardFailed() override;
    void OnRewardSkipped() override;
    std::string GetRewardName() const override { return rewardName; }
    float GetRewardAmount() const override { return 0.0f; }
};

}  // namespace Game
