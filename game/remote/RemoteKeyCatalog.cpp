/*
 * Holds a compile-time table that ties each listed remote key to its table, field name, value type
 * and, for numbers, its accepted bounds. PublisherExtension looks a key up here when a freshly
 * fetched number differs from the reader's default, and falls back to that default if the number
 * lies outside the row's bounds. The whole table can also be walked in order, and a row's type can
 * be turned into a word for output. Nothing here changes at run time, so no setup call is needed
 * before a lookup.
 */
#include "game/remote/RemoteKeyCatalog.h"

#include <array>

#include "game/remote/RemoteKeys.h"

namespace Game {

namespace {

// The field name is written once, so a catalogue row cannot name one field and hold another's key.
// clang-format off
#define REMOTE_KEY(table, field, type) RemoteKeyInfo{#table, #field, table::field, RemoteKeyType::type}
// The bounds become the row's min and max; rows built with REMOTE_KEY keep the infinite defaults,
// so HasRange is false for them. REMOTE_RANGE(MonetizationRemoteKeys, DelayFirstLoadingDuration,
// Float, 0, 10) gives the key "mt_delay_first_loading_duration" with bounds 0 and 10: a remote 10
// is kept, while 30 is replaced by the reader's default. Each Int and Float row in the table has
// bounds, so a new numeric row made with REMOTE_KEY would be the first to go unchecked.
#define REMOTE_RANGE(table, field, type, lo, hi) \
    RemoteKeyInfo{#table, #field, table::field, RemoteKeyType::type, lo, hi}
// clang-format on

constexpr std::array catalog{
    REMOTE_KEY(RemoteKeys, OverrideUpgradePriceDataKey, String),
    REMOTE_KEY(RemoteKeys, EnableComManager, Bool),
    REMOTE_KEY(RemoteKeys, UseAutoMinMax, Bool),
    REMOTE_KEY(RemoteKeys, EnableAutoScaleExcludes, Bool),
    REMOTE_RANGE(RemoteKeys, AutoRandomMultiplierMin, Float, 0, 100),
    REMOTE_RANGE(RemoteKeys, AutoRandomMultiplierMax, Float, 0, 100),
    REMOTE_KEY(RemoteKeys, EnableAutoRandomMultiplier, Bool),
    REMOTE_RANGE(RemoteKeys, AutoRandomMultiplierMaxLevel, Int, 1, 100000),
    REMOTE_KEY(RemoteKeys, UsePercentRandomScale, Bool),
    REMOTE_KEY(RemoteKeys, UseFlatAddRandomScale, Bool),
    REMOTE_KEY(RemoteKeys, UseDistanceBasedRandomScale, Bool),
    REMOTE_KEY(RemoteKeys, DistanceBasedRandomScaleVariables, List),
    REMOTE_KEY(RemoteKeys, OverrideLevelSkybox, String),
    REMOTE_KEY(RemoteKeys, OverrideLevelRoad, String),
    REMOTE_KEY(RemoteKeys, OverrideLevelRoadSide, String),
    REMOTE_KEY(RemoteKeys, UseFogColorChange, Bool),
    REMOTE_KEY(RemoteKeys, EnableFog, Bool),
    REMOTE_RANGE(RemoteKeys, StartUpgradeLevelValueRewardedCount, Int, 0, 1000),
    REMOTE_KEY(RemoteKeys, StartUpgradeLevelOverrideValueCurve, Curve),
    REMOTE_KEY(RemoteKeys, StartUpgradeLevelOverridePriceCurve, Curve),
    REMOTE_RANGE(RemoteKeys, StartUpgradeIncomeValueRewardedCount, Int, 0, 1000),
    REMOTE_KEY(RemoteKeys, StartUpgradeIncomeOverrideValueCurve, Curve),
    REMOTE_KEY(RemoteKeys, StartUpgradeIncomeOverridePriceCurve, Curve),
    REMOTE_RANGE(RemoteKeys, StartUpgradeShowLevelNumber, Int, 0, 100000),
    REMOTE_RANGE(RemoteKeys, EndUpgradeShieldValueRewardedCount, Int, 0, 1000),
    REMOTE_KEY(RemoteKeys, EndUpgradeShieldOverrideValueCurve, Curve),
    REMOTE_KEY(RemoteKeys, EndUpgradeShieldOverridePriceCurve, Curve),
    REMOTE_RANGE(RemoteKeys, EndUpgradePowerValueRewardedCount, Int, 0, 1000),
    REMOTE_KEY(RemoteKeys, EndUpgradePowerOverrideValueCurve, Curve),
    REMOTE_KEY(RemoteKeys, EndUpgradePowerOverridePriceCurve, Curve),
    REMOTE_RANGE(RemoteKeys, EndUpgradeShowLevelNumber, Int, 0, 100000),
    REMOTE_RANGE(RemoteKeys, BonusPlayerAdditionalSpeed, Float, 0, 200),
    REMOTE_RANGE(RemoteKeys, BonusStartMaxWallCount, Int, 0, 1000),
    REMOTE_RANGE(RemoteKeys, BonusDistanceBetweenObjects, Float, 1, 100),
    REMOTE_RANGE(RemoteKeys, BonusMoneyPerWallAmount, Int, 0, 1000000),
    REMOTE_RANGE(RemoteKeys, BonusMoneyParticleCount, Int, 0, 1000),
    REMOTE_RANGE(RemoteKeys, BonusPlayerAdditionalSpeedPerWall, Float, 0, 100),
    REMOTE_RANGE(RemoteKeys, BonusMaxPlayerAdditionalSpeed, Float, 0, 200),
    REMOTE_RANGE(RemoteKeys, PlayerStartMoveSpeed, Float, 1, 200),
    REMOTE_RANGE(RemoteKeys, PlayerStartTurnSpeed, Float, 0, 1000),
    REMOTE_RANGE(RemoteKeys, PlayerSideMoveSpeed, Float, 0, 1000),
    REMOTE_KEY(RemoteKeys, BonusTypeSwitch, Bool),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusPlayerAdditionalSpeed, Float, 0, 200),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusStartMaxWallCount, Int, 0, 1000),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusDistanceBetweenObjects, Float, 1, 100),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusMoneyPerWallAmount, Int, 0, 1000000),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusMoneyParticleCount, Int, 0, 1000),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusPlayerAdditionalSpeedPerWall, Float, 0, 100),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusMaxPlayerAdditionalSpeed, Float, 0, 200),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusSuccessWallMultiplierAmount, Int, 0, 1000),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusFinishPerkValue, Float, 0, 100),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusPodiumReward, Int, 0, 1000000),
    REMOTE_RANGE(RemoteKeys, AlternativeBonusWallIncreaseAmount, Int, 0, 1000),
    REMOTE_KEY(RemoteKeys, StoreForceOpenLevelKeys, String),
    REMOTE_KEY(RemoteKeys, GenericOfferStartWithScoreSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferStartUpgradeLevelValueSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferStartUpgradeIncomeValueSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferEndUpgradeShieldValueSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferEndUpgradePowerValueSettings, List),
    REMOTE_KEY(RemoteKeys, GenericOfferBonusFinishedSettings, List),
    REMOTE_RANGE(RemoteKeys, GenericOfferShowLevelNumber, Int, 0, 100000),
    REMOTE_RANGE(RemoteKeys, GenericOfferShowPerPlayedLevelCount, Int, 0, 100000),
    REMOTE_KEY(RemoteKeys, GenericOfferEnableLastShownLevelCheck, Bool),
    REMOTE_RANGE(RemoteKeys, GenericOfferShowPercent, Float, 0, 100),
    REMOTE_KEY(RemoteKeys, GenericOfferWeightSettings, List),
    REMOTE_KEY(RemoteKeys, EnableGenericOffer, Bool),
    REMOTE_KEY(RemoteKeys, GenericOfferEnableFirstShow, Bool),
    REMOTE_RANGE(MonetizationRemoteKeys, InterAdTriggerTime, Float, 0, 3600),
    REMOTE_RANGE(MonetizationRemoteKeys, DelayFirstLoadingDuration, Float, 0, 10),
    REMOTE_RANGE(MonetizationRemoteKeys, DelayAdsInitDuration, Float, 0, 60),
    REMOTE_KEY(MonetizationRemoteKeys, EnableAdsDebug, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableGodMode, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableInterAdTriggerInstantPlay, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableInterAdOnAdTriggerPoint, Bool),
    REMOTE_RANGE(MonetizationRemoteKeys, InterAdTriggerInstantPlayThreshold, Float, 0, 3600),
    REMOTE_KEY(MonetizationRemoteKeys, EnableAdTriggerPoints, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableInterAdOnNextLevelButtonClicked, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableInterAdOnLevelCompleted, Bool),
    REMOTE_RANGE(MonetizationRemoteKeys, InterAdStartLevelNumber, Int, 0, 100000),
    REMOTE_RANGE(MonetizationRemoteKeys, InterAdIdleTriggerTime, Float, 0, 3600),
    REMOTE_KEY(MonetizationRemoteKeys, EnableBannerAd, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, DestroyAds, Bool),
    REMOTE_KEY(MonetizationRemoteKeys, EnableBannerCanvas, Bool),
    REMOTE_RANGE(MonetizationRemoteKeys, StoreReviewShowLevelNumber, Int, 0, 100000),
    REMOTE_RANGE(MonetizationRemoteKeys, StoreReviewShowLevelNumber2, Int, 0, 100000),
    REMOTE_KEY(CosmeticRemoteKeys, CostumeKey, String),
    REMOTE_KEY(CosmeticRemoteKeys, AccessoryKey, String),
    REMOTE_KEY(CosmeticRemoteKeys, EndGameRewardKey, String),
    RemoteKeyInfo{"Swerve", "SwerveSpeed", "v1_swerve_speed", RemoteKeyType::Float, 0, 100},
    RemoteKeyInfo{"Swerve", "MinDistanceToMove", "v1_min_distance_to_move", RemoteKeyType::Float, 0, 10},
    RemoteKeyInfo{"Swerve", "MinSwerveDelta", "v1_min_swerve_distance", RemoteKeyType::Float, 0, 100},
};

