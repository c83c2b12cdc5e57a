#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameProgram.h"
#include "app/GameSession.h"
#include "engine/storage/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/DataFolder.h"
#include "game/cosmetic/CosmeticControllers.h"
#include "game/cosmetic/CostumePreviewTrigger.h"
#include "game/presentation/sound/AudioManager.h"

namespace {

namespace fs = std::filesystem;
using App::GameSession;
using App::RunRecord;

// A fresh data folder per test, and the shipped assets, restored afterwards.
class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        data = fs::temp_directory_path() / ("vantor-autoplay-" + name);
        fs::remove_all(data);
        fs::create_directories(data);
        Engine::DataFolder::SetOverride(data);
        Engine::Assets::SetRoot(VANTOR_ASSETS_DIR);
    }
    void TearDown() override {
        Engine::Assets::SetRoot(VANTOR_ASSETS_DIR);
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    // Plays `level` (1-based; 0: the save's own level) until `runs` levels have ended or ten
    // minutes of game time have passed.
    static std::vector<RunRecord> Play(int level, int runs) {
        App::SessionOptions options;
        options.game.level = level;
        options.autoplay = true;
        options.seed = 7;
        GameSession session(options, nullptr);
        session.Autoplayer()->fixedLevel = level;
        session.Start();
        for (int frame = 0; frame < 60 * 60 * 10 && static_cast<int>(session.Autoplayer()->Runs().size()) < runs;
             ++frame)
            session.Frame();
        return session.Autoplayer()->Runs();
    }

    // From a fresh data folder, the built-in player set up by `configure` plays the save's own
    // levels until `runs` of them have ended; what each run did and the whole tally.
    template <class Configure>
    std::pair<std::vector<RunRecord>, App::AutoPlayer::Tally> PlayFromNewSave(size_t runs, Configure configure) {
        fs::remove_all(data);
        fs::create_directories(data);
        App::SessionOptions options;
        options.autoplay = true;
        options.seed = 7;
        GameSession session(options, nullptr);
        configure(*session.Autoplayer());
        session.Start();
        for (int frame = 0; frame < 60 * 60 * 10 && session.Autoplayer()->Runs().size() < runs; ++frame)
            session.Frame();
        return {session.Autoplayer()->Runs(), session.Autoplayer()->Result()};
    }

    fs::path data;
};

// From a fresh save the built-in player wins level after level; the reward track unlocks its first
// costume with level 3, the player claims it, and from then on the ball wears it.
// Making the clips takes longer than everything else the first picture waits for: a window build
// makes them behind the logo and brings the sound manager up at a set frame while the logo is
// still up; a program that waits with its sound makes none until it asks.
TEST_F(AutoplayTest, TheSoundComesUpBehindTheLogoOrNotAtAll) {
    struct Case {
        bool soundLater;
        int managersAfterTheLogoFrames;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        const int before = Game::AudioManager::LiveCount();
        App::SessionOptions options;
        options.game.soundLater = c.soundLater;
        GameSession session(options, nullptr);
        session.Start();
        for (int frame = 1; frame < App::GameProgram::SoundManagerFrame; ++frame) session.Frame();
        EXPECT_EQ(Game::AudioManager::LiveCount() - before, 0) << "sound later: " << c.soundLater;
        for (int frame = 0; frame < 30; ++frame) session.Frame();
        EXPECT_EQ(Game::AudioManager::LiveCount() - before, c.managersAfterTheLogoFrames)
            << "sound later: " << c.soundLater;
        EXPECT_EQ(session.World().Scenes().ActiveScene().Name(), App::GameProgram::LogoScene)
            << "the logo shows for two seconds";
    }
}

