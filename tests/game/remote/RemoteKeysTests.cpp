/*
 * Pins the remote-configuration keys, their fallback values and the catalogue that describes them.
 * The first two tests compare constants with literals written out here, so a changed spelling,
 * number or type fails a test instead of quietly cutting a setting off from its published name.
 * The other tests walk Game::RemoteKeyCatalog() and check that keys are unique, that the tables
 * have their expected sizes, which prefixes go with which table, and that chosen keys carry the
 * expected value type. Nothing here sets up a remote source or changes shared state, so the tests
 * don't depend on running in a particular order.
 */
#include "game/remote/RemoteKeys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "game/remote/RemoteKeyCatalog.h"

namespace {

using Game::CosmeticRemoteKeys;
using Game::DefaultValueKeys;
using Game::MonetizationRemoteKeys;
using Game::RemoteKeys;

// The literals are a second copy of the key text, kept apart from the constants on purpose. A
// constant's name is no guide to its key: EnableGodMode holds mt_enable_ads_god_mode, and
// StoreReviewShowLevelNumber holds mt_rate_us. The rows are a selection, not the whole of the
// tables counted in ListsEveryTableInFull, so a key without a row here can change its text without
// failing this test.
TEST(RemoteKeys, KeysReadAsPublished) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {RemoteKeys::OverrideUpgradePriceDataKey, "v0_override_upgrade_price_data"},
        {RemoteKeys::EnableComManager, "mt_enable_com_manager"},
        {RemoteKeys::UseAutoMinMax, "v0_use_auto_random_multiplier_min_max_remote"},
        {RemoteKeys::AutoRandomMultiplierMaxLevel, "v0_auto_random_multiplier_max_level"},
        {RemoteKeys::DistanceBasedRandomScaleVariables, "v0_distance_based_random_scale_variables"},
        {RemoteKeys::OverrideLevelRoadSide, "v0_override_level_road_side_material"},
        {RemoteKeys::EnableFog, "v0_enable_fog"},
        {RemoteKeys::StartUpgradeIncomeOverridePriceCurve, "v0_start_upgrade_income_override_price_curve"},
        {RemoteKeys::StartUpgradeShowLevelNumber, "v1_start_upgrade_show_level_number"},
        {RemoteKeys::EndUpgradeShieldValueRewardedCount, "v1_end_upgrade_shield_value_rewarded_count"},
        {RemoteKeys::EndUpgradeShowLevelNumber, "v1_end_upgrade_show_level_number"},
        {RemoteKeys::BonusMoneyParticleCount, "v0_bonus_money_particle_count"},
        {RemoteKeys::PlayerStartMoveSpeed, "v0_player_start_move_speed"},
        {RemoteKeys::PlayerSideMoveSpeed, "v0_player_side_move_speed"},
        {RemoteKeys::BonusTypeSwitch, "v1_bonus_type_switch"},
        {RemoteKeys::AlternativeBonusSuccessWallMultiplierAmount,
         "v1_alternative_bonus_success_wall_multiplier_amount"},
        {RemoteKeys::AlternativeBonusWallIncreaseAmount, "v1_alternative_bonus_wall_increase_amount"},
        {RemoteKeys::StoreForceOpenLevelKeys, "v1_store_force_open_level_Keys"},  // capital K as published
        {RemoteKeys::GenericOfferEndUpgradePowerValueSettings,
         "v1_generic_offer_end_upgrade_power_value_settings"},
        {RemoteKeys::GenericOfferShowPercent, "v1_generic_offer_show_percent"},
        {RemoteKeys::EnableGenericOffer, "v1_generic_offer_enable"},
        {RemoteKeys::GenericOfferEnableFirstShow, "v1_generic_offer_enable_first_show"},
        {MonetizationRemoteKeys::InterAdTriggerTime, "mt_inter_ad_trigger_time"},
        {MonetizationRemoteKeys::EnableGodMode, "mt_enable_ads_god_mode"},
        {MonetizationRemoteKeys::InterAdTriggerInstantPlayThreshold,
         "mt_inter_ad_trigger_instant_play_threshold"},
        {MonetizationRemoteKeys::InterAdStartLevelNumber, "mt_start_all_inter_ads_level_number"},
        {MonetizationRemoteKeys::EnableBannerCanvas, "mt_enable_banner_canvas"},
        {MonetizationRemoteKeys::StoreReviewShowLevelNumber, "mt_rate_us"},
        {MonetizationRemoteKeys::StoreReviewShowLevelNumber2, "mt_rate_us_2"},
        {CosmeticRemoteKeys::CostumeKey, "v1_shop_costume_property"},
        {CosmeticRemoteKeys::AccessoryKey, "v1_shop_accessory_property"},
        {CosmeticRemoteKeys::EndGameRewardKey, "v1_shop_end_game_reward"},
    };
    // Equality of string views compares characters, not addresses, and a mismatch prints both
    // texts, which is enough to identify the row.
    for (const auto& [key, expected] : cases) EXPECT_EQ(key, expected);
}

