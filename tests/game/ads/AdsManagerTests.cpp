/*
 * Drives the ads manager and the game code built on it against a simulated SDK, checking what was
 * shown, who was rewarded and which events went out. Most cases start from MakeAds, while those
 * about starting up build the manager by hand so they can act before its first frame. The interval
 * clock is moved either by calling InterAdCheck with a chosen step or by running frames. Adverts
 * stay on screen until a case closes them, and a new one needs some frames to load before the next
 * request.
 */
#include "tests/game/ads/AdsFixture.h"

#include "game/ads/AdGates.h"
#include "game/level/LevelAdGates.h"

using AdsTest::AdsFixture;
using AdsTest::CountingReward;

namespace {

class AdsManagerTest : public AdsFixture {};

}  // namespace

// The manager is built by hand because MakeAds runs 30 frames, and handlers connected after that
// would miss the announcement. The service and the key are set before the first frame, while the
// manager has not yet started.
TEST_F(AdsManagerTest, InitialisesOnceAndAnnouncesItOverASnapshot) {
    sdk = std::make_shared<Services::SimulatedAdvertisingService>(Script());
    auto* ads = world->CreateObject("AdsManager")->AddComponent<Game::AdsManager>();
    ads->service = sdk;
    ads->appkey = "7c0e91fa2";
    int announced = 0;
    // Declared before the handler that captures it by reference; the handler reads it only when
    // called, after Connect has filled it in.
    Engine::Connection self;
    // A handler that removes itself while the list runs: the snapshot still reaches the next one.
    self = ads->OnAdsInitAction().Connect([&] {
        ++announced;
        self.Disconnect();
    });
    ads->OnAdsInitAction().Connect([&] { ++announced; });
    EXPECT_FALSE(ads->IsAdsInit());
    Frames(3);
    EXPECT_TRUE(ads->IsAdsInit());
    EXPECT_TRUE(ads->IsInterAdReady());
    // One call from each handler. A total of 1 would mean that the first handler's removal had
    // cost the second its turn.
    EXPECT_EQ(announced, 2);
    Frames(30);
    EXPECT_TRUE(sdk->BannerShown());
    // Still 2 after 30 more frames: the announcement does not repeat while the adverts load and
    // the banner appears.
    EXPECT_EQ(announced, 2);
}

TEST_F(AdsManagerTest, AnUnusableAppKeyLeavesTheGameWithoutAdverts) {
    sdk = std::make_shared<Services::SimulatedAdvertisingService>(Script());
    auto* ads = world->CreateObject("AdsManager")->AddComponent<Game::AdsManager>();
    ads->service = sdk;
    ads->appkey = "";
    Frames(30);
    EXPECT_FALSE(ads->IsAdsInit());
    auto reward = std::make_shared<CountingReward>();
    ads->PlayRewardedAd(reward);
    Frames(10);
    // The request is accepted without any answer: no reward, no failure and no skip.
    EXPECT_EQ(reward->rewards + reward->fails + reward->skips, 0);
}

// The switch is set before the component is added. Two frames later neither a manager instance nor
// an initialised SDK may exist.
TEST_F(AdsManagerTest, WithDestroyAdsThereIsNoManager) {
    SetRemote({"mt_destroy_ads=true"});
    sdk = std::make_shared<Services::SimulatedAdvertisingService>(Script());
    world->CreateObject("AdsManager")->AddComponent<Game::AdsManager>()->service = sdk;
    Frames(2);
    EXPECT_EQ(Game::AdsManager::Instance(), nullptr);
    EXPECT_FALSE(sdk->IsInitialized());
}