TEST_F(AutoplayTest, WinningLevelsUnlocksACostumeAndTheBallWearsIt) {
    App::SessionOptions options;
    options.autoplay = true;
    options.seed = 7;
    GameSession session(options, nullptr);
    session.Start();
    auto* player = session.Autoplayer();
    // Where the try-on gate opened (the run it opened in, counted from 0) and whether the ball took it.
    std::set<size_t> gateOpenIn;
    bool triedOn = false;
    for (int frame = 0; frame < 60 * 60 * 10 && player->Runs().size() < 3; ++frame) {
        session.Frame();
        if (const auto* gate = session.World().Find<Game::CostumePreviewTrigger>()) {
            if (gate->CanTrigger()) gateOpenIn.insert(player->Runs().size());
            triedOn = triedOn || gate->IsTriggered();
        }
    }
    EXPECT_EQ(gateOpenIn, std::set<size_t>{2}) << "the gate opens only on the level whose reward completes";
    EXPECT_TRUE(triedOn) << "the ball rolled through the open gate";
    const auto& runs = player->Runs();
    ASSERT_EQ(runs.size(), 3u);
    for (const RunRecord& run : runs) ASSERT_TRUE(run.won) << App::AutoPlayer::Describe(run);
    EXPECT_EQ(runs[0].wears, "Classic");
    EXPECT_TRUE(runs[0].unlocked.empty());
    EXPECT_TRUE(runs[1].unlocked.empty());
    EXPECT_EQ(runs[2].unlocked, std::vector<std::string>{"Stripes"}) << App::AutoPlayer::Describe(runs[2]);
    EXPECT_NE(App::AutoPlayer::Describe(runs[2]).find(", wears Classic, unlocked Stripes"),
              std::string::npos);

    // The next level comes up with the ball in its new costume: an object with a look of its own
    // under the ball, where the default put nothing to see.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        session.Frame();
        const auto* wearer = session.World().Find<Game::PlayerCostumeWearer>();
        if (wearer && wearer->ShownCostume() == "Stripes" && wearer->GetCosmeticObject()) break;
    }
    const auto* wearer = session.World().Find<Game::PlayerCostumeWearer>();
    ASSERT_NE(wearer, nullptr);
    EXPECT_EQ(wearer->ShownCostume(), "Stripes");
    ASSERT_NE(wearer->GetCosmeticObject(), nullptr);
    EXPECT_FALSE(
        wearer->GetCosmeticObject()->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>().empty());
    // It is the player's choice now, kept in the cosmetic save.
    std::ifstream save(data / "CosmeticSaveFile.vantor");
    const std::string text((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"CurrentCostume\":\"Stripes\""), std::string::npos);
    EXPECT_NE(text.find("\"Stripes,1,1,1/\""), std::string::npos);
    EXPECT_NE(text.find("\"LastUnlockedCosmeticLevel\":3"), std::string::npos);
}

class EveryShippedLevel : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryShippedLevel, TheBuiltInPlayerWinsIt) {
    const int level = GetParam();
    const auto runs = Play(level, 1);
    ASSERT_EQ(runs.size(), 1u) << "level " << level << " never reached its end screen";
    const RunRecord& run = runs.front();
    EXPECT_TRUE(run.won) << App::AutoPlayer::Describe(run);
    EXPECT_EQ(run.level, level);
    // A won level went through the road and the bonus walls: it took a while, the ball grew on the
    // way, and the walls paid.
    EXPECT_GT(run.seconds, 15.0) << App::AutoPlayer::Describe(run);
    EXPECT_GT(run.bestNumberLevel, 20) << App::AutoPlayer::Describe(run);
    EXPECT_GT(run.moneyGained, 0);
}

// Every level the game ships, ordered and random alike.
INSTANTIATE_TEST_SUITE_P(Levels, EveryShippedLevel, ::testing::Range(1, 16), [](const auto& param) {
    return "Level" + std::to_string(param.param);
});

TEST_F(AutoplayTest, TheLevelCountMatchesTheShippedSet) {
    // The range above must cover the whole set; a new level file must be added to it.
    EXPECT_EQ(App::GameProgram::ShippedLevelCount(), 15);
}

// A level no ball can get through: blocks across the whole road right after the start, before the
// ball has anything to spare. The built-in player must lose it and say so, which is what
// makes its wins above mean something.
TEST_F(AutoplayTest, AnUnwinnableLevelIsReportedAsFailedAndRetried) {
    const fs::path assets = data / "assets";
    fs::create_directories(assets / "levels");
    for (const auto& entry : fs::directory_iterator(VANTOR_ASSETS_DIR))
        if (entry.path().filename() != "levels")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    nlohmann::json level;
    {
        std::ifstream in(fs::path(VANTOR_ASSETS_DIR) / "levels" / "001.json");
        level = nlohmann::json::parse(in);
    }
    const double halfRoad = level["road"]["width"].get<double>() / 2;
    level["objects"] = nlohmann::json::array();
    for (double side : {-halfRoad / 2, halfRoad / 2})
        level["objects"].push_back({{"kind", "obstacle"}, {"type", "Default"}, {"at", 25}, {"side", side},
                                    {"width", halfRoad}, {"damageAmount", 50}});
    std::ofstream(assets / "levels" / "001.json") << level.dump(2);
    std::ofstream(assets / "levels" / "levels.json") << R"({"ordered": ["001"], "random": ["001"]})";
    Engine::Assets::SetRoot(assets);
    const auto problems = App::GameProgram::CheckContent();
    ASSERT_TRUE(problems.empty()) << problems.front();

    const auto runs = Play(0, 2);
    ASSERT_EQ(runs.size(), 2u) << "the fail screen's restart did not lead to a second try";
    for (const RunRecord& run : runs) {
        EXPECT_FALSE(run.won) << App::AutoPlayer::Describe(run);
        EXPECT_EQ(run.numberLevel, 0);
        EXPECT_EQ(run.level, 1);
        EXPECT_EQ(run.moneyGained, 0);
    }
}

}  // namespace

