/*
 * Tests two features on the advert fixture: a wheel that multiplies the money of a run, and the
 * request for a store review after a level. The wheel's sector and rounding rules are checked as
 * plain functions, and its payout with real frames, both without an ads manager and with one on
 * the simulated SDK. The review cases stand up a small game with its managers, complete levels one
 * at a time and read the result from the saved flags, the sent events and the simulated review
 * service.
 */
#include "tests/game/ads/AdsFixture.h"

#include "engine/core/Prefabs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/ads/SpinController.h"
#include "game/ads/StoreReview.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/ScoreManager.h"
#include "game/level/Level.h"
#include "game/presentation/Fader.h"
#include "game/presentation/UIManager.h"
#include "services/review/SimulatedReviewService.h"

using AdsTest::AdsFixture;
using Game::SpinController;

namespace {

class SpinTest : public AdsFixture {
protected:
    // The base part must run first, as it creates the world. The last frame lets the new
    // components start before a case uses them.
    void SetUp() override {
        AdsFixture::SetUp();
        score = world->CreateObject("Managers")->AddComponent<Game::ScoreManager>();
        spin = world->CreateObject("SpinWheel")->AddComponent<SpinController>();
        Frames(1);
    }
    Game::ScoreManager* score = nullptr;
    SpinController* spin = nullptr;
};

}  // namespace

TEST(SpinSectorsTest, TheNeedlePositionPicksItsSectorAtTheBoundaries) {
    struct Case {
        float timer;
        float expected;
    };
    const float previous = 7.0f;  // what stays outside the meter
    for (const Case& c : {Case{0.0f, 2}, Case{0.1999f, 2}, Case{0.2f, 3}, Case{0.3999f, 3}, Case{0.4f, 5},
                          Case{0.5999f, 5}, Case{0.6f, 3}, Case{0.8f, 2}, Case{0.9999f, 2},
                          Case{1.0f, previous}, Case{1.01f, previous}, Case{-0.01f, previous}})
        EXPECT_EQ(SpinController::MultiplierAt(c.timer, previous), c.expected) << c.timer;
}

// 2.5 x 5 is 12.5 and goes down to the even 12, while 2.5 x 7 is 17.5 and goes up to the even 18.
// 5 x 2000000000 does not fit 32 bits and stops at 2147483647 instead of wrapping.
TEST(SpinSectorsTest, TheOfferIsTheMultipliedMoneyRoundedHalfToEven) {
    struct Case {
        float multiplier;
        int32_t money;
        int32_t offer;
    };
    for (const Case& c : {Case{5, 33, 165}, Case{3, 0, 0}, Case{2.5f, 5, 12}, Case{2.5f, 7, 18},
                          Case{5, 2000000000, 2147483647}})
        EXPECT_EQ(SpinController::Multiplied(c.multiplier, c.money), c.offer)
            << c.multiplier << " x " << c.money;
}

