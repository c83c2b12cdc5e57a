// What the end screens say about the run: the stars a win earns by the pickups taken, and how far
// a failed run got, told on the fail screen as a bar, a percent and a message.
#include <algorithm>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/UiObject.h"
#include "game/core/GameStateHandler.h"
#include "game/economy/ScoreManager.h"
#include "game/presentation/ICosmeticRewardTrack.h"
#include "game/presentation/ILevelProgress.h"
#include "game/presentation/ShellPalette.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/UIManager.h"

namespace PresentationTests {
namespace {

using Game::LevelFeedback::StarsFor;

// Stands in for the level as a component in the world. Tests write the two public fields, and the
// interface's getters return them unchanged, without clamping.
class FakeLevelProgress : public Engine::Component, public Game::ILevelProgress {
public:
    float Progress01() const override { return progress; }
    float CollectedShare01() const override { return collected; }
    float progress = 0.0f;
    float collected = 0.0f;
};

TEST(StarRule, WinsEarnOneStarAndHalfOrFourFifthsOfThePickupsMore) {
    struct Case {
        bool won;
        float share;
        int stars;
    };
    // Both limits are inclusive: exactly 0.5 gives the second star and exactly 0.8 the third.
    // Shares outside 0 to 1 act like the nearest end, so 1.5 gives three stars and -1 gives one. A
    // lost run earns none, even with every pickup taken.
    const std::vector<Case> cases{
        {false, 1.0f, 0}, {true, 0.0f, 1},  {true, 0.49f, 1}, {true, 0.5f, 2},  {true, 0.79f, 2},
        {true, 0.8f, 3},  {true, 1.0f, 3},  {true, 1.5f, 3},  {true, -1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.share) + (c.won ? " won" : " lost"));
        EXPECT_EQ(StarsFor(c.won, c.share), c.stars);
    }
}

TEST(FailMessage, SaysHowFarTheBallGotAndSoCloseOnlyNearTheEnd) {
    struct Case {
        float progress;
        const char* message;
        const char* percent;
    };
    // The wording changes at 0.8 inclusive, while 0.625 and 0.79 get the halfway text. A progress
    // of 2 is capped at 100 %. The value 0.625 is exact in binary, so 62.5 is a true tie and shows
    // the rounding rule.
    const std::vector<Case> cases{
        {0.0f, "You got 0 % of the way. Give it another go.", "0 %"},
        {0.23f, "You got 23 % of the way. Give it another go.", "23 %"},
        {0.625f, "Past halfway: you got 62 % of the way. Give it another go.", "62 %"},  // half to even
        {0.79f, "Past halfway: you got 79 % of the way. Give it another go.", "79 %"},
        {0.8f, "So close! Give it another go.", "80 %"},
        {0.97f, "So close! Give it another go.", "97 %"},
        {2.0f, "So close! Give it another go.", "100 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(Game::LevelFeedback::FailMessage(c.progress), c.message);
        EXPECT_EQ(Game::LevelFeedback::FailPercentText(c.progress), c.percent);
    }
}

class LevelFeedbackScreens : public PresentationFixture {
protected:
    // The state handler, the level and whatever BeforeCanvas adds are in the world before the
    // canvas is built and initialized, so the UIManager can find them at that point. A subclass
    // that changes the surroundings uses the hook, because after this method the canvas already
    // exists.
    void SetUp() override {
        PresentationFixture::SetUp();
        states = world->CreateObject("State")->AddComponent<VantorCore::GameStateHandler>();
        level = world->CreateObject("Level")->AddComponent<FakeLevelProgress>();
        BeforeCanvas();
        ui = Engine::Instantiate(Game::ShellPrefabs::GameCanvas)->GetComponent<Game::UIManager>();
        ui->Initialize();
        Frames(1);
    }
    virtual void BeforeCanvas() {}
    // The bar is drawn by resizing its fill, so the width divided by fullWidth is the share shown.
    static float FillWidth(const Game::ShareBar& bar) { return bar.fill->sizeDelta.x; }
    static bool FillShown(const Game::ShareBar& bar) { return bar.fill->GetGameObject().ActiveSelf(); }

    VantorCore::GameStateHandler* states = nullptr;
    FakeLevelProgress* level = nullptr;
    Game::UIManager* ui = nullptr;
};

TEST_F(LevelFeedbackScreens, TheFailScreenShowsTheShareOfTheRoadCovered) {
    ASSERT_TRUE(ui->failProgress.fill && ui->failMessageText && ui->failPercentText);
    for (float progress : {0.23f, 0.9f}) {
        SCOPED_TRACE(progress);
        level->progress = progress;
        // Returns to the run's screen first, so the second fail is shown anew and not on top of
        // the first one.
        ui->ShowInGameUI();
        ui->ShowFailCase();
        EXPECT_EQ(ui->failMessageText->Text(), Game::LevelFeedback::FailMessage(progress));
        EXPECT_EQ(ui->failPercentText->Text(), Game::LevelFeedback::FailPercentText(progress));
        EXPECT_TRUE(FillShown(ui->failProgress));
        EXPECT_FLOAT_EQ(FillWidth(ui->failProgress), ui->failProgress.fullWidth * progress);
    }
    // The loop ended with 0.9, which is above the 0.8 limit for this wording.
    EXPECT_NE(ui->failMessageText->Text().find("So close"), std::string::npos);
    level->progress = 0.0f;
    // At zero the fill object is switched off as a whole instead of being given a width of 0.
    ui->ShowFailCase();
    EXPECT_FALSE(FillShown(ui->failProgress)) << "no sliver for a ball that never moved";
}

TEST_F(LevelFeedbackScreens, TheRunStripFollowsTheBallOnlyDuringTheRun) {
    ASSERT_TRUE(ui->runProgress.fill);
    // Progress is already at one half before the run, so a hidden fill here is due to the game
    // state and not to an empty bar.
    level->progress = 0.5f;
    Frames(1);
    EXPECT_FALSE(FillShown(ui->runProgress)) << "before the run starts";
    EXPECT_FALSE(ui->runProgressTrack->ActiveInHierarchy()) << "the start panel's offers sit there";
    states->ChangeGameState(VantorCore::GameState::InGame);
    Frames(1);
    EXPECT_TRUE(ui->runProgressTrack->ActiveInHierarchy());
    EXPECT_TRUE(FillShown(ui->runProgress));
    EXPECT_FLOAT_EQ(FillWidth(ui->runProgress), ui->runProgress.fullWidth * 0.5f);
    level->progress = 0.75f;
    Frames(1);
    EXPECT_FLOAT_EQ(FillWidth(ui->runProgress), ui->runProgress.fullWidth * 0.75f);

    // The next level replaces this one: the strip follows the new level from its run on.
    Engine::Destroy(&level->GetGameObject());
    // Lets the destruction finish before the next level is made, so the strip cannot pick up the
    // old one. The level pointer must not be used until it is assigned again.
    Frames(1);
    level = world->CreateObject("NextLevel")->AddComponent<FakeLevelProgress>();
    level->progress = 0.1f;
    // Passes through Init so that entering InGame is a real state change and starts a new run.
    states->ChangeGameState(VantorCore::GameState::Init);
    states->ChangeGameState(VantorCore::GameState::InGame);
    Frames(1);
    EXPECT_FLOAT_EQ(FillWidth(ui->runProgress), ui->runProgress.fullWidth * 0.1f);
    states->ChangeGameState(VantorCore::GameState::Finished);
    // No frame runs in between: the state change itself has to hide the track.
    EXPECT_FALSE(ui->runProgressTrack->ActiveInHierarchy()) << "the end screens say it themselves";
}

TEST_F(LevelFeedbackScreens, TheWinScreenFillsTheEarnedStarsAndLeavesTheOthersPale) {
    // By the star rule these shares earn one, two and three stars.
    for (float share : {0.0f, 0.6f, 0.9f}) {
        SCOPED_TRACE(share);
        // Set before ShowWinCase, since the stars are checked right after that call with no frame
        // in between.
        level->collected = share;
        ui->ShowWinCase();
        const int earned = StarsFor(true, share);
        EXPECT_EQ(ui->StarsShown(), earned);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(ui->winStars[i]);
            const Engine::Color want = i < earned ? Game::ShellPalette::Gold : Game::ShellPalette::StarMissed;
            EXPECT_EQ(ui->winStars[i]->color, want) << "star " << i;
        }
    }
}

// The top bar is hidden on the win screens, so they show the balance themselves: it counts up from
// before the level's earnings to the new total, and on to whatever the screen pays out.
TEST_F(LevelFeedbackScreens, TheWinScreenCountsTheMoneyUpToTheNewTotal) {
    auto* score = world->CreateObject("Score")->AddComponent<Game::ScoreManager>();
    // SetScore gives the balance the run starts from, while IncreaseScore adds to what the level
    // earned. The count therefore starts at 500 and ends at 620.
    score->SetScore(500);
    score->IncreaseScore(120);  // the level's bonus walls
    states->ChangeGameState(VantorCore::GameState::Finished);
    ASSERT_TRUE(ui->winMoneyRoot && ui->winMoneyText);
    EXPECT_FALSE(ui->winMoneyRoot->ActiveInHierarchy()) << "the top bar shows the money during the run";

    ui->ShowWinCase();
    EXPECT_TRUE(ui->winMoneyRoot->ActiveInHierarchy());
    EXPECT_EQ(ui->winMoneyText->Text(), "500") << "from the balance before the level's earnings";
    // Runs the given time frame by frame and returns the amount shown after each one, checking on
    // the way that the label's text matches the number.
    auto countFor = [&](float seconds) {
        std::vector<int32_t> seen;
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            Frames(1);
            seen.push_back(ui->WinMoneyShown());
            EXPECT_EQ(ui->winMoneyText->Text(), std::to_string(seen.back()));
        }
        return seen;
    };
    // The extra 0.2 s is about 12 frames, enough for the count to settle on its last value.
    std::vector<int32_t> seen = countFor(Game::UIManager::MoneyCountSeconds + 0.2f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "it only counts up";
    // More than five frames must show a value strictly between the two balances; a jump from 500
    // to 620 would give none.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int32_t v) { return v > 500 && v < 620; }), 5)
        << "it counts, not jumps";
    EXPECT_EQ(seen.back(), 620);

    score->IncreaseScore(360);  // the multiplier paid out while the screen is up
    // Hands the screen the new total, 620 + 360 = 980, which starts the second count.
    ui->SetGameScoreText(score->GameScore());
    seen = countFor(Game::UIManager::MoneyCountSeconds + 0.2f);
    // After one frame the value is at least 620 and still below 980, so the count goes on from the
    // amount shown and neither restarts at 500 nor jumps to the end.
    EXPECT_GT(seen.front(), 620 - 1);
    EXPECT_LT(seen.front(), 980);
    EXPECT_EQ(seen.back(), 980);

    ui->ShowInGameUI();
    EXPECT_FALSE(ui->winMoneyRoot->ActiveInHierarchy()) << "the next level's top bar takes over";
}

// While the cosmetics' reward track has items left, its progress panel takes the win panel's place;
// the stars come along on it.
class TrackWithItemsLeft : public Engine::Component, public Game::ICosmeticRewardTrack {
public:
    // False means the track still has items to give, the condition for the progress panel to
    // replace the win panel.
    bool CheckOverMaxLevel() const override { return false; }
};

class RewardProgressStars : public LevelFeedbackScreens {
protected:
    // Both have to be in place before the game canvas is built. The inner call makes Panel under
    // the root and the outer one puts Card into it, which gives the path "Panel/Card" that the
    // test looks up.
    void BeforeCanvas() override {
        world->CreateObject("Cosmetics")->AddComponent<TrackWithItemsLeft>();
        Engine::Prefabs::Register(Game::ShellPrefabs::LevelEndProgress, [](Engine::GameObject& root) {
            Engine::Ui::CreateUiObject("Card", Engine::Ui::CreateUiObject("Panel", &root));
        });
    }
    void TearDown() override {
        // Prefab registrations outlive the world, and the base tear-down does not remove this one,
        // so later tests would still get the panel.
        Engine::Prefabs::Unregister(Game::ShellPrefabs::LevelEndProgress);
        LevelFeedbackScreens::TearDown();
    }
};

TEST_F(RewardProgressStars, TheStarsShowOnTheRewardProgressCardWhenItReplacesTheWinPanel) {
    ASSERT_TRUE(ui->progressRoot);
    level->collected = 0.6f;
    ui->ShowWinCase();
    ASSERT_TRUE(ui->progressRoot->ActiveInHierarchy()) << "the reward progress is the win screen here";
    const Engine::Transform* card = ui->progressRoot->GetTransform().Find("Panel/Card");
    ASSERT_NE(card, nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ui->rewardStars[i]);
        EXPECT_EQ(ui->rewardStars[i]->GetTransform().Parent(), card) << "star " << i << " sits on the card";
        EXPECT_TRUE(ui->rewardStars[i]->GetGameObject().ActiveInHierarchy());
        // A share of 0.6 earns two stars, so the first two are gold and the third is pale.
        EXPECT_EQ(ui->rewardStars[i]->color, i < 2 ? Game::ShellPalette::Gold : Game::ShellPalette::StarMissed)
            << "star " << i;
    }
}

}  // namespace
}  // namespace PresentationTests