#undef REMOTE_KEY
#undef REMOTE_RANGE

}  // namespace

// The span owns nothing and points at the static table, so it and the texts in its rows stay valid
// for the whole process. Rows come in the order written above: RemoteKeys, MonetizationRemoteKeys,
// CosmeticRemoteKeys, then the three Swerve rows. The array's size is deduced from its rows, so
// adding one needs no count changed.
std::span<const RemoteKeyInfo> RemoteKeyCatalog() {
    return catalog;
}

// Scans the table from the top and compares whole texts, case included:
// "v1_store_force_open_level_Keys" is found, the same text with a small k is not. If two rows
// shared a key, the first would win and the bounds of the second would never apply. The row's type
// is not compared with the getter in use, so the bounds hold for whichever numeric getter reads
// the key.
const RemoteKeyInfo* FindRemoteKey(std::string_view key) {
    // The loop variable must stay a reference: its address is returned, and a copy would leave the
    // caller with a pointer to a dead local.
    for (const RemoteKeyInfo& info : catalog)
        if (info.key == key) return &info;
    // Ranged takes null as "no bounds known" and lets the value through, so a numeric key left out
    // of the table still works but is never range-checked.
    return nullptr;
}

std::string_view RemoteKeyTypeName(RemoteKeyType type) {
    // There is no default case, so compilers that warn about unhandled enumerators can point here
    // when RemoteKeyType grows.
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
        // Lists and curves get names of their own although GetRemoteString reads them just like
        // plain strings.
        case RemoteKeyType::List:
            return "list";
        case RemoteKeyType::Curve:
            return "curve";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer;
    // without this return, such a call would run off the end of the function, which is undefined
    // behaviour.
    return "unknown";
}

}  // namespace Game