// The interval clock against the remote interval: it counts game time also while paused, but the
// permission keeps its value until resumed, and a rewarded request starts the interval again.
TEST_F(AdsManagerTest, TheIntervalClockFollowsTheRemoteValue) {
    struct Case {
        const char* remote;  // "" keeps the default 30 s
        float threshold;
    };
    for (const Case& c : {Case{"", 30.0f}, Case{"mt_inter_ad_trigger_time=10", 10.0f},
                          Case{"mt_inter_ad_trigger_time=45.5", 45.5f}}) {
        SCOPED_TRACE(c.remote);
        // The previous pass's manager must be gone before the next one starts, and the new remote
        // value must be in place before MakeAds.
        world.reset();
        world = std::make_unique<Engine::World>();
        SetRemote(*c.remote ? std::vector<std::string>{c.remote} : std::vector<std::string>{});
        Game::AdsManager* ads = MakeAds();
        ASSERT_NE(ads, nullptr);
        // MakeAds has already run frames, so the clock is set to zero to make the sums below
        // exact.
        ads->ResetInterAdTimer();
        ads->InterAdCheck(c.threshold - 1.0f);
        EXPECT_FALSE(ads->CanTriggerInterAd());
        // The tally is compared with this starting value, so the refused call must leave it
        // unchanged and the accepted ones can be counted from it.
        const int32_t shownBefore = sdk->Tally().shown;
        ads->PlayInterAd();
        EXPECT_EQ(sdk->Tally().shown, shownBefore);
        // Paused: the clock runs on, the permission does not change.
        ads->PauseInterAd();
        ads->InterAdCheck(5.0f);
        EXPECT_FALSE(ads->CanTriggerInterAd());
        // The clock stood at threshold - 1 and 5 seconds were added while paused: 29 + 5 = 34 for
        // the default of 30.
        EXPECT_FLOAT_EQ(ads->InterAdCurrentTimer(), c.threshold + 4.0f);
        ads->ResumeInterAd();
        // A step of zero adds no time but makes the manager decide again, now that it is resumed.
        ads->InterAdCheck(0.0f);
        EXPECT_TRUE(ads->CanTriggerInterAd());
        // A rewarded request postpones the next interstitial by a whole interval.
        ads->PlayRewardedAd(std::make_shared<CountingReward>());
        EXPECT_FALSE(ads->CanTriggerInterAd());
        EXPECT_FLOAT_EQ(ads->InterAdCurrentTimer(), 0.0f);
        sdk->CloseAdvert();
        Frames(2);
        ads->InterAdCheck(c.threshold);
        EXPECT_TRUE(ads->CanTriggerInterAd());
        Frames(20);  // the next interstitial loads
        ads->PlayInterAd();
        // Two more than at the start: the rewarded advert and this interstitial. The refused call
        // added nothing.
        EXPECT_EQ(sdk->Tally().shown, shownBefore + 2);
        EXPECT_FALSE(ads->CanTriggerInterAd());
        sdk->CloseAdvert();
        Frames(2);
    }
}

// The interval is 5 s and the idle time 8 s. After 6 s only the interval has passed, so nothing
// shows; 2 s more brings the idle clock to 8 and the advert comes without a call to PlayInterAd.
// Showing it sets the idle clock back to zero.
TEST_F(AdsManagerTest, TheIdleClockPlaysAnInterstitialOnceBothClocksHaveRun) {
    SetRemote({"mt_inter_ad_trigger_time=5", "mt_inter_ad_idle_trigger_time=8"});
    Game::AdsManager* ads = MakeAds();
    ads->ResetInterAdTimer();
    ads->StartIdleTimer();
    ads->InterAdCheck(6.0f);
    EXPECT_EQ(sdk->OnScreen(), nullptr);
    ads->InterAdCheck(2.0f);
    ASSERT_NE(sdk->OnScreen(), nullptr);
    EXPECT_FLOAT_EQ(ads->InterAdIdleTimer(), 0.0f);
}

// The level gates: level-completed interstitials are off by default, next-button ones on from
// level 3; a remote value moves the start level and the switches.
TEST_F(AdsManagerTest, TheLevelGatesAskForAnInterstitialFromTheStartLevel) {
    struct Case {
        std::vector<std::string> remote;
        int level;
        bool completed;
        bool next;
    };
    const std::vector<Case> cases = {
        {{}, 2, false, false},
        {{}, 3, false, true},
        {{"mt_enable_inter_ad_on_level_completed=true"}, 2, false, false},
        {{"mt_enable_inter_ad_on_level_completed=true"}, 3, true, true},
        {{"mt_start_all_inter_ads_level_number=1"}, 1, false, true},
        {{"mt_enable_inter_ad_on_next_level_button_clicked=false"}, 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.remote.empty() ? "" : " " + c.remote[0]));
        SetRemote(c.remote);
        // Without a manager the gate must answer false even where the remote values would allow
        // it. This relies on the previous pass having destroyed its manager.
        EXPECT_EQ(Game::LevelAdGates::PlayInterAdOnLevelCompleted(c.level), false) << "no manager yet";
        Game::AdsManager* ads = MakeAds();
        EXPECT_EQ(Game::LevelAdGates::PlayInterAdOnLevelCompleted(c.level), c.completed);
        EXPECT_EQ(Game::AdGates::PlayInterAdOnNextLevelButtonClicked(c.level), c.next);
        // Destroyed at once, not at the end of a frame, because the next pass begins by expecting
        // no manager.
        world->DestroyImmediate(&ads->GetGameObject());
    }
}

