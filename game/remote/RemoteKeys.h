#pragma once

// Remote keys of the game: random-phase scaling, level visuals, upgrades, the bonus section, ball
// speeds, the store and generic offers. The comment after each key gives the getter to read it
// with and the default its readers pass ("list of N" and "curve" are texts parsed by
// GeneralHelperRemote). Including this header brings in every key table and the shared defaults.

#include <string_view>

#include "game/remote/CosmeticRemoteKeys.h"
#include "game/remote/DefaultValueKeys.h"
#include "game/remote/GenericRemoteKeys.h"
#include "game/remote/MonetizationRemoteKeys.h"

namespace Game {

struct RemoteKeys {
    RemoteKeys() = delete;

    // Random-phase scaling, level visuals and framework upgrades.

    // string, ""
    static constexpr std::string_view OverrideUpgradePriceDataKey = "v0_override_upgrade_price_data";
    // bool, DefaultValueKeys::EnableComManager
    static constexpr std::string_view EnableComManager = "mt_enable_com_manager";
    // bool, true
    static constexpr std::string_view UseAutoMinMax = "v0_use_auto_random_multiplier_min_max_remote";
    // bool, false
    static constexpr std::string_view EnableAutoScaleExcludes = "v0_enable_auto_scale_excludes";
    // float, 1
    static constexpr std::string_view AutoRandomMultiplierMin = "v0_auto_random_multiplier_min_value";
    // float, 1
    static constexpr std::string_view AutoRandomMultiplierMax = "v0_auto_random_multiplier_max_value";
    // bool, true
    static constexpr std::string_view EnableAutoRandomMultiplier = "v0_enable_auto_random_multiplier";
    // int, 200
    static constexpr std::string_view AutoRandomMultiplierMaxLevel = "v0_auto_random_multiplier_max_level";
    // bool, false
    static constexpr std::string_view UsePercentRandomScale = "v0_use_percent_random_scale";
    // bool, false
    static constexpr std::string_view UseFlatAddRandomScale = "v0_use_flat_add_random_scale";
    // bool, true
    static constexpr std::string_view UseDistanceBasedRandomScale = "v0_use_distance_based_random_scale";
    // list of 6, ""
    static constexpr std::string_view DistanceBasedRandomScaleVariables =
        "v0_distance_based_random_scale_variables";
    // string, ""
    static constexpr std::string_view OverrideLevelSkybox = "v0_override_level_skybox_material";
    // string, ""
    static constexpr std::string_view OverrideLevelRoad = "v0_override_level_road_material";
    // string, ""
    static constexpr std::string_view OverrideLevelRoadSide = "v0_override_level_road_side_material";
    // bool, true
    static constexpr std::string_view UseFogColorChange = "v0_use_fog_color_change";
    // bool, true
    static constexpr std::string_view EnableFog = "v0_enable_fog";

    // Start and end upgrades.