TEST_F(SpinTest, TheNeedleSweepsBackAndForthAndSkipShowsAfterThreeSeconds) {
    Engine::GameObject* skip = world->CreateObject("Skip", &spin->GetTransform());
    auto* skipButton = skip->AddComponent<Engine::Ui::Button>();
    spin->skipButton = skipButton;
    spin->Build(100);
    EXPECT_FLOAT_EQ(spin->Timer(), 0.5f);
    EXPECT_TRUE(spin->CanSpin());
    EXPECT_FALSE(skip->ActiveSelf());
    spin->Sweep(0.45f);                                // 0.95
    spin->Sweep(0.1f);                                 // 1.05: turns
    EXPECT_FLOAT_EQ(spin->CurrentMultiplier(), 2.0f);  // kept from 0.95
    // Coming back from 1.05 the step is subtracted, which gives 0.7. Without the turn the needle
    // would be at 1.4 and the multiplier would still be 2.
    spin->Sweep(0.35f);                                // 0.7
    EXPECT_NEAR(spin->Timer(), 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(spin->CurrentMultiplier(), 3.0f);
    Seconds(2.9f);
    EXPECT_FALSE(skip->ActiveSelf());
    // The waits add up to 2.9 s and then 3.1 s, one on each side of the three seconds.
    Seconds(0.2f);
    EXPECT_TRUE(skip->ActiveSelf());
}

TEST_F(SpinTest, WithoutAnAdsManagerTheSpinPaysTheMultipliedMoneyAfterTheDelay) {
    score->IncreaseScore(33);  // the run's money is already in the balance
    spin->Build(33);
    // Subtracting the current position makes the step land on 0.55 wherever the needle stands:
    // from the 0.5 that Build leaves, the step is 0.05.
    spin->Sweep(0.5f - spin->Timer() + 0.05f);  // needle at 0.55: x5
    ASSERT_FLOAT_EQ(spin->CurrentMultiplier(), 5.0f);
    spin->OnSpinButtonPressed();
    EXPECT_FALSE(spin->CanSpin());
    EXPECT_TRUE(spin->PayoutPending());
    // The press only schedules the payout and clears the level score; the balance keeps the run's
    // 33.
    EXPECT_EQ(score->GameScore(), 33);
    EXPECT_EQ(score->LevelScore(), 0);
    Seconds(1.1f);
    EXPECT_EQ(score->GameScore(), 33);
    Seconds(0.2f);
    // Unpaid at 1.1 s and paid by 1.3 s. The multiplied 5 x 33 = 165 comes on top of the 33
    // already there, making 198.
    EXPECT_EQ(score->GameScore(), 33 + 165);
    EXPECT_EQ(events.Count("rw_spin"), 1);
    // Pressing again is no second spin.
    spin->OnSpinButtonPressed();
    // Longer than the payout delay, so a second payout would have shown by now.
    Seconds(1.5f);
    EXPECT_EQ(score->GameScore(), 33 + 165);
}

TEST_F(SpinTest, ASkippedSpinAdvertPaysNothingAndAMeterGoneBeforeTheResultIsNotPaid) {
    MakeAds();
    spin->Build(50);
    spin->OnSpinButtonPressed();
    ASSERT_NE(sdk->OnScreen(), nullptr);
    sdk->CloseAdvert();  // closed early
    Frames(2);
    // Waits past the payout delay, so that a zero balance means no payment and not just a late
    // one.
    Seconds(1.5f);
    EXPECT_EQ(score->GameScore(), 0);
    EXPECT_EQ(events.Count("rw_spin"), 0);

    // Lets the next rewarded advert load; building the meter again makes it ready for another
    // spin.
    Frames(20);
    spin->Build(50);
    spin->OnSpinButtonPressed();
    ASSERT_NE(sdk->OnScreen(), nullptr);
    Seconds(2.1f);
    // The advert has run its full length, but its result is delivered on closing, after the meter
    // is destroyed. The manager must still finish the request and keep nothing pending.
    world->DestroyImmediate(&spin->GetGameObject());
    sdk->CloseAdvert();  // watched, but the meter is gone
    Frames(2);
    EXPECT_EQ(events.Count("rw_spin"), 0);
    EXPECT_FALSE(Game::AdsManager::Instance()->HasPendingReward());
}

namespace {

class RateUsTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        review = std::make_shared<Services::SimulatedReviewService>();
        Game::StoreReview::SetService(review);
        // The game manager stands on a level manager with a level and an interface with a fader.
        Engine::Prefabs::Register("Level/Review",
                                  [](Engine::GameObject& root) { root.AddComponent<Game::Level>(); });
        Engine::GameObject* managers = world->CreateObject("Managers");
        managers->AddComponent<Game::LevelManager>()->SetLevelList({"Level/Review"});
        Engine::GameObject* cover = world->CreateObject("Fader");
        cover->AddComponent<Engine::Ui::Image>();
        cover->AddComponent<Engine::Ui::CanvasGroup>();
        cover->AddComponent<VantorCore::Fader>();
        managers->AddComponent<Game::UIManager>()->fader = cover;
        game = world->CreateObject("GameManager")->AddComponent<Game::GameManager>();
    }
    void TearDown() override {
        // The service and the prefab are held outside the world, so the fixture has to take both
        // back or they would reach into later tests. The prefab goes last, once the base has
        // destroyed the world that may use it.
        Game::StoreReview::SetService(nullptr);
        AdsFixture::TearDown();
        Engine::Prefabs::Unregister("Level/Review");
    }
    // Completes `level` and answers the prompt if one came; returns whether a review was asked.
    bool Complete(int level) {
        // The log keeps growing over a case, so a request is recognised by the count rising during
        // this call.
        const int before = events.Count("rate_us");
        Game::StoreReview::CheckRateUs(level);
        // The game's rating prompt pumps the service each frame; here the case does.
        review->Update();
        // A failed request opens no prompt, so there is nothing to answer and the call still
        // returns normally.
        if (review->PromptOpen()) review->Answer(5);
        review->Update();
        // Gives the finished request's object time to be removed before Reviewers counts what is
        // left.
        Frames(2);
        return events.Count("rate_us") > before;
    }
    int Reviewers() const { return static_cast<int>(world->FindAll<Game::AndroidReviewer>(true).size()); }
    std::shared_ptr<Services::SimulatedReviewService> review;
    Game::GameManager* game = nullptr;
};

}  // namespace

