#pragma once

// Remote keys of adverts, loading delays and the store review. Every advert key begins with
// "mt_", which is how the publisher's console groups them.

#include <string_view>

namespace Game {

struct MonetizationRemoteKeys {
    MonetizationRemoteKeys() = delete;

    // float, the ads manager's interAdTriggerThreshold
    static constexpr std::string_view InterAdTriggerTime = "mt_inter_ad_trigger_time";
    // float, 1
    static constexpr std::string_view DelayFirstLoadingDuration = "mt_delay_first_loading_duration";
    // float, 0
    static constexpr std::string_view DelayAdsInitDuration = "mt_delay_ads_init_duration";
    // bool, false
    static constexpr std::string_view EnableAdsDebug = "mt_enable_ads_debug";
    // bool, false
    static constexpr std::string_view EnableGodMode = "mt_enable_ads_god_mode";
    // bool, false
    static constexpr std::string_view EnableInterAdTriggerInstantPlay =
        "mt_enable_inter_ad_trigger_instant_play";
    // bool, false
    static constexpr std::string_view EnableInterAdOnAdTriggerPoint =
        "mt_enable_inter_ad_on_ad_trigger_point";
    // float, the ads manager's interAdTriggerInstantThreshold
    static constexpr std::string_view InterAdTriggerInstantPlayThreshold =
        "mt_inter_ad_trigger_instant_play_threshold";
    // bool, false
    static constexpr std::string_view EnableAdTriggerPoints = "mt_enable_ad_trigger_points";
    // bool, DefaultValueKeys::EnableInterAdOnNextLevelButtonClicked
    static constexpr std::string_view EnableInterAdOnNextLevelButtonClicked =
        "mt_enable_inter_ad_on_next_level_button_clicked";
    // bool, DefaultValueKeys::EnableInterAdOnLevelCompleted
    static constexpr std::string_view EnableInterAdOnLevelCompleted = "mt_enable_inter_ad_on_level_completed";
    // int, DefaultValueKeys::InterAdStartLevelNumber
    static constexpr std::string_view InterAdStartLevelNumber = "mt_start_all_inter_ads_level_number";
    // float, the ads manager's interAdTriggerThreshold
    static constexpr std::string_view InterAdIdleTriggerTime = "mt_inter_ad_idle_trigger_time";
    // bool, true
    static constexpr std::string_view EnableBannerAd = "mt_enable_banner_ad";
    // bool, false
    static constexpr std::string_view DestroyAds = "mt_destroy_ads";
    // bool, true
    static constexpr std::string_view EnableBannerCanvas = "mt_enable_banner_canvas";
    // int, DefaultValueKeys::StoreReviewShowLevelNumber
    static constexpr std::string_view StoreReviewShowLevelNumber = "mt_rate_us";
    // int, DefaultValueKeys::StoreReviewShowLevelNumber
    static constexpr std::string_view StoreReviewShowLevelNumber2 = "mt_rate_us_2";
};

}  // namespace Game
