#include "game/remote/RemoteKeyCatalog.h"

#include <array>

#include "game/remote/RemoteKeys.h"

namespace Game {

namespace {

// The field name is written once, so a catalogue row cannot name one field and hold another's key.
// clang-format off
#define REMOTE_KEY(table, field, type) RemoteKeyInfo{#table, #field, table::field, RemoteKeyType::type}
// clang-format on

constexpr std::array catalog{
    REMOTE_KEY(RemoteKeys, OverrideUpgradePriceDataKey, String),
    REMOTE_KEY(RemoteKeys, EnableComManager, Bool),
    REMOTE_KEY(RemoteKeys, UseAutoMinMax, Bool),
    REMOTE_KEY(RemoteKeys, EnableAutoScaleExcludes, Bool),
    REMOTE_KEY(RemoteKeys, AutoRandomMultiplierMin, Float),
    REMOTE_KEY(RemoteKeys, AutoRandomMultiplierMax, Float),
    REMOTE_KEY(RemoteKeys, EnableAutoRandomMultiplier, Bool),
    REMOTE_KEY(RemoteKeys, AutoRandomMultiplierMaxLevel, Int),
    REMOTE_KEY(RemoteKeys, UsePercentRandomScale, Bool),
    REMOTE_KEY(RemoteKeys, UseFlatAddRandomScale, Bool),
    REMOTE_KEY(RemoteKeys, UseDistanceBasedRandomScale, Bool),
    REMOTE_KEY(RemoteKeys, DistanceBasedRandomScaleVariables, List),
    REMOTE_KEY(RemoteKeys, OverrideLevelSkybox, String),
    REMOTE_KEY(RemoteKeys, OverrideLevelRoad, String),
    REMOTE_KEY(RemoteKeys, OverrideLevelRoadSide, String),
    REMOTE_KEY(RemoteKeys, UseFogColorChange, Bool),
    REMOTE_KEY(RemoteKeys, EnableFog, Bool),
    REMOTE_KEY(RemoteKeys, StartUpgradeLevelValueRewardedCount, Int),
    REMOTE_KEY(RemoteKeys, StartUpgradeLevelOverrideValueCurve, Curve),
    REMOTE_KEY(RemoteKeys, StartUpgradeLevelOverridePriceCurve, Curve),
    REMOTE_KEY(RemoteKeys, StartUpgradeIncomeValueRewardedCount, Int),
    REMOTE_KEY(RemoteKeys, StartUpgradeIncomeOverrideValueCurve, Curve),
    REMOTE_KEY(RemoteKeys, StartUpgradeIncomeOverridePriceCurve, Curve),
    REMOTE_KEY(RemoteKeys, StartUpgradeShowLevelNumber, Int),
    REMOTE_KEY(RemoteKeys, EndUpgradeShieldValueRewardedCount, Int),
    REMOTE_KEY(RemoteKeys, EndUpgradeShieldOverrideValueCurve, Curve),
    REMOTE_KEY(RemoteKeys, EndUpgradeShieldOverridePriceCurve, Curve),
    REMOTE_KEY(RemoteKeys, EndUpgradePowerValueRewardedCount, Int),
    REMOTE_KEY(RemoteKeys, EndUpgradePowerOverrideValueCurve, Curve),
    REMOTE_KEY(RemoteKeys, EndUpgradePowerOverridePriceCurve, Curve),
    REMOTE_KEY(RemoteKeys, EndUpgradeShowLevelNumber, Int),
    REMOTE_KEY(RemoteKeys, BonusPlayerAdditionalSpeed, Float),
    REMOTE_KEY(RemoteKeys, BonusStartMaxWallCount, Int),
    REMOTE_KEY(RemoteKeys, BonusDistanceBetweenObjects, Float),
    REMOTE_KEY(RemoteKeys, BonusMoneyPerWallAmount, Int),
    REMOTE_KEY(RemoteKeys, BonusMoneyParticleCount, Int),
    REMOTE_KEY(RemoteKeys, BonusPlayerAdditionalSpeedPerWall, Float),
    REMOTE_KEY(RemoteKeys, BonusMaxPlayerAdditionalSpeed, Float),
    REMOTE_KEY(RemoteKeys, PlayerStartMoveSpeed, Float),
    REMOTE_KEY(RemoteKeys, PlayerStartTurnSpeed, Float),
    REMOTE_KEY(RemoteKeys, PlayerSideMoveSpeed, Float),
    REMOTE_KEY(RemoteKeys, BonusTypeSwitch, Bool),
    REMOTE_KEY(RemoteKeys, AlternativeBonusPlayerAdditionalSpeed, Float),
    REMOTE_KEY(RemoteKeys, AlternativeBonusStartMaxWallCount, Int),
    REMOTE_KEY(RemoteKeys, AlternativeBonusDistanceBetweenObjects, Float),
    REMOTE_KEY(RemoteKeys, AlternativeBonusMoneyPerWallAmount, Int),
    REMOTE_KEY(RemoteKeys, AlternativeBonusMoneyParticleCount, Int),
    REMOTE_KEY(RemoteKeys, AlternativeBonusPlayerAdditionalSpeedPerWall, Float),
    REMOTE_KEY(RemoteKeys, AlternativeBonusMaxPlayerAdditionalSpeed, Float),
    REMOTE_KEY(RemoteKeys, AlternativeBonusSuccessWallMultiplierAmount, Int),
    REMOTE_KEY(RemoteKeys, AlternativeBonusFinishPerkValue, Float),
    REMOTE_KEY(RemoteKeys, AlternativeBonusPodiumReward, Int),
    REMOTE_KEY(RemoteKeys, AlternativeBonusWallIncreaseAmount, Int),
    REMOTE_KEY(RemoteKeys, StoreForceOpenLevelKeys, String),
    REMOTE_KEY(RemoteKeys, GenericOfferStartWithScoreSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferStartUpgradeLevelValueSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferStartUpgradeIncomeValueSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferEndUpgradeShieldValueSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferEndUpgradePowerValueSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferBonusFinishedSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferShowLevelNumber, Int),
    REMOTE_KEY(RemoteKeys, GenericOfferShowPerPlayedLevelCount, Int),
    REMOTE_KEY(RemoteKeys, GenericOfferEnableLastShownLevelCheck, Bool),
    REMOTE_KEY(RemoteKeys, GenericOfferShowPercent, Float),
    REMOTE_KEY(RemoteKeys, GenericOfferWeightSettings, List),
    REMOTE_KEY(RemoteKeys, EnableGenericOffer, Bool),
    REMOTE_KEY(RemoteKeys, GenericOfferEnableFirstShow, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, InterAdTriggerTime, Float),
    REMOTE_KEY(MonetizationRemoteKeys, DelayFirstLoadingDuration, Float),
    REMOTE_KEY(MonetizationRemoteKeys, DelayAdsInitDuration, Float),
    REMOTE_KEY(MonetizationRemoteKeys, EnableAdsDebug, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableGodMode, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableInterAdTriggerInstantPlay, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableInterAdOnAdTriggerPoint, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, InterAdTriggerInstantPlayThreshold, Float),
    REMOTE_KEY(MonetizationRemoteKeys, EnableAdTriggerPoints, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableInterAdOnNextLevelButtonClicked, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableInterAdOnLevelCompleted, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, InterAdStartLevelNumber, Int),
    REMOTE_KEY(MonetizationRemoteKeys, InterAdIdleTriggerTime, Float),
    REMOTE_KEY(MonetizationRemoteKeys, EnableBannerAd, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, DestroyAds, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableBannerCanvas, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, StoreReviewShowLevelNumber, Int),
    REMOTE_KEY(MonetizationRemoteKeys, StoreReviewShowLevelNumber2, Int),
    REMOTE_KEY(CosmeticRemoteKeys, CostumeKey, String),
    REMOTE_KEY(CosmeticRemoteKeys, AccessoryKey, String),
    REMOTE_KEY(CosmeticRemoteKeys, EndGameRewardKey, String),
    RemoteKeyInfo{"Swerve", "SwerveSpeed", "v1_swerve_speed", RemoteKeyType::Float},
    RemoteKeyInfo{"Swerve", "MinDistanceToMove", "v1_min_distance_to_move", RemoteKeyType::Float},
    RemoteKeyInfo{"Swerve", "MinSwerveDelta", "v1_min_swerve_distance", RemoteKeyType::Float},
};

#undef REMOTE_KEY

}  // namespace

std::span<const RemoteKeyInfo> RemoteKeyCatalog() {
    return catalog;
}

std::string_view RemoteKeyTypeName(RemoteKeyType type) {
    switch (type) {
        case RemoteKeyType::String:
            return "string";
        case RemoteKeyType::Float:
            return "float";
        case RemoteKeyType::Int:
            return "int";
        case RemoteKeyType::Long:
            return "long";
        case RemoteKeyType::Bool:
            return "bool";
        case RemoteKeyType::List:
            return "list";
        case RemoteKeyType::Curve:
            return "curve";
    }
    return "unknown";
}

}  // namespace Game