TEST(DefaultValueKeys, DefaultsAndTheirTypes) {
    // The types are checked at compile time because the value checks below would not notice a
    // change: 2 and 2.0f compare equal. A constexpr member is const, so decltype yields const
    // std::int32_t and a plain std::int32_t here would not match.
    static_assert(std::is_same_v<decltype(DefaultValueKeys::StoreReviewShowLevelNumber), const std::int32_t>);
    static_assert(std::is_same_v<decltype(DefaultValueKeys::BonusPlayerAdditionalSpeed), const float>);
    static_assert(std::is_same_v<decltype(DefaultValueKeys::BonusTypeSwitch), const bool>);
    static_assert(
        std::is_same_v<decltype(DefaultValueKeys::AlternativeBonusPodiumReward), const std::int32_t>);

    EXPECT_FALSE(DefaultValueKeys::IsDevelopment);
    EXPECT_EQ(DefaultValueKeys::StoreReviewShowLevelNumber, 2);
    EXPECT_TRUE(DefaultValueKeys::EnableInterAdOnNextLevelButtonClicked);
    EXPECT_FALSE(DefaultValueKeys::EnableInterAdOnLevelCompleted);
    EXPECT_EQ(DefaultValueKeys::InterAdStartLevelNumber, 3);
    EXPECT_TRUE(DefaultValueKeys::EnableComManager);
    // Exact comparison of floats works in this test because the expected values are small whole
    // numbers, which float holds without rounding.
    EXPECT_EQ(DefaultValueKeys::BonusPlayerAdditionalSpeed, 20.0f);
    EXPECT_EQ(DefaultValueKeys::BonusStartMaxWallCount, 15);
    EXPECT_EQ(DefaultValueKeys::BonusDistanceBetweenObjects, 10.0f);
    EXPECT_EQ(DefaultValueKeys::BonusMoneyPerWallAmount, 10);
    EXPECT_EQ(DefaultValueKeys::BonusMoneyParticleCount, 10);
    EXPECT_EQ(DefaultValueKeys::BonusPlayerAdditionalSpeedPerWall, 6.0f);
    EXPECT_EQ(DefaultValueKeys::BonusMaxPlayerAdditionalSpeed, 60.0f);
    EXPECT_EQ(DefaultValueKeys::DefaultForceStoreLevels, "");
    EXPECT_FALSE(DefaultValueKeys::BonusTypeSwitch);
    // The Alternative values are not a copy of the plain ones, so each set needs its own checks:
    // the start wall count is 18 against 15, the speed per wall 0 against 6 and the maximum
    // additional speed 40 against 60.
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusPlayerAdditionalSpeed, 20.0f);
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusStartMaxWallCount, 18);
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusDistanceBetweenObjects, 10.0f);
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusMoneyPerWallAmount, 10);
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusMoneyParticleCount, 10);
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusPlayerAdditionalSpeedPerWall, 0.0f);
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusMaxPlayerAdditionalSpeed, 40.0f);
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusSuccessWallMultiplierAmount, 5);
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusFinishPerkValue, 10.0f);
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusPodiumReward, 1000);
    EXPECT_EQ(DefaultValueKeys::AlternativeBonusWallIncreaseAmount, 3);
}

// Two tunables under one key would silently share one value (and one cache entry per type).
TEST(RemoteKeyCatalog, NoTwoTunablesShareAKey) {
    // Maps each key to the field that claimed it first. It stores views, not copies, so the text
    // behind the catalogue entries has to outlive the map.
    std::map<std::string_view, std::string_view> owner;
    for (const Game::RemoteKeyInfo& info : Game::RemoteKeyCatalog()) {
        SCOPED_TRACE(std::string(info.table) + "." + std::string(info.field));
        // emplace leaves an existing entry alone and returns an iterator to it. On a repeated key,
        // it->second therefore names the earlier field while the trace names the current one, and
        // the failure shows both.
        const auto [it, inserted] = owner.emplace(info.key, info.field);
        EXPECT_TRUE(inserted) << "key \"" << info.key << "\" also belongs to " << it->second;
    }
}

