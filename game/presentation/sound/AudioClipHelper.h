/*
 * Holds clip names as compile-time strings for use in play requests. AudioManager finds a clip by
 * comparing the whole text, case included, with the clip's own Name(), and throws
 * AudioClipNotFoundError when none matches, so a changed string needs an equally renamed clip.
 */
#pragma once

namespace Game {

// The names of the game's clips; a play request names one of these.
struct AudioClipHelper {
    static constexpr const char* SfxClipSample = "SFX_ClipSample";
    static constexpr const char* SfxContinuousClipSample = "SFX_ContinuousClipSample";
    static constexpr const char* UIClipSample = "UI_ClipSample";
    static constexpr const char* StrClipSample = "STR_ClipSample";
    static constexpr const char* SfxStoreButtonClick = "Store_Click";
    static constexpr const char* SfxStorePurchase = "Store_New_Cosmetic_Open";
    static constexpr const char* SfxStoreSelect = "Store_Select";
    static constexpr const char* SfxChangeCostume = "SFX_Change_Costume";
    static constexpr const char* SfxSelectCostume = "SFX_Select_Costume";
    static constexpr const char* SfxGlassShatter = "SFX_Glass_Shatter";
    // PlayFx.cpp writes this and several other names as its own literals, so a rename here does
    // not reach the cues there.
    static constexpr const char* SfxCrash = "SFX_Crash";
    static constexpr const char* SfxEatEnemy = "SFX_Eat_Enemy";
    static constexpr const char* SfxIncremental = "SFX_Incremental";
    static constexpr const char* SfxCollect = "SFX_Collect";
    static constexpr const char* SfxBonusWall = "SFX_Bonus_Wall";
    static constexpr const char* SfxObstacleBump = "SFX_Obstacle_Bump";
    // Has neither the prefix nor the capital of its neighbours; "GlassBreak" would not be found.
    static constexpr const char* SfxGlassBreak = "glassBreak";
    static constexpr const char* SfxStartPurchase = "SFX_Start_Purchase";
    static constexpr const char* SfxSpeedBoost = "SFX_Speed_Boost";

    // Our own additions for the level's end screens and the coin flight.
    static constexpr const char* SfxWin = "SFX_Win";
    static constexpr const char* SfxFail = "SFX_Fail";
    static constexpr const char* SfxCoin = "SFX_Coin";
};

}  // namespace Game
