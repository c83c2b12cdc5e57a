#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "engine/storage/Assets.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonLinesFile.h"
#include "engine/time/Time.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SpinController.h"
#include "game/core/GameManager.h"
#include "game/economy/ScoreManager.h"
#include "game/presentation/UIManager.h"

namespace {

namespace fs = std::filesystem;

class AdvertScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / "vantor-advert-scenario";
        fs::remove_all(data);
        fs::create_directories(data);
        Engine::DataFolder::SetOverride(data);
        Engine::Assets::SetRoot(VANTOR_ASSETS_DIR);
    }
    void TearDown() override {
        Engine::DataFolder::ClearOverride();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    fs::path data;
};

}  // namespace

// Two levels with a scripted advertising service: the first is won and its skip button, at a level
// the next-button gate allows, brings an interstitial; on the second the player spins, watches the
// rewarded advert, and is paid the level's money times the multiplier on top of it.
TEST_F(AdvertScenarioTest, WinThenInterstitialOnNextThenARewardedSpinPaysTheMultipliedMoney) {
    App::SessionOptions options;
    options.autoplay = true;
    options.seed = 7;
    options.game.ads = "fill=1,fail=0,skip=0,init=0,load=0.2,inter=1.5,rewarded=2";
    options.game.remoteOverrides = {"mt_start_all_inter_ads_level_number=1", "mt_inter_ad_trigger_time=1"};
    App::GameSession session(options, nullptr);
    App::AutoPlayer& player = *session.Autoplayer();
    player.offers = App::OfferPolicy::AcceptFree;  // no spin on the first win
    session.Start();

    int32_t spunScore = -1;
    float spunMultiplier = 0;
    int32_t balanceAtSpin = 0;
    bool sawTimeStop = false;
    for (int frame = 0; frame < 60 * 60 * 6 && player.Runs().size() < 2; ++frame) {
        session.Frame();
        if (player.Runs().size() == 1) player.offers = App::OfferPolicy::AcceptAll;
        Game::AdsManager* ads = Game::AdsManager::Instance();
        if (ads && ads->AdvertOnScreen()) sawTimeStop = sawTimeStop || Engine::Time::TimeScale() == 0.0f;
        auto* ui = session.World().Find<Game::UIManager>();
        auto* spin = ui ? dynamic_cast<Game::SpinController*>(ui->SpinWheel()) : nullptr;
        if (spin && spin->PayoutPending() && spunScore < 0) {
            spunScore = spin->LevelScore();
            spunMultiplier = spin->CurrentMultiplier();
            auto* gm = session.World().Find<Game::GameManager>();
            balanceAtSpin = gm && gm->ScoreManager() ? gm->ScoreManager()->GameScore() : 0;
        }
    }
    const auto& runs = player.Runs();
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& run : runs) ASSERT_TRUE(run.won) << App::AutoPlayer::Describe(run);
    EXPECT_TRUE(sawTimeStop);

    // The first run: no spin, one interstitial watched to its end.
    EXPECT_EQ(runs[0].advertsShown, 1) << App::AutoPlayer::Describe(runs[0]);
    EXPECT_EQ(runs[0].advertsFinished, 1);
    // The second: the rewarded spin, paid.
    EXPECT_GE(runs[1].advertsShown, 1) << App::AutoPlayer::Describe(runs[1]);
    EXPECT_GE(runs[1].advertsFinished, 1);
    ASSERT_GT(spunScore, 0) << "the spin was never paid";
    const int32_t payout = Game::SpinController::Multiplied(spunMultiplier, spunScore);
    EXPECT_EQ(runs[1].money, balanceAtSpin + payout) << App::AutoPlayer::Describe(runs[1]);
    EXPECT_NE(App::AutoPlayer::Describe(runs[1]).find(", adverts "), std::string::npos);

    std::vector<std::string> kinds;
    for (const auto& line : Engine::JsonLinesFile::ReadObjects(data / "adverts.jsonl")) {
        const auto j = nlohmann::json::parse(line);
        kinds.push_back(j["kind"].get<std::string>() + " " + j.value("placement", std::string()) + " " +
                        j["result"].get<std::string>());
    }
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], "interstitial  finished");
    // Taking every offer, it may watch a rewarded offer's advert at the second start too.
    EXPECT_NE(std::find(kinds.begin() + 1, kinds.end(), "rewarded RW_Spin finished"), kinds.end())
        << ::testing::PrintToString(kinds);
}