namespace {

// From a new save the built-in player earns on the first level and then spends before the next
// ones, as its shop policy says; with the policy off it keeps every coin.
TEST_F(AutoplayTest, TheBuiltInPlayerSpendsItsMoneyOnStartUpgradesBeforeARun) {
    for (App::ShopPolicy policy : {App::ShopPolicy::Cheapest, App::ShopPolicy::None}) {
        SCOPED_TRACE(policy == App::ShopPolicy::Cheapest ? "cheapest" : "none");
        const auto [runs, tally] = PlayFromNewSave(4, [&](App::AutoPlayer& player) { player.shop = policy; });
        ASSERT_EQ(runs.size(), 4u);
        EXPECT_EQ(runs[0].upgradesBought, 0) << "the start panel is not shown on the first level";
        int32_t bought = 0, spent = 0;
        for (const RunRecord& run : runs) {
            bought += run.upgradesBought;
            spent += run.moneySpent;
            EXPECT_NE(App::AutoPlayer::Describe(run).find("upgrades " + std::to_string(run.upgradesBought) + " bought, " +
                                                         std::to_string(run.moneySpent) + " spent"),
                      std::string::npos);
        }
        if (policy == App::ShopPolicy::Cheapest) {
            EXPECT_GE(bought, 2) << App::AutoPlayer::Describe(runs.back());
            EXPECT_GT(spent, 0);
            // What was spent left the balance: it is what was earned minus what was spent.
            int32_t earned = 0;
            for (const RunRecord& run : runs) earned += run.moneyGained;
            EXPECT_EQ(runs.back().money, earned - spent);
        } else {
            EXPECT_EQ(bought, 0);
            EXPECT_EQ(spent, 0);
        }
        EXPECT_EQ(tally.upgradesBought, bought);
        EXPECT_EQ(tally.moneySpent, spent);
    }
}

// The popups policy: declining takes nothing, taking what is free or paid for takes some, and the
// run line counts both as the records do.
TEST_F(AutoplayTest, ThePopupsPolicyDecidesWhatIsTakenAndTheRunLineCountsIt) {
    for (App::OfferPolicy policy : {App::OfferPolicy::Decline, App::OfferPolicy::AcceptFree}) {
        SCOPED_TRACE(policy == App::OfferPolicy::Decline ? "decline" : "accept-free");
        const auto [runs, tally] = PlayFromNewSave(3, [&](App::AutoPlayer& player) { player.offers = policy; });
        ASSERT_EQ(runs.size(), 3u);
        int32_t shown = 0, taken = 0;
        for (const RunRecord& run : runs) {
            EXPECT_LE(run.popupsTaken, run.popupsShown);
            shown += run.popupsShown;
            taken += run.popupsTaken;
            EXPECT_NE(App::AutoPlayer::Describe(run).find("popups " + std::to_string(run.popupsShown) + " shown, " +
                                                         std::to_string(run.popupsTaken) + " taken"),
                      std::string::npos)
                << App::AutoPlayer::Describe(run);
        }
        EXPECT_GT(shown, 0) << "offers come up on the first levels";
        if (policy == App::OfferPolicy::Decline)
            EXPECT_EQ(taken, 0);
        else
            EXPECT_GT(taken, 0);
        EXPECT_EQ(tally.popupsShown, shown);
        EXPECT_EQ(tally.popupsTaken, taken);
    }
}

// The names of the custom analytics events the session wrote to the data folder, in order.
std::vector<std::string> CustomEvents(const fs::path& data) {
    std::vector<std::string> names;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("kind", "") == "custom") names.push_back(j.value("name", ""));
    }
    return names;
}

// The third level forks onto a side road richer than the main road's way past it: the built-in
// player steers onto it, the road reports it, and the ball comes back to win through the bonus walls.
TEST_F(AutoplayTest, TheBuiltInPlayerTakesTheRicherSideRoadAndWins) {
    const auto runs = Play(3, 1);
    ASSERT_EQ(runs.size(), 1u);
    // Level 3 completes the first cosmetic reward, but a level played on its own keeps no progress.
    EXPECT_FALSE(fs::exists(data / "CosmeticSaveFile.vantor"));
    EXPECT_TRUE(runs.front().won) << App::AutoPlayer::Describe(runs.front());
    EXPECT_GT(runs.front().moneyGained, 0) << "the bonus section is reached only from the main road";
    const auto events = CustomEvents(data);
    EXPECT_EQ(std::count(events.begin(), events.end(), "side_road_enter"), 1);
}

// The fifth level's side road holds less than the main road beside it: the player keeps to the road.
TEST_F(AutoplayTest, TheBuiltInPlayerPassesAPoorerSideRoad) {
    const auto runs = Play(5, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs.front().won) << App::AutoPlayer::Describe(runs.front());
    const auto events = CustomEvents(data);
    EXPECT_EQ(std::count(events.begin(), events.end(), "side_road_enter"), 0);
}

}  // namespace
