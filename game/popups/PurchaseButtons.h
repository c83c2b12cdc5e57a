#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/economy/IAdReward.h"
#include "game/level/ServiceLookup.h"
#include "game/popups/PopupButtons.h"
#include "game/popups/PopupHelpers.h"
#include "game/popups/PopupTypes.h"

namespace Game {

// The ways a popup sells one thing: one rewarded advert, several with a counter ("n/m"), money, or
// a free claim when there is neither an advert nor a price to pay. A card and the one-time offer's
// popup both show them; this wires whichever apply. Header-only: the folder builds in unity batches.
struct PurchaseButtons {
    RewardedButtonBase* rewarded = nullptr;
    UnlockRewardButton* unlock = nullptr;
    PopupButtonBase* price = nullptr;
    PopupButtonBase* direct = nullptr;
};

struct PurchaseButtonLinks {
    Engine::ScopedConnection rewarded, unlock, price, direct;
    void Disconnect() {
        rewarded.Disconnect();
        unlock.Disconnect();
        price.Disconnect();
        direct.Disconnect();
    }
};

struct PurchaseButtonActions {
    std::function<void()> onAdvert;   // either advert button
    std::function<void()> onMoney;    // the price button
    std::function<void()> onDirect;   // the free claim
};

// Shows the buttons `type` and `canPayMoney` call for, hides the others and connects the shown ones
// to `actions` (dropping the previous links). `watched` of `toUnlock` is the counter's state.
// Returns whether an advert button is shown.
inline bool WirePurchaseButtons(const PurchaseButtons& b, RewardedPopupButtonPurchaseType type, int32_t watched,
                                int32_t toUnlock, bool canPayMoney, PurchaseButtonLinks& links,
                                const PurchaseButtonActions& actions) {
    using PopupHelpers::Show;
    links.Disconnect();
    auto connect = [](PopupButtonBase* button, Engine::ScopedConnection& link, const std::function<void()>& action) {
        if (button && button->Button()) link = button->Button()->onClick.Connect([action] { action(); });
    };
    bool advertShown = false;
    switch (type) {
        case RewardedPopupButtonPurchaseType::Single:
            connect(b.rewarded, links.rewarded, actions.onAdvert);
            Show(b.rewarded, true);
            Show(b.unlock, false);
            advertShown = true;
            break;
        case RewardedPopupButtonPurchaseType::Multiple:
            connect(b.unlock, links.unlock, actions.onAdvert);
            Show(b.unlock, true);
            Show(b.rewarded, false);
            if (b.unlock) b.unlock->ChangeCounter(watched, toUnlock);
            advertShown = true;
            break;
        case RewardedPopupButtonPurchaseType::None:
            Show(b.rewarded, false);
            Show(b.unlock, false);
            break;
    }
    Show(b.direct, false);
    if (canPayMoney) {
        Show(b.price, true);
        connect(b.price, links.price, actions.onMoney);
    } else {
        if (!advertShown) {
            Show(b.direct, true);
            connect(b.direct, links.direct, actions.onDirect);
        }
        Show(b.price, false);
    }
    return advertShown;
}

// The advert buttons say so while no advert can be played.
inline void RefreshAdvertButtons(const PurchaseButtons& b) {
    const bool noAdverts = FindService<IRewardedAds>() == nullptr;
    if (b.rewarded) b.rewarded->SetUnavailable(noAdverts, NoAdvertCaption);
    if (b.unlock) b.unlock->SetUnavailable(noAdverts, NoAdvertCaption);
}

// Hands a rewarded advert's outcome to what sold it (a card, the one-time offer's popup), if it is
// still there: one advert of several (the "n/m" counter) or the single one.
template <class Seller>
class PurchaseAdReward final : public IAdReward {
public:
    PurchaseAdReward(Seller& seller, std::string rewardName)
        : seller(&seller),
          unlock(seller.purchaseType == RewardedPopupButtonPurchaseType::Multiple),
          name(std::move(rewardName)) {}
    void OnReward() override {
        Seller* s = seller.Get();
        if (!s) return;
        s->OnAdvertOver();
        if (unlock)
            s->OnUnlockRewardedFinished();
        else
            s->OnRewardedFinished();
    }
    void OnRewardFailed() override {
        Seller* s = seller.Get();
        if (!s) return;
        s->OnAdvertOver();
        if (unlock)
            s->OnUnlockRewardFailed();
        else
            s->OnRewardedFailed();
    }
    void OnRewardSkipped() override { OnRewardFailed(); }
    std::string GetRewardName() const override { return name; }
    float GetRewardAmount() const override { return 0.0f; }

private:
    Engine::Ref<Seller> seller;
    bool unlock = false;
    std::string name;
};

}  // namespace Game