TEST_F(AdsManagerTest, GodModeGrantsAtOnceAndShowsNothing) {
    // The interval is set to 0 so that waiting time cannot be the reason why no interstitial
    // shows; only god mode can.
    SetRemote({"mt_enable_ads_god_mode=true", "mt_inter_ad_trigger_time=0"});
    Game::AdsManager* ads = MakeAds();
    auto reward = std::make_shared<CountingReward>();
    ads->PlayRewardedAd(reward);
    EXPECT_EQ(reward->rewards, 1);  // synchronously
    ads->InterAdCheck(1.0f);
    ads->PlayInterAd();
    Frames(5);
    EXPECT_EQ(sdk->Tally().shown, 0);
    EXPECT_FALSE(sdk->BannerShown());
    EXPECT_FALSE(ads->HasPendingReward());
}

TEST_F(AdsManagerTest, EachRequestGetsOneResultAndALateDuplicateIsIgnored) {
    Game::AdsManager* ads = MakeAds();
    auto reward = std::make_shared<CountingReward>();
    ads->PlayRewardedAd(reward);
    ASSERT_NE(sdk->OnScreen(), nullptr);
    // Just past the script's 2.0 s for a rewarded advert, so closing it now counts as watched.
    Seconds(2.1f);
    sdk->CloseAdvert();
    Frames(2);
    EXPECT_EQ(reward->rewards, 1);
    EXPECT_FALSE(ads->HasPendingReward());
    // The SDK repeating itself, or a result arriving late: nobody is paid again.
    ads->RewardedAdResultCallback(2);
    ads->RewardedAdResultCallback(0);
    ads->RewardedAdResultCallback(7);
    EXPECT_EQ(reward->rewards, 1);
    EXPECT_EQ(reward->fails, 0);
    // The next request gets its own result only.
    auto second = std::make_shared<CountingReward>();
    // The first request used up the loaded advert; a third of a second covers the 0.1 s load of
    // the next.
    Frames(20);
    ads->PlayRewardedAd(second);
    sdk->CloseAdvert();
    Frames(2);
    // Closed straight after opening, so the second receiver hears a skip. The first one's count
    // stays at zero, which shows it was let go after its own result.
    EXPECT_EQ(second->skips, 1);
    EXPECT_EQ(reward->skips, 0);
}

TEST_F(AdsManagerTest, WithoutAnAdvertTheRequestIsSilentAndKeepsNothing) {
    // A fill of 0 means that no advert ever loads.
    Game::AdsManager* ads = MakeAds(Script(0.0));
    auto reward = std::make_shared<CountingReward>();
    std::weak_ptr<CountingReward> watch = reward;
    ads->PlayRewardedAd(reward);
    // Drops the test's own reference, so the weak pointer expires only if the manager holds none
    // either.
    reward.reset();
    Frames(10);
    EXPECT_TRUE(watch.expired()) << "the manager kept a receiver no result will ever reach";
    EXPECT_FALSE(ads->HasPendingReward());
}

// While an advert is up the game's clock stands still and the audio hears opened, then closed.
TEST_F(AdsManagerTest, AnAdvertStopsTheGameClockAndTellsTheAudio) {
    // With an interval of 0 the single small check below is enough to allow the interstitial.
    SetRemote({"mt_inter_ad_trigger_time=0"});
    Game::AdsManager* ads = MakeAds();
    std::vector<std::string> heard;
    auto l1 = ads->InterOpenedAction().Connect([&] { heard.push_back("inter opened"); });
    auto l2 = ads->InterClosedAction().Connect([&] { heard.push_back("inter closed"); });
    auto l3 = ads->RewardedOpenedAction().Connect([&] { heard.push_back("rewarded opened"); });
    auto l4 = ads->RewardedClosedAction().Connect([&] { heard.push_back("rewarded closed"); });
    ads->InterAdCheck(0.1f);
    ads->PlayInterAd();
    Frames(1);
    EXPECT_TRUE(ads->AdvertOnScreen());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    const double before = Engine::Time::TimeSinceStart();
    Seconds(1.2f);
    // Compared exactly: 72 frames ran, but with a time scale of zero none of them may add anything
    // to game time.
    EXPECT_EQ(Engine::Time::TimeSinceStart(), before);
    sdk->CloseAdvert();
    Frames(1);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    Frames(20);
    ads->PlayRewardedAd(std::make_shared<CountingReward>());
    Frames(1);
    sdk->CloseAdvert();
    Frames(1);
    // The whole list is compared, so a missing, repeated or misplaced notice fails the case.
    EXPECT_EQ(heard, (std::vector<std::string>{"inter opened", "inter closed", "rewarded opened",
                                               "rewarded closed"}));
    EXPECT_EQ(events.Count("inter_ad_impression"), 1);
}

