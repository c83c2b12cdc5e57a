#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/economy/IAdReward.h"

namespace Game {

// The receiver of a store purchase's rewarded advert. Whoever plays the advert connects to
// OnRewardedSuccess before it plays, so an advert that finishes at once (or a build that grants
// without showing one) still reaches the store. A reward is delivered once: its listeners are
// dropped after it.
class StoreAdReward final : public IAdReward {
public:
    Engine::Event<> OnRewardedSuccess;

    void OnReward() override {
        OnRewardedSuccess.Invoke();
        OnRewardedSuccess.Clear();
    }
    void OnRewardFailed() override {}
    void OnRewardSkipped() override {}
    std::string GetRewardName() const override { return {}; }
    float GetRewardAmount() const override { return 0.0f; }
};

}  // namespace Game