// With thresholds of 5 and 12, level 5 asks first and level 12 asks second; 6, 11 and 13 stay
// quiet because the request due by then was already made.
TEST_F(RateUsTest, TwoThresholdsEachAskOnceAndAMissedOneAsksAtTheNextCompletion) {
    SetRemote({"mt_rate_us=5", "mt_rate_us_2=12"});
    struct Step {
        int level;
        bool asks;
    };
    for (const Step& s :
         {Step{4, false}, Step{5, true}, Step{6, false}, Step{11, false}, Step{12, true}, Step{13, false}})
        EXPECT_EQ(Complete(s.level), s.asks) << "level " << s.level;
    EXPECT_TRUE(game->ActiveSaveData()->ratingPopupShown);
    EXPECT_TRUE(game->ActiveSaveData()->ratingPopupShownSecondTime);
    EXPECT_EQ(review->Answers(), 2);
    EXPECT_EQ(Reviewers(), 0) << "a finished review request left its object behind";

    // An old save that first completes level 8 gets the first request at once, the second later.
    game->ActiveSaveData()->ratingPopupShown = false;
    game->ActiveSaveData()->ratingPopupShownSecondTime = false;
    // Level 8 is past the first threshold of 5 but short of 12, so one request goes out and only
    // the first flag is set.
    EXPECT_TRUE(Complete(8));
    EXPECT_TRUE(game->ActiveSaveData()->ratingPopupShown);
    EXPECT_FALSE(game->ActiveSaveData()->ratingPopupShownSecondTime);
}

TEST_F(RateUsTest, WithBothThresholdsAtTwoOnlyTheFirstFlagIsSet) {
    EXPECT_FALSE(Complete(1));
    EXPECT_TRUE(Complete(2));
    EXPECT_TRUE(game->ActiveSaveData()->ratingPopupShown);
    EXPECT_FALSE(game->ActiveSaveData()->ratingPopupShownSecondTime);
    // The second flag is still false here, yet level 3 does not ask: that flag alone does not
    // bring a second request.
    EXPECT_FALSE(Complete(3));
}

TEST_F(RateUsTest, AFailedReviewFlowEndsQuietlyAndIsNotRetried) {
    review->FailRequestsWith(-1);
    // Counts as asked because the event goes out even though the flow fails and no prompt opens.
    // The attempt is used up, so level 3 does not try again.
    EXPECT_TRUE(Complete(2));
    EXPECT_FALSE(review->PromptOpen());
    EXPECT_EQ(Reviewers(), 0);
    EXPECT_FALSE(Complete(3));
}