TEST_F(AdsManagerTest, DebugEventsGoOutOnlyWithTheSwitch) {
    MakeAds();
    EXPECT_EQ(events.Count("DEBUG_pendra_ads_init"), 0);
    world.reset();
    world = std::make_unique<Engine::World>();
    SetRemote({"mt_enable_ads_debug=true"});
    MakeAds();
    // The log belongs to the fixture and is not emptied between the two worlds, so this 1 covers
    // both runs and comes from the second.
    EXPECT_EQ(events.Count("DEBUG_pendra_ads_init"), 1);
    EXPECT_GE(events.Count("DEBUG_rewarded_ad_status"), 1);  // "Rewarded loaded."
}

#include "engine/physics/BoxCollider.h"
#include "game/ads/AdTriggerPoint.h"

// The opener grants its scene reward after the advert, or at once without an ads manager; it is
// removed afterwards unless told to stay, and always when the advert fails or is skipped.
TEST_F(AdsManagerTest, TheObjectOpenerShowsAndHidesItsObjectsAndEndsAsItsSettingsSay) {
    struct Case {
        const char* name;
        bool destroyOnPurchase;
        bool dontDestroy;
        bool watch;  // watched to the end, else closed early
        bool opened;
        bool removed;
    };
    const Case cases[] = {
        {"watched", true, false, true, true, true},
        {"watched, kept", false, false, true, true, false},
        {"skipped", false, false, false, false, true},
        {"skipped, never removed", true, true, false, false, false},
    };
    Game::AdsManager* ads = MakeAds();
    ASSERT_NE(ads, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* door = world->CreateObject("Door");
        Engine::GameObject* wall = world->CreateObject("Wall");
        door->SetActive(false);
        auto* opener = world->CreateObject("Opener")->AddComponent<Game::ObjectOpenerAdReward>();
        opener->destroyOnPurchase = c.destroyOnPurchase;
        opener->dontDestroyObject = c.dontDestroy;
        opener->openOnPurchase.emplace_back(door);
        opener->closeOnPurchase.emplace_back(wall);
        // Reads as null once the component is gone, so removal can be checked below without
        // touching a dead pointer.
        Engine::Ref<Game::ObjectOpenerAdReward> ref(opener);
        // Each case uses up the rewarded advert, so the next needs these frames to load before it
        // can be asked for.
        Frames(20);
        opener->CheckAd();
        ASSERT_NE(sdk->OnScreen(), nullptr);
        if (c.watch) Seconds(2.1f);
        sdk->CloseAdvert();
        Frames(2);
        EXPECT_EQ(door->ActiveSelf(), c.opened);
        EXPECT_EQ(wall->ActiveSelf(), !c.opened);
        EXPECT_EQ(ref.Get() == nullptr, c.removed);
    }
}

namespace {
// Has no code of its own: carrying the interface on the same object as the collider is what makes
// the trigger point count it.
class MarkedTarget final : public Engine::Component, public Game::IInterAdTriggerTarget {};
}  // namespace

// A marked object inside the volume waits for the interval: the interstitial comes within a check
// step of the interval's end, and not at all once the object has left.
TEST_F(AdsManagerTest, ATriggerPointAsksOnceTheIntervalAllowsWhileItsTargetIsInside) {
    SetRemote({"mt_enable_inter_ad_on_ad_trigger_point=true", "mt_inter_ad_trigger_time=3"});
    Game::AdsManager* ads = MakeAds();
    auto* point = world->CreateObject("Point")->AddComponent<Game::AdTriggerPoint>();
    auto* plain = world->CreateObject("Stone")->AddComponent<Engine::BoxCollider>();
    Engine::GameObject* ball = world->CreateObject("Ball");
    auto* body = ball->AddComponent<Engine::BoxCollider>();
    ball->AddComponent<MarkedTarget>();
    // The trigger calls are made directly, so the case depends on no physics step or collider
    // position.
    point->OnTriggerEnter(*plain);
    EXPECT_FALSE(point->IsPlayerTriggered()) << "only objects marked as targets count";

    ads->ResetInterAdTimer();
    point->OnTriggerEnter(*body);
    EXPECT_TRUE(point->IsPlayerTriggered());
    // 2.5 s is short of the 3 s interval. One second more makes 3.5 s, which leaves half a second
    // for the point's next check to come round.
    Seconds(2.5f);
    EXPECT_EQ(sdk->OnScreen(), nullptr);
    Seconds(1.0f);
    ASSERT_NE(sdk->OnScreen(), nullptr);
    // Showing the advert clears the flag, so the object has to enter again to ask again.
    EXPECT_FALSE(point->IsPlayerTriggered());
    sdk->CloseAdvert();
    Frames(20);

    ads->ResetInterAdTimer();
    point->OnTriggerEnter(*body);
    Seconds(1.0f);
    point->OnTriggerExit(*body);
    // Four seconds in all, well past the interval, with an advert loaded; only the exit explains
    // why none shows.
    Seconds(3.0f);
    EXPECT_EQ(sdk->OnScreen(), nullptr) << "the target left before the interval ended";
}
