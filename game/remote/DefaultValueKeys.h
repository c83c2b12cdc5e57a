/*
 * Holds compile-time constants grouped under one struct, with no code that runs. Readers name a
 * constant directly, so a change here takes effect wherever it is used once that code is rebuilt.
 */
#pragma once

// The defaults that several readers of a remote key share, so they cannot drift apart. Remote
// values, when present, win over these (see PublisherExtension).

#include <cstdint>
#include <string_view>

namespace Game {

struct DefaultValueKeys {
    // Deleted so that the struct serves as a scope for its static members and is not instantiated.
    DefaultValueKeys() = delete;

    static constexpr bool IsDevelopment = false;  // kept for completeness; nothing reads it
    static constexpr std::int32_t StoreReviewShowLevelNumber = 2;
    static constexpr bool EnableInterAdOnNextLevelButtonClicked = true;
    static constexpr bool EnableInterAdOnLevelCompleted = false;
    static constexpr std::int32_t InterAdStartLevelNumber = 3;
    static constexpr bool EnableComManager = true;

    // These seven values have counterparts with the Alternative prefix further down. Three of the
    // pairs differ: the start wall count (15 against 18), the additional speed per wall (6 against
    // 0) and the maximum additional speed (60 against 40).
    static constexpr float BonusPlayerAdditionalSpeed = 20.0f;
    static constexpr std::int32_t BonusStartMaxWallCount = 15;
    static constexpr float BonusDistanceBetweenObjects = 10.0f;
    static constexpr std::int32_t BonusMoneyPerWallAmount = 10;
    static constexpr std::int32_t BonusMoneyParticleCount = 10;
    static constexpr float BonusPlayerAdditionalSpeedPerWall = 6.0f;
    static constexpr float BonusMaxPlayerAdditionalSpeed = 60.0f;

    static constexpr std::string_view DefaultForceStoreLevels = "";

    static constexpr bool BonusTypeSwitch = false;
    static constexpr float AlternativeBonusPlayerAdditionalSpeed = 20.0f;
    static constexpr std::int32_t AlternativeBonusStartMaxWallCount = 18;
    static constexpr float AlternativeBonusDistanceBetweenObjects = 10.0f;
    static constexpr std::int32_t AlternativeBonusMoneyPerWallAmount = 10;
    static constexpr std::int32_t AlternativeBonusMoneyParticleCount = 10;
    static constexpr float AlternativeBonusPlayerAdditionalSpeedPerWall = 0.0f;
    static constexpr float AlternativeBonusMaxPlayerAdditionalSpeed = 40.0f;
    // From here on the values have no counterpart in the group without the prefix.
    static constexpr std::int32_t AlternativeBonusSuccessWallMultiplierAmount = 5;
    static constexpr float AlternativeBonusFinishPerkValue = 10.0f;
    static constexpr std::int32_t AlternativeBonusPodiumReward = 1000;
    static constexpr std::int32_t AlternativeBonusWallIncreaseAmount = 3;
};

}  // namespace Game
