/*
 * Checks which sound and haptic each game cue sends out. Recording sinks replace the real outputs,
 * so a cue called directly or through the ball and level links ends up in the played lists. Sinks
 * and links are static state shared by the whole program, which is why TearDown clears both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/level/ILevelFx.h"
#include "game/player/IPlayFx.h"
#include "game/presentation/effects/PlayFx.h"

namespace Game {
namespace {

// Records calls in order; the bool beside a sound name is its pitch flag.
struct Played {
    std::vector<std::pair<std::string, bool>> sounds;
    std::vector<PlayFx::HapticType> haptics;
};

class PlayFxTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayFx::SetSoundSink([this](const std::string& n, bool pitch) {
            played.sounds.emplace_back(n, pitch);
            return true;
        });
        PlayFx::SetHapticSink([this](PlayFx::HapticType t) {
            played.haptics.push_back(t);
            return true;
        });
    }
    void TearDown() override {
        // The sinks capture this fixture, so they must be gone before it is destroyed.
        PlayFx::SetSoundSink(nullptr);
        PlayFx::SetHapticSink(nullptr);
        PlayFx::RemoveLinks();
    }
    Played played;
};

// One row of expectations: an empty haptic or a null sound means that the cue must send none, not
// that it goes unchecked.
struct Cue {
    const char* name;
    std::function<void()> call;
    std::optional<PlayFx::HapticType> haptic;
    const char* sound;  // null: none
    bool pitched;
};

TEST_F(PlayFxTest, EachCuePlaysItsSoundAndHaptic) {
    using H = PlayFx::HapticType;
    // Win and ChangeCostume are listed to pin down that they send nothing to either sink.
    const std::vector<Cue> cues = {
        {"ButtonPurchase", PlayFx::ButtonPurchase, H::Success, "SFX_Start_Purchase", false},
        {"StoreButtonClick", PlayFx::StoreButtonClick, H::Soft, "Store_Click", false},
        {"StorePurchase", PlayFx::StorePurchase, H::Soft, "Store_New_Cosmetic_Open", false},
        {"StoreSelect", PlayFx::StoreSelect, H::Soft, "SFX_Select_Costume", false},
        {"BallCrash", PlayFx::BallCrash, H::Fail, "SFX_Crash", false},
        {"CollectCollectable", PlayFx::CollectCollectable, H::Success, "SFX_Collect", false},
        {"BumpObstacle", PlayFx::BumpObstacle, H::Soft, "SFX_Obstacle_Bump", false},
        {"BonusWall", PlayFx::BonusWall, H::Success, "SFX_Bonus_Wall", true},
        {"BonusWallFail", PlayFx::BonusWallFail, H::Success, "SFX_Crash", false},
        {"GlassBreak", PlayFx::GlassBreak, H::Soft, "glassBreak", false},
        {"SpeedBoost", PlayFx::SpeedBoost, std::nullopt, "SFX_Speed_Boost", false},
        {"Win", PlayFx::Win, std::nullopt, nullptr, false},
        {"ChangeCostume", PlayFx::ChangeCostume, std::nullopt, nullptr, false},
    };
    for (const Cue& cue : cues) {
        SCOPED_TRACE(cue.name);
        // Cleared for each row, so the size checks count this cue alone.
        played = {};
        cue.call();
        if (cue.haptic) {
            ASSERT_EQ(played.haptics.size(), 1u);
            EXPECT_EQ(played.haptics[0], *cue.haptic);
        } else {
            EXPECT_TRUE(played.haptics.empty());
        }
        if (cue.sound) {
            ASSERT_EQ(played.sounds.size(), 1u);
            EXPECT_EQ(played.sounds[0].first, cue.sound);
            EXPECT_EQ(played.sounds[0].second, cue.pitched);
        } else {
            EXPECT_TRUE(played.sounds.empty());
        }
    }
}

TEST_F(PlayFxTest, BlankNamesAreIgnoredAndBadHapticsRefused) {
    PlayFx::PlaySfx("", false);
    // Spaces and tabs count as blank, not just the empty string.
    PlayFx::PlaySfx("  \t", true);
    EXPECT_TRUE(played.sounds.empty());
    PlayFx::PlaySfx("SFX_Collect", true);
    // A real name still gets through, so the silence above comes from the blank names.
    EXPECT_EQ(played.sounds.size(), 1u);
    try {
        // The value 7 is refused with an exception before it reaches the sink, as the empty
        // haptics list confirms at the end.
        PlayFx::PlayHaptic(static_cast<PlayFx::HapticType>(7));
        FAIL() << "no error for an unknown haptic";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "hapticType");
    }
    EXPECT_TRUE(played.haptics.empty());
}

TEST_F(PlayFxTest, WithoutManagersCuesAreSilent) {
    PlayFx::SetSoundSink(nullptr);
    PlayFx::SetHapticSink(nullptr);
    // BonusWall has both a sound and a haptic, so one call exercises both missing sinks.
    EXPECT_NO_THROW(PlayFx::BonusWall());
    EXPECT_TRUE(played.sounds.empty());
}

TEST_F(PlayFxTest, BallAndLevelSlotsReachTheCues) {
    // The link starts out null, so callers on the ball side find nothing until InstallLinks has
    // run.
    EXPECT_EQ(PlayFxLink::Get(), nullptr);
    PlayFx::InstallLinks();
    ASSERT_NE(PlayFxLink::Get(), nullptr);
    // The ball side goes through the link object, the level side through a static call; both must
    // arrive in the same sound sink, in call order.
    PlayFxLink::Get()->CollectCollectable();
    LevelFx::GlassBreak();
    ASSERT_EQ(played.sounds.size(), 2u);
    EXPECT_EQ(played.sounds[0].first, "SFX_Collect");
    EXPECT_EQ(played.sounds[1].first, "glassBreak");
    PlayFx::RemoveLinks();
    EXPECT_EQ(PlayFxLink::Get(), nullptr);
    // RemoveLinks has to clear both slots, not just the ball's.
    EXPECT_EQ(LevelFx::Get(), nullptr);
}

// The registry route: a manager type with the audio manager's calls, found in the scene.
}  // namespace
}  // namespace Game