    // int, 2
    static constexpr std::string_view StartUpgradeLevelValueRewardedCount =
        "v0_start_upgrade_level_value_rewarded_count";
    // curve, ""
    static constexpr std::string_view StartUpgradeLevelOverrideValueCurve =
        "v0_start_upgrade_level_override_value_curve";
    // curve, ""
    static constexpr std::string_view StartUpgradeLevelOverridePriceCurve =
        "v0_start_upgrade_level_override_price_curve";
    // int, 2
    static constexpr std::string_view StartUpgradeIncomeValueRewardedCount =
        "v0_start_upgrade_income_value_rewarded_count";
    // curve, ""
    static constexpr std::string_view StartUpgradeIncomeOverrideValueCurve =
        "v0_start_upgrade_income_override_value_curve";
    // curve, ""
    static constexpr std::string_view StartUpgradeIncomeOverridePriceCurve =
        "v0_start_upgrade_income_override_price_curve";
    // int, 2
    static constexpr std::string_view StartUpgradeShowLevelNumber = "v1_start_upgrade_show_level_number";
    // int, 2
    static constexpr std::string_view EndUpgradeShieldValueRewardedCount =
        "v1_end_upgrade_shield_value_rewarded_count";
    // curve, ""
    static constexpr std::string_view EndUpgradeShieldOverrideValueCurve =
        "v1_end_upgrade_shield_override_value_curve";
    // curve, ""
    static constexpr std::string_view EndUpgradeShieldOverridePriceCurve =
        "v1_end_upgrade_shield_override_price_curve";
    // int, 2
    static constexpr std::string_view EndUpgradePowerValueRewardedCount =
        "v1_end_upgrade_power_value_rewarded_count";
    // curve, ""
    static constexpr std::string_view EndUpgradePowerOverrideValueCurve =
        "v1_end_upgrade_power_override_value_curve";
    // curve, ""
    static constexpr std::string_view EndUpgradePowerOverridePriceCurve =
        "v1_end_upgrade_power_override_price_curve";
    // int, 3; also the popup manager's offer-choice level
    static constexpr std::string_view EndUpgradeShowLevelNumber = "v1_end_upgrade_show_level_number";

    // Bonus section and ball speeds.

    // float, DefaultValueKeys::BonusPlayerAdditionalSpeed
    static constexpr std::string_view BonusPlayerAdditionalSpeed = "v0_bonus_player_additional_speed";
    // int, DefaultValueKeys::BonusStartMaxWallCount
    static constexpr std::string_view BonusStartMaxWallCount = "v0_bonus_start_max_wall_count";
    // float, DefaultValueKeys::BonusDistanceBetweenObjects
    static constexpr std::string_view BonusDistanceBetweenObjects = "v0_bonus_distance_between_objects";
    // int, DefaultValueKeys::BonusMoneyPerWallAmount
    static constexpr std::string_view BonusMoneyPerWallAmount = "v0_bonus_money_per_wall_amount";
    // int, DefaultValueKeys::BonusMoneyParticleCount
    static constexpr std::string_view BonusMoneyParticleCount = "v0_bonus_money_particle_count";
    // float, DefaultValueKeys::BonusPlayerAdditionalSpeedPerWall
    static constexpr std::string_view BonusPlayerAdditionalSpeedPerWall =
        "v0_bonus_player_additional_speed_per_wall";
    // float, DefaultValueKeys::BonusMaxPlayerAdditionalSpeed
    static constexpr std::string_view BonusMaxPlayerAdditionalSpeed = "v0_bonus_max_player_additional_speed";
    // Read with the ball settings' speed by the ball and with 16 by the bonus manager: whichever
    // reads first fixes the value when the remote has none.
    // float, the ball settings' ballMoveSpeed or 16
    static constexpr std::string_view PlayerStartMoveSpeed = "v0_player_start_move_speed";
    // float, the ball settings' ballTurnSpeed
    static constexpr std::string_view PlayerStartTurnSpeed = "v0_player_start_turn_speed";
    // float, the ball settings' ballSideSpeed
    static constexpr std::string_view PlayerSideMoveSpeed = "v0_player_side_move_speed";
    // bool, DefaultValueKeys::BonusTypeSwitch
    static constexpr std::string_view BonusTypeSwitch = "v1_bonus_type_switch";
    // float, DefaultValueKeys::AlternativeBonusPlayerAdditionalSpeed
    static constexpr std::string_view AlternativeBonusPlayerAdditionalSpeed =
        "v1_alternative_bonus_player_additional_speed";
    // int, DefaultValueKeys::AlternativeBonusStartMaxWallCount
    static constexpr std::string_view AlternativeBonusStartMaxWallCount =
        "v1_alternative_bonus_start_max_wall_count";
    // float, DefaultValueKeys::AlternativeBonusDistanceBetweenObjects
    static constexpr std::string_view AlternativeBonusDistanceBetweenObjects =
        "v1_alternative_bonus_distance_between_objects";
    // int, DefaultValueKeys::AlternativeBonusMoneyPerWallAmount
    static constexpr std::string_view AlternativeBonusMoneyPerWallAmount =
        "v1_alternative_bonus_money_per_wall_amount";
    // int, DefaultValueKeys::AlternativeBonusMoneyParticleCount
    static constexpr std::string_view AlternativeBonusMoneyParticleCount =
        "v1_alternative_bonus_money_particle_count";
    // float, DefaultValueKeys::AlternativeBonusPlayerAdditionalSpeedPerWall
    static constexpr std::string_view AlternativeBonusPlayerAdditionalSpeedPerWall =
        "v1_alternative_bonus_player_additional_speed_per_wall";
    // float, DefaultValueKeys::AlternativeBonusMaxPlayerAdditionalSpeed
    static constexpr std::string_view AlternativeBonusMaxPlayerAdditionalSpeed =
        "v1_alternative_bonus_max_player_additional_speed";
    // int, DefaultValueKeys::AlternativeBonusSuccessWallMultiplierAmount
    static constexpr std::string_view AlternativeBonusSuccessWallMultiplierAmount =
        "v1_alternative_bonus_success_wall_multiplier_amount";
    // float, DefaultValueKeys::AlternativeBonusFinishPerkValue
    static constexpr std::string_view AlternativeBonusFinishPerkValue =
        "v1_alternative_bonus_finish_perk_value";
    // int, DefaultValueKeys::AlternativeBonusPodiumReward
    static constexpr std::string_view AlternativeBonusPodiumReward = "v1_alternative_bonus_podium_reward";
    // int, DefaultValueKeys::AlternativeBonusWallIncreaseAmount
    static constexpr std::string_view AlternativeBonusWallIncreaseAmount =
        "v1_alternative_bonus_wall_increase_amount";

