/*
 * Holds the text names under which the game reports custom analytics events, and the tokens for
 * its install milestones. They are compile-time constants grouped by scope, with no state and
 * nothing to set up. Event names go to PublisherEvents::VantorEvent as its key, while the
 * milestone tokens are looked up by level through PublisherEvents::AttributionDict.
 */
#pragma once

namespace Game {

// Names of the custom analytics events; fixed, since dashboards are keyed on them.
struct GenericEventKeys {
    // Identifier and text can differ in wording and order, so trace a dashboard name back by
    // searching for its text.
    static constexpr const char* OnSpecialOfferRewardedClaimed = "rw_special_offer_claimed";
    static constexpr const char* OnSpecialOfferUnlockClaimed = "rw_special_offer_unlock_claimed";
    static constexpr const char* OnSpecialOfferDirectClaimed = "special_offer_direct_claimed";
    static constexpr const char* OnSpecialOfferClaimedWithMoney = "special_offer_claimed_with_money";
    static constexpr const char* OnUpgradePurchasedWithMoney = "upgrade_purchased_with_money";
    static constexpr const char* OnUpgradePurchasedWithRewarded = "rw_upgrade_purchased";
    static constexpr const char* OnStartUpgradePurchasedWithRewarded = "rw_start_upgrade_purchased";
    static constexpr const char* OnStartUpgradePurchased = "start_upgrade_purchased";
    // Sent from SpinController::OnReward, so it counts granted rewards rather than presses.
    // SpinController::RewardName, "RW_Spin", is a separate name given to the advert side.
    static constexpr const char* Spin = "rw_spin";
    static constexpr const char* Revive = "rw_revive";
    static constexpr const char* OnUpgradeUnlockRewarded = "rw_upgrade_unlock";
    static constexpr const char* MiniOfferRewardedClaimed = "rw_mini_offer_claimed";
    // Has no "claimed" at the end, unlike its special-offer counterpart
    // "rw_special_offer_unlock_claimed".
    static constexpr const char* MiniOfferRewardedUnlockClaimed = "rw_mini_offer_unlock";
    static constexpr const char* MiniOfferDirectClaimed = "mini_offer_direct_claimed";
    static constexpr const char* MiniOfferClaimedWithMoney = "mini_offer_money_claimed";
    static constexpr const char* OnUpgradePurchasedDirect = "upgrade_direct_claimed";
    // The capital P belongs to the name; evening out the case would make it a different event.
    static constexpr const char* OnDeathZPos = "death_zPos";
    static constexpr const char* RwStorePurchase = "rw_store_purchase";
    static constexpr const char* StoreOpen = "store_open";
    static constexpr const char* StoreClose = "store_close";
    static constexpr const char* SelectStoreItem = "select_store_item";
    static constexpr const char* StoreUseAccessory = "store_use_accessory";
    static constexpr const char* StoreUseCostume = "store_use_costume";
    static constexpr const char* SideRoadEnter = "side_road_enter";
    static constexpr const char* GenericOfferClaimed = "generic_offer_claimed";
    static constexpr const char* BonusPodiumEnter = "bonus_podium_enter";
};

struct MonetizationEventKeys {
    static constexpr const char* PendraAdsInit = "pendra_ads_init";
    static constexpr const char* BannerAdStatus = "banner_ad_status";
    static constexpr const char* InterAdStatus = "inter_ad_status";
    static constexpr const char* InterAdImpression = "inter_ad_impression";
    static constexpr const char* RewardedAdStatus = "rewarded_ad_status";
    static constexpr const char* InterTimerDebug = "inter_timer";
    static constexpr const char* OnRewardedGroundPurchased = "rw_ground_purchase";
    // Sent by StoreReview::RateUs before the review flow starts, so it counts requests, not
    // ratings given. The first and the second request share it.
    static constexpr const char* RateUs = "rate_us";
};

struct EventKeys {
    static constexpr const char* ExampleKey = "example_key";  // a sample; never sent
};

// Tokens of the install-attribution milestones.
struct AttributionKeys {
    // A token takes effect through its level's entry in PublisherEvents::AttributionDict, so a new
    // milestone needs a constant here and an entry there.
    static constexpr const char* AttributionLevel10 = "q4m1tx";
    static constexpr const char* AttributionLevel20 = "h2vn7c";
    static constexpr const char* AttributionLevel30 = "k9rz3e";
    static constexpr const char* AttributionLevel40 = "w5jd8u";
    static constexpr const char* AttributionLevel50 = "p3xq6b";
};

}  // namespace Game
