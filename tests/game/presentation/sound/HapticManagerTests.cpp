/*
 * Checks which haptic presets get through the half-second gate of the haptic manager. The manager
 * plays into a recorder that appends to a file in the test's data folder, and the tests read that
 * file back as a list of names and times. Frames moves the clock between requests, so each wait is
 * a count of frames at 60 a second.
 */
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "engine/time/Time.h"
#include "game/presentation/sound/HapticManager.h"
#include "services/haptics/RecordingHaptics.h"

namespace SoundTests {
namespace {

class HapticManagerTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        recordFile = dataFolder / "haptics.jsonl";
        haptic = world->CreateObject("Haptics")->AddComponent<Game::HapticManager>();
        haptic->Initialize();
        // The recorder is given the unscaled game clock, so its times can be compared with the
        // frames stepped and keep moving when the time scale is zero.
        haptic->SetHaptics(std::make_shared<Services::RecordingHaptics>(
            recordFile, [] { return Engine::Time::UnscaledTime(); }, [] { return std::string("wall"); }));
    }
    // The presets that reached the haptics library, with the game time of each.
    std::vector<std::pair<std::string, double>> Played() const {
        std::vector<std::pair<std::string, double>> out;
        // Each line is one JSON object, and the whole file is read again on every call. If nothing
        // has played and there is no file, the loop does not run and the list is empty.
        std::ifstream in(recordFile);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            out.emplace_back(j.at("preset").get<std::string>(), j.at("seconds").get<double>());
        }
        return out;
    }
    std::vector<std::string> PlayedNames() const {
        std::vector<std::string> names;
        for (const auto& [name, at] : Played()) names.push_back(name);
        return names;
    }

    std::filesystem::path recordFile;
    Game::HapticManager* haptic = nullptr;
};

TEST_F(HapticManagerTest, EachCallPlaysItsPreset) {
    struct Case {
        std::function<void(Game::HapticManager&)> give;
        const char* preset;
    };
    const Case cases[] = {
        {[](Game::HapticManager& h) { h.GiveSoftHaptic(); }, "SoftImpact"},
        {[](Game::HapticManager& h) { h.GiveSuccessHaptic(); }, "Success"},
        {[](Game::HapticManager& h) { h.GiveFailureHaptic(); }, "Failure"},
        {[](Game::HapticManager& h) { h.GiveMediumHaptic(); }, "MediumImpact"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        c.give(*haptic);
        expected.push_back(c.preset);
        // 31 frames are about 0.517 s; without the wait each following preset would be dropped.
        Frames(31);  // past the gate
    }
    EXPECT_EQ(PlayedNames(), expected);
}

TEST_F(HapticManagerTest, ARequestWithinHalfASecondOfThePlayedOneIsDropped) {
    haptic->GiveSuccessHaptic();
    haptic->GiveFailureHaptic();  // same frame
    EXPECT_FALSE(haptic->CanGive());
    Frames(18);  // 0.3 s
    // Dropped, and it must not restart the wait: counted from here, the gate would stay shut until
    // 0.8 s and the medium haptic at 0.6 s would be lost.
    haptic->GiveSoftHaptic();
    Frames(18);  // 0.6 s: open again
    EXPECT_TRUE(haptic->CanGive());
    haptic->GiveMediumHaptic();
    const auto played = Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].first, "Success");
    EXPECT_EQ(played[1].first, "MediumImpact");
    EXPECT_NEAR(played[1].second - played[0].second, 0.6, 1e-4);
}

TEST_F(HapticManagerTest, TheGateOpensAtHalfASecondExactlyAndRunsWhileTheGameIsPaused) {
    Engine::Time::SetTimeScale(0.0f);  // a paused game's buttons still buzz
    haptic->GiveSoftHaptic();
    Frames(29);
    haptic->GiveSoftHaptic();  // 0.483 s: dropped
    Frames(1);
    haptic->GiveSoftHaptic();  // 0.5 s: plays
    // The time scale is global, so it is put back before the test ends.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(PlayedNames().size(), 2u);
}

TEST_F(HapticManagerTest, DisabledHapticsPlayNothingAndDoNotCloseTheGate) {
    haptic->IsDisable = true;
    haptic->GiveSuccessHaptic();
    haptic->GiveFailureHaptic();
    Frames(40);
    haptic->GiveSoftHaptic();
    EXPECT_TRUE(PlayedNames().empty());
    haptic->IsDisable = false;
    // Had the refused request just above closed the gate, this one in the same frame would be
    // dropped.
    haptic->GiveSoftHaptic();  // at once: nothing played meanwhile
    EXPECT_EQ(PlayedNames(), std::vector<std::string>{"SoftImpact"});
}

TEST_F(HapticManagerTest, TheSaveSwitchesHapticsWhenThereIsNoSettingsPanel) {
    Game::ActiveSaveData save;
    save.hapticDisabled = true;
    haptic->SetButtonStatusOnInitialize(save);
    EXPECT_TRUE(haptic->IsDisable);
    save.hapticDisabled = false;
    haptic->SetButtonStatusOnInitialize(save);
    EXPECT_FALSE(haptic->IsDisable);
}

TEST_F(HapticManagerTest, WithoutAnOutputItRecordsIntoTheDataFolder) {
    // No output is set on this one, so its first haptic has to create the recorder. The fixture's
    // own manager uses the same file but plays nothing in this test, so the first line belongs to
    // this one.
    auto* fresh = world->CreateObject("Fresh")->AddComponent<Game::HapticManager>();
    fresh->GiveFailureHaptic();
    std::ifstream in(dataFolder / "haptics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line).at("preset"), "Failure");
}

}  // namespace
}  // namespace SoundTests