TEST(RemoteKeyCatalog, ListsEveryTableInFull) {
    std::map<std::string_view, int> perTable;
    std::set<std::pair<std::string_view, std::string_view>> fields;
    for (const Game::RemoteKeyInfo& info : Game::RemoteKeyCatalog()) {
        ++perTable[info.table];
        // The pair is the identity of an entry: two tables may use the same field name, but one
        // table may not list a field twice.
        EXPECT_TRUE(fields.emplace(info.table, info.field).second) << info.field;
        EXPECT_FALSE(info.key.empty()) << info.field;
        // Keys must be free of separators. The equals sign matters most, since overrides are
        // written as KEY=VALUE.
        EXPECT_EQ(info.key.find_first_of(" \t,=/"), std::string_view::npos) << info.key;
        const bool prefixed =
            info.key.starts_with("v0_") || info.key.starts_with("v1_") || info.key.starts_with("mt_");
        EXPECT_TRUE(prefixed) << info.key;
    }
    // These counts change with the catalogue: adding or removing an entry means editing the number
    // of its table. Indexing a table that is absent inserts it with 0, so a missing table fails on
    // its own line.
    EXPECT_EQ(perTable["RemoteKeys"], 67);
    EXPECT_EQ(perTable["MonetizationRemoteKeys"], 18);
    EXPECT_EQ(perTable["CosmeticRemoteKeys"], 3);
    EXPECT_EQ(perTable["Swerve"], 3);
    // The four lookups above have already created their entries, so the size can't be below 4
    // here; this line catches a fifth table name.
    EXPECT_EQ(perTable.size(), 4u);
}

TEST(RemoteKeyCatalog, AdvertKeysAreTheMonetizationOnes) {
    // The one mt_ key outside the monetization table is the studio event switch.
    for (const Game::RemoteKeyInfo& info : Game::RemoteKeyCatalog()) {
        SCOPED_TRACE(std::string(info.field));
        // The rule is checked in both directions. Inside the monetization table the prefix is
        // required; elsewhere it is allowed for one field only. mt_enable_com_manager sits in
        // RemoteKeys, takes the second branch and passes, while a v0_ key outside the monetization
        // table takes neither branch.
        if (info.table == "MonetizationRemoteKeys") {
            EXPECT_TRUE(info.key.starts_with("mt_"));
        } else if (info.key.starts_with("mt_")) {
            EXPECT_EQ(info.field, "EnableComManager");
        }
    }
}

TEST(RemoteKeyCatalog, TypesFollowTheirReaders) {
    const std::pair<std::string_view, Game::RemoteKeyType> cases[] = {
        {RemoteKeys::AutoRandomMultiplierMaxLevel, Game::RemoteKeyType::Int},
        {RemoteKeys::AutoRandomMultiplierMin, Game::RemoteKeyType::Float},
        {RemoteKeys::UseDistanceBasedRandomScale, Game::RemoteKeyType::Bool},
        {RemoteKeys::DistanceBasedRandomScaleVariables, Game::RemoteKeyType::List},
        {RemoteKeys::EndUpgradeShieldOverridePriceCurve, Game::RemoteKeyType::Curve},
        {RemoteKeys::StoreForceOpenLevelKeys, Game::RemoteKeyType::String},
        {MonetizationRemoteKeys::InterAdIdleTriggerTime, Game::RemoteKeyType::Float},
        {MonetizationRemoteKeys::StoreReviewShowLevelNumber2, Game::RemoteKeyType::Int},
        {CosmeticRemoteKeys::EndGameRewardKey, Game::RemoteKeyType::String},
        {"v1_min_swerve_distance", Game::RemoteKeyType::Float},
    };
    for (const auto& [key, type] : cases) {
        SCOPED_TRACE(std::string(key));
        // Counting the matches keeps a row from passing unnoticed: if the key were absent from the
        // catalogue, the type check inside the loop would never run. A count of 2 would mean that
        // two entries share the key.
        int found = 0;
        for (const Game::RemoteKeyInfo& info : Game::RemoteKeyCatalog())
            if (info.key == key) {
                ++found;
                EXPECT_EQ(Game::RemoteKeyTypeName(info.type), Game::RemoteKeyTypeName(type));
            }
        EXPECT_EQ(found, 1);
    }
}

}  // namespace
