/*
 * Runs Game::Level inside a small test world and checks what it does to the objects around it.
 * Fakes of the optional features log the calls they get, and the fixture builds the game manager,
 * level lists, fader and interface manager before a level is opened with BeginLevel and finished
 * with EndLevelBuild. Tests fill in the level between those two calls, then drive it by state
 * changes, EndLevel and frames, and compare logs, save data and render settings. The order
 * matters: remote values, save data and fakes have to be in place before the build ends, because
 * the level reads them while it prepares itself.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/core/Prefabs.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/level/CollectableController.h"
#include "game/level/EnemyBase.h"
#include "game/level/IAdsManager.h"
#include "game/level/ICosmeticManager.h"
#include "game/level/IGenericOfferController.h"
#include "game/level/IPopupManager.h"
#include "game/level/IRemoteMaterialChanger.h"
#include "game/level/Level.h"
#include "game/presentation/Fader.h"
#include "game/presentation/UIManager.h"
#include "game/remote/GeneralHelperRemote.h"

namespace LevelTests {
namespace {

using Game::Level;

// ---- stand-ins for the features the level talks to (each implements the level's interface) ----

class FakePopup : public Game::IPopup {
public:
    void AddOnClosed(std::function<void()> callback) override { closed.push_back(std::move(callback)); }
    void ChangeDescription(const std::string& text) override { description = text; }
    void Close() {
        // The callbacks run from a local copy after the list is cleared, so a callback may
        // register another one without disturbing the loop, and a second Close does not repeat the
        // old ones.
        auto pending = closed;
        closed.clear();
        for (auto& f : pending) f();
    }
    std::vector<std::function<void()>> closed;
    std::string description;
};

class FakePopups : public Engine::Component, public Game::IPopupManager {
public:
    void OpenOneTimeSpecialOffer() override { log.push_back("special+"); }
    void CloseOneTimeSpecialOffer() override { log.push_back("special-"); }
    Game::IPopup* OpenOfferPopupCentered(std::shared_ptr<Game::CosmeticOfferRequest> offer) override {
        log.push_back("offer");
        offers.push_back(offer);
        // The fake owns the popup and hands out a raw pointer, which stays valid until the next
        // offer replaces it.
        offerPopup = std::make_unique<FakePopup>();
        return offerPopup.get();
    }
    Game::IPopup* OpenOfferChoice(bool) override {
        log.push_back("choice");
        // The attempt is logged before this check, so a test can tell a choice that was refused
        // from one that was not requested.
        if (!choiceOpens) return nullptr;
        choicePopup = std::make_unique<FakePopup>();
        return choicePopup.get();
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& l : log) n += l == what ? 1 : 0;
        return n;
    }
    std::vector<std::string> log;
    std::vector<std::shared_ptr<Game::CosmeticOfferRequest>> offers;
    std::unique_ptr<FakePopup> offerPopup, choicePopup;
    bool choiceOpens = true;
};

class FakeItem : public Game::ICosmeticData {
public:
    // The description is built from the member name, not from the moved-from parameter n. This
    // works because name is declared before description and is therefore initialised first.
    FakeItem(Kind k, std::string n) : kind(k), name(std::move(n)), description(name + " for you") {}
    Kind CosmeticKind() const override { return kind; }
    const std::string& CosmeticName() const override { return name; }
    const std::string& StoreDescription() const override { return description; }
    Kind kind;
    std::string name, description;
};

class FakeCosmetics : public Engine::Component, public Game::ICosmeticManager {
public:
    bool CheckOverMaxLevel() const override { return overMax; }
    void Initialize(Game::IGameFlow&, const std::shared_ptr<Game::ResourceContainer>&) override {
        log.push_back("Initialize");
    }
    // Logs "next" and reports the progress through percent. A null result means there is no reward
    // to work towards, which is the default as item starts empty.
    const Game::ICosmeticData* GetNextEndRewardedCosmeticData(float& percent) override {
        log.push_back("next");
        percent = currentPercent;
        return item.get();
    }
    const Game::ICosmeticData* CurrentEndRewardedCosmeticData() const override { return item.get(); }
    float CurrentPercent() const override { return currentPercent; }
    void UnlockCostume(const Game::ICosmeticData& i, bool s) override { Log("UnlockCostume", i, s); }
    void UnlockAccessory(const Game::ICosmeticData& i, bool s) override { Log("UnlockAccessory", i, s); }
    void PurchaseCostume(const Game::ICosmeticData& i) override { Log("PurchaseCostume", i, false); }
    void PurchaseAccessory(const Game::ICosmeticData& i) override { Log("PurchaseAccessory", i, false); }
    void ChangeCurrentCostume(const std::string& n) override { log.push_back("WearCostume:" + n); }
    void ChangeCurrentAccessory(const std::string& n) override { log.push_back("WearAccessory:" + n); }
    // Builds entries such as "UnlockCostume:Crown:last". The suffix shows that the caller passed
    // true for the second argument; the purchase calls have no such argument and pass false here.
    void Log(const std::string& op, const Game::ICosmeticData& i, bool saveLast) {
        log.push_back(op + ":" + i.CosmeticName() + (saveLast ? ":last" : ""));
    }
    std::unique_ptr<FakeItem> item;
    float currentPercent = 0.0f;
    bool overMax = false;
    std::vector<std::string> log;
};

class FakeAds : public Engine::Component, public Game::IAdsManager {
public:
    bool IsAdsInit() const override { return init; }
    Engine::Event<>& OnAdsInitAction() override { return onInit; }
    void PlayInterAd() override { ++interstitials; }
    void PlayRewardedAd(std::shared_ptr<Game::IAdReward> reward) override {
        // Answers at once as if the player had skipped the advert, so no test depends on a reward
        // being granted.
        if (reward) reward->OnRewardSkipped();
    }
    // Starts false, the state in which a level has to wait for onInit. LevelFlowTest sets it to
    // true, and the handshake tests set it back before they build their level.
    bool init = false;
    Engine::Event<> onInit;
    int interstitials = 0;
};

class FakeOffers : public Engine::Component, public Game::IGenericOfferController {
public:
    void OfferStartWithScore(int32_t v) override { log.push_back("score:" + std::to_string(v)); }
    void OfferStartUpgradeLevelValue(int32_t v) override { log.push_back("level:" + std::to_string(v)); }
    void OfferStartUpgradeIncomeValue(int32_t v) override { log.push_back("income:" + std::to_string(v)); }
    void OfferEndUpgradeShieldValue(int32_t v) override { log.push_back("shield:" + std::to_string(v)); }
    void OfferEndUpgradePowerValue(int32_t v) override { log.push_back("power:" + std::to_string(v)); }
    std::vector<std::string> log;
};

// The game's interface manager with a bare fader, counting the end screens it is asked for.
class CountingUIManager : public Game::UIManager {
public:
    int WinCaseCount() const { return wins; }
    int FailCaseCount() const { return fails; }
    void ShowWinCase() override {
        ++wins;
        // Forwards to the real manager after counting, so the end screen's own code runs too and
        // needs the fader that StartGame sets up.
        Game::UIManager::ShowWinCase();
    }
    void ShowFailCase() override {
        ++fails;
        Game::UIManager::ShowFailCase();
    }

private:
    int wins = 0;
    int fails = 0;
};

// A game scene with the game manager (10 ordered and 5 random level names) and a level to build.
class LevelSceneTest : public LevelFixture {
protected:
    // savedLevelNumber is zero-based: a saved 4 means that level 5 is being played. Call this
    // after SetRemote and before BeginLevel.
    void StartGame(int32_t savedLevelNumber, bool isRandom) {
        Engine::GameObject* managers = world->CreateObject("Managers");
        levels = managers->AddComponent<Game::LevelManager>();
        std::vector<std::string> ordered, random;
        for (int i = 0; i < 10; ++i) ordered.push_back("Level/" + std::to_string(i));
        for (int i = 0; i < 5; ++i) random.push_back("Random/" + std::to_string(i));
        // Templates are registered before the lists are set, because the level manager checks the
        // names in its lists against the registry.
        for (const auto& name : ordered) RegisterTemplate(name);
        for (const auto& name : random) RegisterTemplate(name);
        levels->SetLevelList(ordered);
        levels->SetRandomLevelList(random);
        levels->SetIsRandom(isRandom);
        Engine::GameObject* cover = world->CreateObject("Fader");
        cover->AddComponent<Engine::Ui::Image>();
        cover->AddComponent<Engine::Ui::CanvasGroup>();
        cover->AddComponent<VantorCore::Fader>();
        ui = managers->AddComponent<CountingUIManager>();
        ui->fader = cover;
        gm = world->CreateObject("GameManager")->AddComponent<Game::GameManager>();
        gm->ActiveSaveData()->levelNumber = savedLevelNumber;
        gm->ActiveSaveData()->isRandom = isRandom;
        // In the ordered phase the index equals the saved number, which suits saved values 0 to 9
        // with ten ordered levels. In the random phase it is simply the first random level.
        gm->ActiveSaveData()->levelIndex = isRandom ? 0 : savedLevelNumber;
        States();
    }
    // Opens a level build; add track objects under `levelRoot`, then EndLevelBuild().
    Level* BeginLevel() {
        world->BeginBuild();
        levelRoot = world->CreateObject("Level");
        Level* level = levelRoot->AddComponent<Level>();
        // The base of the raise test's sum; the level adds its raises on top of these 50.
        level->maxPlayerLevel = 50.0f;
        return level;
    }
    void EndLevelBuild() {
        // The level's fields and children have to be complete here. The one frame that follows
        // lets the preparation run, so tests can check its results straight after this method.
        world->EndBuild();
        Frames(1);
    }
    // Needs levelRoot from BeginLevel and, for a gem placed on the road, a road made beforehand.
    // percent is a fraction of the road, so 0.30 is 30 units along a road of 100.
    Game::CollectableController* AddCollectable(double percent, int amount, bool sideRoad = false) {
        Engine::GameObject* go = world->CreateObject("Gem", &levelRoot->GetTransform());
        auto* positioner = go->AddComponent<Engine::SplinePositioner>();
        positioner->SetSpline(road);
        positioner->SetPercent(percent);
        auto* gem = go->AddComponent<Game::CollectableController>();
        gem->amount = amount;
        gem->forSideRoad = sideRoad;
        return gem;
    }
    Game::EnemyBase* AddEnemy(double percent, int level) {
        Engine::GameObject* go = world->CreateObject("Enemy", &levelRoot->GetTransform());
        auto* follower = go->AddComponent<Engine::SplineFollower>();
        // Switched off so that the enemy keeps the percent it is given, which the level compares
        // with the positions of the collectables.
        follower->follow = false;
        follower->SetSpline(road, percent);
        auto* enemy = go->AddComponent<Game::EnemyBase>();
        enemy->numberLevel = level;
        enemy->follower = follower;
        return enemy;
    }

    void TearDown() override {
        // The template registry is shared by the whole process, so names left in it would leak
        // into the next test.
        for (const auto& name : templates) Engine::Prefabs::Unregister(name);
        LevelFixture::TearDown();
    }
    // The level manager checks its lists against the registered templates.
    void RegisterTemplate(const std::string& name) {
        Engine::Prefabs::Register(name, [](Engine::GameObject& root) { root.AddComponent<Level>(); });
        templates.push_back(name);
    }

    std::vector<std::string> templates;
    Game::LevelManager* levels = nullptr;
    CountingUIManager* ui = nullptr;
    Game::GameManager* gm = nullptr;
    Engine::GameObject* levelRoot = nullptr;
    Engine::SplineComputer* road = nullptr;
};

// ---- the random-phase raise ----

struct ScaleCase {
    const char* name;
    int32_t savedLevelNumber;
    bool isRandom;
    const char* remoteList;  // empty: the defaults
    // Added to the amount of each collectable, including those on a side road.
    int32_t collectableRaise;
    // Added to an enemy once for each main-road collectable at or before its position.
    int32_t enemyRaisePerCollectable;
};

class DistanceScaleTest : public LevelSceneTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(DistanceScaleTest, CollectablesAndEnemiesAreRaisedByTheStep) {
    const ScaleCase c = GetParam();
    // With an empty list the remote value is not set at all, so the row covers the level's
    // built-in defaults and not the parsing of an empty text.
    if (std::string(c.remoteList).size())
        SetRemote({std::string("v0_distance_based_random_scale_variables=") + c.remoteList});
    // Has to exist before the gems and enemies are added, since both helpers attach their object
    // to it.
    road = MakeRoad(100.0f);
    StartGame(c.savedLevelNumber, c.isRandom);
    Level* level = BeginLevel();
    // Placed out of order on purpose: the level sorts the main road by position.
    Game::CollectableController* g3 = AddCollectable(0.30, 3);
    Game::CollectableController* g1 = AddCollectable(0.10, 3);
    Game::CollectableController* side = AddCollectable(0.25, 2, true);
    Game::CollectableController* g2 = AddCollectable(0.20, 3);
    Game::CollectableController* g4 = AddCollectable(0.60, 3);
    Game::EnemyBase* afterThree = AddEnemy(0.35, 10);
    Game::EnemyBase* first = AddEnemy(0.05, 4);
    Game::EnemyBase* onTheFirst = AddEnemy(0.10, 6);
    EndLevelBuild();

    const int32_t g = c.collectableRaise, h = c.enemyRaisePerCollectable;
    for (auto* gem : {g1, g2, g3, g4}) EXPECT_EQ(gem->Amount(), 3 + g);
    EXPECT_EQ(side->Amount(), 2 + g);
    // Gems at 0.10, 0.20 and 0.30 lie before the enemy at 0.35. The side-road gem at 0.25 does not
    // count. With a raise of 2 the enemy goes from 10 to 16.
    EXPECT_EQ(afterThree->NumberLevel(), 10 + 3 * h);
    EXPECT_EQ(first->NumberLevel(), 4);
    EXPECT_EQ(onTheFirst->NumberLevel(), 6 + h) << "a collectable level with the enemy counts";
    // The cap grows by both raises for each of the four main-road gems, so it keeps pace with what
    // can be collected. With 2 and 2 that is 50 + 8 + 8 = 66; the side gem adds nothing.
    EXPECT_FLOAT_EQ(level->MaxPlayerLevel(), 50.0f + 4.0f * g + 4.0f * h);
    ASSERT_EQ(level->MainRoadCollectables().size(), 4u);
    EXPECT_EQ(level->MainRoadCollectables()[0].Get(), g1);
    EXPECT_EQ(level->MainRoadCollectables()[3].Get(), g4);
}

// The fifth list value scales the enemy raise and the sixth the collectable raise. In the row with
// 1.75 and 1.25 the step is 2, which gives enemies 4 and collectables 2.
INSTANTIATE_TEST_SUITE_P(Numbers, DistanceScaleTest,
                         ::testing::Values(
                             // Ordered phase: nothing changes whatever the remote list says.
                             ScaleCase{"OrderedPhase", 4, false, "1,100,1,5,9,9", 0, 0},
                             // Defaults, playing level 18 of 10 + 5: f = min(8, 100) / 5 + 1 = 2.
                             ScaleCase{"DefaultsLevel18", 17, true, "", 2, 2},
                             // First random level (n = 1): f = 1.
                             ScaleCase{"FirstRandomLevel", 10, true, "", 1, 1},
                             // Cycle steps off, division value 4 (playing level 25): f = min(3, 4) = 3.
                             ScaleCase{"DivisionCapped", 24, true, "0,100,5,3,1,1", 3, 3},
                             // Factors round half to even: 1.25 x 2 = 2.5 -> 2, 1.75 x 2 = 3.5 -> 4.
                             ScaleCase{"FactorsRoundHalfEven", 17, true, "1,100,5,5,1.75,1.25", 2, 4},
                             // The step length 0 gives no steps: f = 1.
                             ScaleCase{"ZeroStepLength", 40, true, "1,100,0,5,1,1", 1, 1}),
                         [](const ::testing::TestParamInfo<ScaleCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(DistanceScaleStep, StepFollowsTheCycleOrTheDivisionValue) {
    struct Row {
        const char* list;
        // With a first list value other than 0 the step is min(passed, cap) / length + 1 in whole
        // numbers: 8 / 5 + 1 = 2, and 4 / 5 + 1 = 1. With 0 it is the division value limited by
        // the fourth list value: 4 becomes 3, and 2 stays 2. Values absent from the list fall back
        // to defaults.
        int32_t passed, division, expected;
    };
    const Row rows[] = {
        {"", 8, 2, 2},          {"", 4, 1, 1},
        {"", 200, 9, 21},    // passed capped at 100: 100 / 5 + 1
        {"1,7", 200, 9, 2},  // passed capped at 7
        {"0,100,5,3", 8, 4, 3}, {"0,100,5,3", 8, 2, 2},
        {"0", 8, 9, 5},  // the default division cap
    };
    for (const Row& r : rows) {
        // Names the failing row in the output, as all rows share one test body.
        SCOPED_TRACE(std::string(r.list) + " passed " + std::to_string(r.passed));
        const auto values = Game::GeneralHelperRemote::ParseRemoteVariables(r.list, 6);
        const Level::DistanceScaleSettings s = Level::ReadDistanceScaleSettings(values, 5);
        EXPECT_EQ(Level::DistanceScaleStep(s, r.passed, r.division), r.expected);
    }
}

// ---- the generic offer ----

TEST(GenericOfferChoice, DefaultWeightsPickByCumulativeBounds) {
    using C = Level::GenericOfferChoice;
    struct Row {
        float r;
        // When false, the score offer is left out: a draw of 15 then falls to the level upgrade
        // instead.
        bool onlyStart;
        C expected;
    };
    // Upper bounds are inclusive: 20 still picks the score offer and 20.5 the next one. The draw 0
    // belongs to the first choice and 100 to the last, so the defaults cover the whole range.
    const Row rows[] = {{15, true, C::StartWithScore},     {20, true, C::StartWithScore},
                        {15, false, C::StartUpgradeLevel}, {20.5f, true, C::StartUpgradeLevel},
                        {50, true, C::StartUpgradeIncome}, {80, true, C::EndUpgradeShield},
                        {100, true, C::EndUpgradePower},   {0, true, C::StartWithScore}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.r);
        EXPECT_EQ(Level::ChooseGenericOffer(row.r, row.onlyStart, {}), row.expected);
    }
    // The list holds the upper bounds themselves, not widths to be added up. So 45 lies between 40
    // and 50 and picks the last offer, while 60 is above the last bound and picks none.
    const auto weights = Game::GeneralHelperRemote::ParseRemoteVariables("10,20,30,40,50", 5);
    EXPECT_EQ(Level::ChooseGenericOffer(45, true, weights), C::EndUpgradePower);
    EXPECT_EQ(Level::ChooseGenericOffer(60, true, weights), C::None);
}

class GenericOfferTest : public LevelSceneTest {
protected:
    void Draws(std::deque<float> values) {
        draws = std::move(values);
        // Replaces the level's random source with a scripted queue. An empty queue returns 1
        // without counting, so a test that wants to prove that no draw happened must queue values
        // first and then check that drawCount is still 0.
        Level::DrawUnit = [this] {
            if (draws.empty()) return 1.0f;
            const float v = draws.front();
            draws.pop_front();
            ++drawCount;
            return v;
        };
    }
    std::deque<float> draws;
    int drawCount = 0;
};

TEST_F(GenericOfferTest, OfferAtStartIsPickedSavedAndShownOncePerLevelNumber) {
    SetRemote({"v1_generic_offer_enable=true"});
    StartGame(4, false);  // playing level 5
    auto* offers = world->CreateObject("Offers")->AddComponent<FakeOffers>();
    // The draws are scaled to 0 to 100. The first, 50, decides whether an offer is shown at all;
    // the second, 15, picks the score offer.
    Draws({0.5f, 0.15f});
    BeginLevel();
    EndLevelBuild();
    EXPECT_EQ(offers->log, (std::vector<std::string>{"score:100"}));
    // Stores the number of the level being played, not the zero-based saved one. A restart is
    // recognised by this value.
    EXPECT_EQ(gm->ActiveSaveData()->lastGenericOfferShownLevelNumber, 5);

    // The same level again (a restart): no second offer, not even a draw.
    world->Destroy(levelRoot);
    Frames(1);
    // Reset because the first build has already used two draws; the values queued next would be
    // taken if the level drew again.
    drawCount = 0;
    Draws({0.5f, 0.5f});
    BeginLevel();
    EndLevelBuild();
    EXPECT_EQ(offers->log.size(), 1u);
    EXPECT_EQ(drawCount, 0);
}

TEST_F(GenericOfferTest, NoOfferBelowTheShowLevelOrWhenTheShowPercentIsMissed) {
    SetRemote({"v1_generic_offer_enable=true", "v1_generic_offer_show_percent=0"});
    StartGame(1, false);  // playing level 2, below 3
    auto* offers = world->CreateObject("Offers")->AddComponent<FakeOffers>();
    // The first value would pass even a show percent of 0, so only the level limit can prevent the
    // offer here.
    Draws({0.0f, 0.5f});
    BeginLevel();
    EndLevelBuild();
    EXPECT_TRUE(offers->log.empty());
    EXPECT_EQ(drawCount, 0);

    // Now level 6 is played, above the limit, so the outcome depends on the draw alone.
    gm->ActiveSaveData()->levelNumber = 5;
    world->Destroy(levelRoot);
    Frames(1);
    Draws({0.01f, 0.5f});  // 0 >= 1 fails: no offer
    BeginLevel();
    EndLevelBuild();
    EXPECT_TRUE(offers->log.empty());
    Draws({0.0f, 0.5f});  // exactly 0 passes
    gm->ActiveSaveData()->levelNumber = 6;
    world->Destroy(levelRoot);
    Frames(1);
    BeginLevel();
    EndLevelBuild();
    // The second draw, 0.5, becomes 50 and picks the income upgrade.
    EXPECT_EQ(offers->log, (std::vector<std::string>{"income:5"}));
}

// ---- start, bonus and the end chain ----

class LevelFlowTest : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        SetRemote({"mt_enable_inter_ad_on_level_completed=true"});
        StartGame(4, false);  // playing level 5: interstitials allowed from level 3
        // The fakes are created before any level, so the level finds them during its preparation.
        popups = world->CreateObject("Popups")->AddComponent<FakePopups>();
        cosmetics = world->CreateObject("Cosmetics")->AddComponent<FakeCosmetics>();
        ads = world->CreateObject("Ads")->AddComponent<FakeAds>();
        ads->init = true;
    }
    Level* StartLevel() {
        Level* level = BeginLevel();
        // Connected before the build ends, so that a win cannot be missed.
        level->OnWinAction.Connect([this] { ++wins; });
        EndLevelBuild();
        return level;
    }
    FakePopups* popups = nullptr;
    FakeCosmetics* cosmetics = nullptr;
    FakeAds* ads = nullptr;
    int wins = 0;
};

TEST_F(LevelFlowTest, PreparationSetsInitPreparesTheRewardAndFirstTouchStartsOnce) {
    // Starts from a state other than Init, so the check below proves that the level itself set it.
    SetState(VantorCore::GameState::Finished);
    Level* level = StartLevel();
    EXPECT_EQ(States()->CurrentState(), VantorCore::GameState::Init);
    EXPECT_TRUE(level->IsInitialized());
    EXPECT_EQ(cosmetics->log, (std::vector<std::string>{"next"}));
    EXPECT_EQ(popups->Count("special+"), 1) << "adverts are ready: the special offer opens";
    int started = 0;
    level->OnLevelStartedAction.Connect([&] { ++started; });
    SetState(VantorCore::GameState::InGame);
    // Repeating the state must not start the run a second time or close the special offer again.
    SetState(VantorCore::GameState::InGame);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(level->IsGameStarted());
    EXPECT_EQ(popups->Count("special-"), 1);
}

TEST_F(LevelFlowTest, PastTheLastRewardNoRewardIsPrepared) {
    cosmetics->overMax = true;
    StartLevel();
    // Not even "next" is logged: past the last reward the level does not ask for one.
    EXPECT_TRUE(cosmetics->log.empty());
}

struct RewardCase {
    const char* name;
    Game::ICosmeticData::Kind kind;
    float percent;
    // The calls the cosmetic manager is expected to log. BonusUnlockTest compares them after the
    // bonus starts, and EndChainTest reuses the field for the calls made by claiming the offer.
    std::vector<std::string> onBonus;
};

class BonusUnlockTest : public LevelFlowTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(BonusUnlockTest, ACompletedRewardIsUnlockedByItsOwnKindWhenTheBonusStarts) {
    const RewardCase c = GetParam();
    cosmetics->item = std::make_unique<FakeItem>(c.kind, "Crown");
    cosmetics->currentPercent = c.percent;
    StartLevel();
    // Drops the "next" entry from the preparation, so that only calls made by the bonus state are
    // compared.
    cosmetics->log.clear();
    // Without this check the fog test below would also pass if the fog had not been on in the
    // first place.
    ASSERT_TRUE(Engine::RenderSettings::Current().fog);
    SetState(VantorCore::GameState::Bonus);
    EXPECT_EQ(cosmetics->log, c.onBonus);
    EXPECT_FALSE(Engine::RenderSettings::Current().fog);
}

// Progress of 0.995 already counts as complete, which leaves room for rounding in the sum, while
// 0.6 unlocks nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BonusUnlockTest,
    ::testing::Values(
        RewardCase{"Costume", Game::ICosmeticData::Kind::Costume, 1.0f, {"UnlockCostume:Crown:last"}},
        RewardCase{"Accessory", Game::ICosmeticData::Kind::Accessory, 0.995f, {"UnlockAccessory:Crown:last"}},
        RewardCase{"NotYetComplete", Game::ICosmeticData::Kind::Costume, 0.6f, {}}),
    [](const ::testing::TestParamInfo<RewardCase>& p) { return std::string(p.param.name); });

class EndChainTest : public LevelFlowTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(EndChainTest, RewardOfferThenEndUpgradeChoiceThenWinScreen) {
    const RewardCase c = GetParam();
    cosmetics->item = std::make_unique<FakeItem>(c.kind, "Cape");
    cosmetics->currentPercent = 1.0f;
    Level* level = StartLevel();
    cosmetics->log.clear();

    // Starts a chain in which each step waits for the previous popup to close: reward offer, then
    // interstitial and end-upgrade choice, then win screen. The save comes first, so closing the
    // game during a popup does not lose the win.
    level->EndLevel();
    EXPECT_EQ(gm->ActiveSaveData()->levelNumber, 5) << "the win is saved";
    ASSERT_EQ(popups->offers.size(), 1u);
    EXPECT_EQ(popups->offerPopup->description, "Cape for you");
    EXPECT_EQ(ads->interstitials, 0) << "the interstitial waits for the offer";

    // Calls the claim handlers directly, as there is no real popup with a button to press.
    for (auto& claim : popups->offers[0]->OnClaimedAction) claim();
    EXPECT_EQ(cosmetics->log, c.onBonus) << "the claim buys and wears the item as what it is";

    popups->offerPopup->Close();
    EXPECT_EQ(popups->Count("choice"), 1);
    EXPECT_EQ(ads->interstitials, 1);
    // The win screen has to wait until the choice is closed too.
    EXPECT_EQ(ui->WinCaseCount(), 0);
    popups->choicePopup->Close();
    EXPECT_EQ(ui->WinCaseCount(), 1);
    EXPECT_EQ(wins, 1);

    // A second call must not restart the chain. The 90 frames outlast the delay used when there is
    // no reward, so a late repeat would show up as well.
    level->EndLevel();
    Frames(90);
    EXPECT_EQ(popups->offers.size(), 1u);
    EXPECT_EQ(ui->WinCaseCount(), 1);
    EXPECT_EQ(gm->ActiveSaveData()->levelNumber, 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndChainTest,
                         ::testing::Values(RewardCase{"Costume",
                                                      Game::ICosmeticData::Kind::Costume,
                                                      1.0f,
                                                      {"PurchaseCostume:Cape", "WearCostume:Cape"}},
                                           RewardCase{"Accessory",
                                                      Game::ICosmeticData::Kind::Accessory,
                                                      1.0f,
                                                      {"PurchaseAccessory:Cape", "WearAccessory:Cape"}}),
                         [](const ::testing::TestParamInfo<RewardCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(LevelFlowTest, WithoutARewardTheChoiceFollowsASecondLaterAndTheInterstitialAtOnce) {
    Level* level = StartLevel();
    level->EndLevel();
    EXPECT_TRUE(popups->offers.empty());
    EXPECT_EQ(ads->interstitials, 1);
    // Without an offer there is no popup to wait for, so a timer opens the choice. It is still
    // closed after 50 frames and open after 65, which brackets the delay of one second.
    Frames(50);
    EXPECT_EQ(popups->Count("choice"), 0);
    Frames(15);
    EXPECT_EQ(popups->Count("choice"), 1);
    popups->choicePopup->Close();
    EXPECT_EQ(ui->WinCaseCount(), 1);
}

TEST_F(LevelFlowTest, WhenTheChoiceDoesNotOpenTheWinScreenComesStraightAway) {
    // The manager returns null, so there is no close callback to continue the chain, and the level
    // has to go on to the win screen by itself.
    popups->choiceOpens = false;
    SetRemote({"mt_enable_inter_ad_on_level_completed=false"});
    Level* level = StartLevel();
    level->EndLevel();
    EXPECT_EQ(ads->interstitials, 0) << "the remote switch is off";
    Frames(65);
    EXPECT_EQ(ui->WinCaseCount(), 1);
    EXPECT_EQ(wins, 1);
}

// ---- the adverts handshake ----

TEST_F(LevelFlowTest, SpecialOfferWaitsForAdvertsAndOpensOnceTheyAreReady) {
    // Set before the build, since the level looks at this flag while it prepares itself.
    ads->init = false;
    StartLevel();
    // Until the adverts are ready the level keeps the special offer closed, and it subscribes to
    // the event to open it later.
    EXPECT_EQ(popups->Count("special-"), 1);
    EXPECT_EQ(popups->Count("special+"), 0);
    ads->onInit.Invoke();
    EXPECT_EQ(popups->Count("special+"), 1);
    ads->onInit.Invoke();
    EXPECT_EQ(popups->Count("special+"), 1) << "the handler removed itself";
    EXPECT_TRUE(ads->onInit.Empty());
}

TEST_F(LevelFlowTest, AdvertsReadyAfterTheRunStartedOpenNothing) {
    ads->init = false;
    StartLevel();
    // Starting the run ends the time in which the special offer may appear, so the late event must
    // not open a popup over the game.
    SetState(VantorCore::GameState::InGame);
    ads->onInit.Invoke();
    EXPECT_EQ(popups->Count("special+"), 0);
}

TEST_F(LevelFlowTest, ADestroyedLevelNoLongerHearsTheAdverts) {
    ads->init = false;
    StartLevel();
    // Proves that the level had subscribed; otherwise the empty event after the destruction would
    // show nothing.
    ASSERT_FALSE(ads->onInit.Empty());
    world->Destroy(levelRoot);
    Frames(1);
    EXPECT_TRUE(ads->onInit.Empty());
    ads->onInit.Invoke();
    EXPECT_EQ(popups->Count("special+"), 0);
}

// No popup, cosmetic, advert or offer object exists here, so each step of the level has to cope
// with a missing feature. The win is still saved, taking the number from 0 to 1, and the win
// screen follows after the usual delay.
TEST_F(LevelSceneTest, WithoutAnyOptionalFeatureTheLevelStillPlaysThrough) {
    StartGame(0, false);
    Level* level = BeginLevel();
    EndLevelBuild();
    SetState(VantorCore::GameState::InGame);
    SetState(VantorCore::GameState::Bonus);
    level->EndLevel();
    Frames(65);
    EXPECT_EQ(ui->WinCaseCount(), 1);
    EXPECT_EQ(gm->ActiveSaveData()->levelNumber, 1);
}

// ---- what the level tells the end screens ----

TEST_F(LevelSceneTest, PickupsTakenByTheBallCountOnceEachTowardsTheLevelsShare) {
    StartGame(0, false);
    road = MakeRoad(100.0f);
    Level* level = BeginLevel();
    std::vector<Game::CollectableController*> gems;
    for (int i = 0; i < 5; ++i) gems.push_back(AddCollectable(0.1 * (i + 1), 1));
    EndLevelBuild();
    MakeBall(5, road);
    // A pickup outside the level (a leftover of another one) is not this level's to count.
    auto* stray = world->CreateObject("StrayGem")->AddComponent<Game::CollectableController>();
    // The total covers the five gems under the level root. The stray one has no place in it, nor
    // in the collected count below.
    ASSERT_EQ(level->CollectableCount(), 5);
    EXPECT_FLOAT_EQ(level->CollectedShare01(), 0.0f);

    gems[0]->Collect(*ball, false);
    gems[0]->Collect(*ball, false);
    stray->Collect(*ball, false);
    EXPECT_EQ(level->CollectedCount(), 1) << "a pickup counts once, and only the level's own";
    gems[3]->Collect(*ball, false);
    // Two different gems out of five give 0.4.
    EXPECT_FLOAT_EQ(level->CollectedShare01(), 2.0f / 5.0f);
}

TEST_F(LevelSceneTest, TheRunsFurthestPointIsKeptFrameByFrameWhileTheRunIsOn) {
    StartGame(0, false);
    road = MakeRoad(100.0f);
    Level* level = BeginLevel();
    EndLevelBuild();
    MakeBall(5, road);
    level->progressRoad = road;
    level->progressRunner = &ballFollower->GetTransform();
    // Progress is the distance along the road divided by this value and limited to 1, so a run can
    // be complete before the road of 100 ends.
    level->progressEndDistance = 80.0;

    ballFollower->SetDistance(60.0);
    Frames(1);
    ballFollower->SetDistance(8.0);
    // A frame has passed with the ball at 60, yet the result is 8 / 80 = 0.1: outside a run just
    // the current position counts.
    EXPECT_NEAR(level->Progress01(), 0.1f, 1e-3f) << "before the run nothing is sampled";
    level->StartLevel();
    ballFollower->SetDistance(60.0);
    Frames(1);
    ballFollower->SetDistance(20.0);
    Frames(1);
    // The frame at 60 recorded 60 / 80 = 0.75, and the return to 20, which alone would give 0.25,
    // does not lower it.
    EXPECT_NEAR(level->Progress01(), 0.75f, 1e-3f) << "the furthest point, not where the ball stands";
    ballFollower->SetDistance(100.0);
    // No frame runs after this move, so the method also takes the current position into account
    // when asked. 100 / 80 is limited to 1.
    EXPECT_NEAR(level->Progress01(), 1.0f, 1e-3f) << "the bonus section is the end of the way";
}

// ---- the level's look ----

class FakeLookChanger : public Engine::Component, public Game::IRemoteMaterialChanger {
public:
    void SetSkyboxRemote() override {}
    void SetRoadRemote() override {}
    void SetRoadSideRemote() override {}
    // Records the level number it is asked for, and hands back the level's own material d unless
    // the override is on. The other getters follow the same rule, so an idle changer alters
    // nothing.
    Engine::MaterialPtr GetRemoteSkyboxMaterial(Engine::MaterialPtr d, int32_t n) override {
        levelNumbers.push_back(n);
        return overrideSky ? sky : d;
    }
    Engine::Color GetRemoteFogColor(const Engine::Color& d, int32_t) override {
        return overrideSky ? fog : d;
    }
    Engine::MaterialPtr GetRoadMaterial(Engine::MaterialPtr d, int32_t) override { return road ? road : d; }
    Engine::MaterialPtr GetRoadSideMaterial(Engine::MaterialPtr d, int32_t) override { return d; }
    Engine::MaterialPtr GetSideRoadMaterial(Engine::MaterialPtr d, int32_t) override { return d; }
    Engine::MaterialPtr GetSideRoadSideMaterial(Engine::MaterialPtr d, int32_t) override { return d; }
    Engine::MaterialPtr GetSideRoadSecondSideMaterial(Engine::MaterialPtr d, int32_t) override { return d; }
    bool overrideSky = false;
    Engine::MaterialPtr sky =
        Engine::Material::CreateSkybox(Engine::Colors::Red, Engine::Colors::Gray, Engine::Colors::Blue);
    Engine::Color fog = Engine::Colors::Green;
    Engine::MaterialPtr road;
    std::vector<int32_t> levelNumbers;
};

class LevelLookTest : public LevelSceneTest {
protected:
    // Each slot gets a material of its own, so comparing pointers shows whether the level replaced
    // a slot or left it alone.
    Engine::MeshRenderer* Renderer(const std::string& name, int slots) {
        auto* r = world->CreateObject(name)->AddComponent<Engine::MeshRenderer>();
        std::vector<Engine::MaterialPtr> materials;
        for (int i = 0; i < slots; ++i) materials.push_back(Engine::Material::Create());
        r->SetMaterials(materials);
        return r;
    }
};

TEST_F(LevelLookTest, LevelMaterialsGoIntoTheirSlotsAndShortRenderersAreSkipped) {
    StartGame(6, false);
    Engine::MeshRenderer* mainRoad = Renderer("Road", 2);
    Engine::MeshRenderer* sideOk = Renderer("Side", 3);
    Engine::MeshRenderer* sideShort = Renderer("SideShort", 2);
    const auto keptSide = mainRoad->MaterialAt(1);
    // Taken before the build, for comparison with the materials afterwards. A side road needs
    // slots 0 to 2, so a renderer with two is skipped as a whole and not filled in part.
    const auto shortBefore = sideShort->Materials();
    Level* level = BeginLevel();
    level->roadRenderer = mainRoad;
    level->sideRoadMeshList = {sideOk, sideShort};
    level->roadMaterial = Engine::Material::Create();
    level->sideRoadMaterial = Engine::Material::Create();
    level->sideRoadSecondSideMaterial = Engine::Material::Create();
    level->skyboxMaterial =
        Engine::Material::CreateSkybox(Engine::Colors::White, Engine::Colors::Yellow, Engine::Colors::Gray);
    level->fogColor = Engine::Colors::Yellow;
    level->fogStartDistance = 30.0f;
    level->fogEndDistance = 90.0f;
    EndLevelBuild();

    EXPECT_EQ(mainRoad->MaterialAt(0), level->roadMaterial);
    EXPECT_EQ(mainRoad->MaterialAt(1), keptSide) << "no side material: the slot keeps its own";
    EXPECT_EQ(sideOk->MaterialAt(0), level->sideRoadMaterial);
    EXPECT_EQ(sideOk->MaterialAt(2), level->sideRoadSecondSideMaterial);
    EXPECT_EQ(sideShort->Materials(), shortBefore);
    const Engine::RenderSettings& look = Engine::RenderSettings::Current();
    EXPECT_EQ(look.skybox, level->skyboxMaterial);
    EXPECT_EQ(look.fogColor, Engine::Colors::Yellow);
    EXPECT_TRUE(look.fog);
    EXPECT_FLOAT_EQ(look.fogStartDistance, 30.0f) << "the level decides how far the fog starts";
    EXPECT_FLOAT_EQ(look.fogEndDistance, 90.0f);
}

// The render settings outlive a level, so a level with default distances has to write them too;
// otherwise it would show the 10 and 20 of the one before.
TEST_F(LevelLookTest, ALevelWithItsOwnFogDistancesAndOneWithTheDefaultsEachSetThem) {
    StartGame(0, false);
    Level* first = BeginLevel();
    first->fogStartDistance = 10.0f;
    first->fogEndDistance = 20.0f;
    EndLevelBuild();
    ASSERT_FLOAT_EQ(Engine::RenderSettings::Current().fogEndDistance, 20.0f);
    world->Destroy(levelRoot);
    Frames(1);

    BeginLevel();
    EndLevelBuild();
    EXPECT_FLOAT_EQ(Engine::RenderSettings::Current().fogStartDistance, Level::DefaultFogStartDistance);
    EXPECT_FLOAT_EQ(Engine::RenderSettings::Current().fogEndDistance, Level::DefaultFogEndDistance);
    EXPECT_LT(Level::DefaultFogStartDistance, Level::DefaultFogEndDistance);
}

TEST_F(LevelLookTest, RemoteOverridesAreAskedForTheLevelBeingPlayedAndFogFollowsTheSwitches) {
    SetRemote({"v0_enable_fog=false", "v0_use_fog_color_change=false"});
    StartGame(6, false);
    auto* changer = world->CreateObject("Changer")->AddComponent<FakeLookChanger>();
    changer->overrideSky = true;
    // The road override works apart from overrideSky: it applies as soon as this material is set.
    changer->road = Engine::Material::Create();
    Engine::MeshRenderer* mainRoad = Renderer("Road", 2);
    Level* level = BeginLevel();
    level->roadRenderer = mainRoad;
    level->fogColor = Engine::Colors::Yellow;
    EndLevelBuild();

    // Saved number 6 means level 7 is played, and the list shows that the skybox was requested
    // exactly once.
    EXPECT_EQ(changer->levelNumbers, (std::vector<int32_t>{7}));
    EXPECT_EQ(mainRoad->MaterialAt(0), changer->road);
    const Engine::RenderSettings& look = Engine::RenderSettings::Current();
    // The sky override still applies with both fog switches off; they govern the fog and its
    // colour, not the skybox.
    EXPECT_EQ(look.skybox, changer->sky);
    EXPECT_FALSE(look.fog);
    EXPECT_NE(look.fogColor, Engine::Colors::Green) << "the colour change is switched off";
}

TEST_F(LevelLookTest, WithoutASkyboxTheSkyAndFogColourAreLeftAlone) {
    StartGame(0, false);
    const Engine::MaterialPtr shown =
        Engine::Material::CreateSkybox(Engine::Colors::Blue, Engine::Colors::White, Engine::Colors::White);
    // Set by hand before the build, so the test can see whether the level overwrites a sky that is
    // already showing.
    Engine::RenderSettings::Current().skybox = shown;
    const Engine::Color before = Engine::RenderSettings::Current().fogColor;
    Level* level = BeginLevel();
    // This colour must have no effect, because the level applies its fog colour together with a
    // skybox and has none here.
    level->fogColor = Engine::Colors::Yellow;
    EndLevelBuild();
    EXPECT_EQ(Engine::RenderSettings::Current().fogColor, before);
    EXPECT_EQ(Engine::RenderSettings::Current().skybox, shown);
    EXPECT_TRUE(Engine::RenderSettings::Current().fog) << "the fog itself still comes on";
}

}  // namespace
}  // namespace LevelTests