    // Store and generic offers.

    // string, DefaultValueKeys::DefaultForceStoreLevels
    static constexpr std::string_view StoreForceOpenLevelKeys = "v1_store_force_open_level_Keys";
    // list of 2, ""
    static constexpr std::string_view GenericOfferStartWithScoreSettings =
        "v1_generic_offer_start_with_score_settings";
    // list of 2, ""
    static constexpr std::string_view GenericOfferStartUpgradeLevelValueSettings =
        "v1_generic_offer_start_upgrade_level_value_settings";
    // list of 2, ""
    static constexpr std::string_view GenericOfferStartUpgradeIncomeValueSettings =
        "v1_generic_offer_start_upgrade_income_value_settings";
    // list of 2, ""
    static constexpr std::string_view GenericOfferEndUpgradeShieldValueSettings =
        "v1_generic_offer_end_upgrade_shield_value_settings";
    // list of 2, ""
    static constexpr std::string_view GenericOfferEndUpgradePowerValueSettings =
        "v1_generic_offer_end_upgrade_power_value_settings";
    // list of 2, ""
    static constexpr std::string_view GenericOfferBonusFinishedSettings =
        "v1_generic_offer_bonus_finished_settings";
    // int, 3
    static constexpr std::string_view GenericOfferShowLevelNumber = "v1_generic_offer_show_level_number";
    // int, 0
    static constexpr std::string_view GenericOfferShowPerPlayedLevelCount =
        "v1_generic_offer_show_per_played_level_count";
    // bool, true
    static constexpr std::string_view GenericOfferEnableLastShownLevelCheck =
        "v1_generic_offer_enable_last_shown_level_check";
    // float, 100
    static constexpr std::string_view GenericOfferShowPercent = "v1_generic_offer_show_percent";
    // list of 5, ""
    static constexpr std::string_view GenericOfferWeightSettings = "v1_generic_offer_weight_settings";
    // bool, false
    static constexpr std::string_view EnableGenericOffer = "v1_generic_offer_enable";
    // bool, false
    static constexpr std::string_view GenericOfferEnableFirstShow = "v1_generic_offer_enable_first_show";
};

}  // namespace Game
