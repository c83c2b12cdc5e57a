#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CosmeticTestSupport.h"
#include "engine/core/Prefabs.h"
#include "game/analytics/PublisherEvents.h"
#include "game/core/ActiveSaveData.h"
#include "game/cosmetic/CosmeticPrefabs.h"
#include "game/cosmetic/RemoteUserInterface.h"
#include "game/cosmetic/StoreAction.h"
#include "game/cosmetic/StorePrefabs.h"
#include "game/cosmetic/StoreUIManager.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/economy/ScoreManager.h"
#include "game/level/IAdsManager.h"
#include "game/presentation/UIManager.h"
#include "game/presentation/sound/SettingsManager.h"
#include "services/analytics/IPublisherAnalytics.h"

namespace {

using CosmeticTestSupport::CosmeticFixture;
using Game::StoreAction;
using VantorCore::GameState;

// What the store reports, by event name with its parameters.
class RecordingPublisher : public Services::IPublisherAnalytics {
public:
    struct Sent {
        std::string name;
        Services::ParamBag params;
    };
    void LevelStarted(int, const Services::ParamBag*) override {}
    void LevelCompleted(int, const Services::ParamBag*) override {}
    void LevelFailed(int, const Services::ParamBag*) override {}
    // The parameters are copied, since the pointer is only lent for the call; a null pointer is
    // stored as an empty bag, so tests can look at `params` without a check.
    void CustomEvent(const std::string& name, int, const Services::ParamBag* params) override {
        sent.push_back({name, params ? *params : Services::ParamBag{}});
    }
    int Count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.name == name; }));
    }
    std::vector<Sent> sent;
};

// The live progress record and its writes, as the game manager keeps them.
class StandInSaveHost : public Engine::Component, public Game::IProgressSaveHost {
public:
    std::shared_ptr<Game::ActiveSaveData> SharedProgress() const override { return save; }
    // Copies the money alone, and leaves the record as it was when the world has no ScoreManager.
    void CopyScoreIntoProgress() override {
        if (auto* score = Engine::World::Current().Find<Game::ScoreManager>())
            save->score = score->GameScore();
    }
    // Nothing reaches the disk: the counter lets a test check that a purchase writes once and a
    // refused one not at all.
    bool WriteProgress() override {
        ++writes;
        return true;
    }
    std::shared_ptr<Game::ActiveSaveData> save = std::make_shared<Game::ActiveSaveData>();
    int writes = 0;
};

// Adverts as the ads manager plays them: at once in god mode (the result arrives inside
// PlayRewardedAd), or later with the outcome the test chooses.
class StandInAds : public Engine::Component, public Game::IAdsManager {
public:
    enum class Outcome { Reward, Fail, Skip };
    bool IsAdsInit() const override { return ready; }
    Engine::Event<>& OnAdsInitAction() override { return initAction; }
    void PlayInterAd() override {}
    // With `godMode` off the reward is parked in `pending` until Finish is called. A second advert
    // started before that replaces the first, whose outcome is then never delivered.
    void PlayRewardedAd(std::shared_ptr<Game::IAdReward> reward) override {
        ++played;
        if (!godMode) {
            pending = std::move(reward);
            return;
        }
        reward->OnReward();
    }
    // The reward is moved out before its callback runs, so one advert ends once, and a callback
    // that starts another advert does not have its new `pending` overwritten. Without an advert
    // waiting it does nothing.
    void Finish(Outcome outcome) {
        auto reward = std::move(pending);
        if (!reward) return;
        if (outcome == Outcome::Reward) reward->OnReward();
        if (outcome == Outcome::Fail) reward->OnRewardFailed();
        if (outcome == Outcome::Skip) reward->OnRewardSkipped();
    }
    bool ready = true;
    bool godMode = true;
    int played = 0;
    Engine::Event<> initAction;
    std::shared_ptr<Game::IAdReward> pending;
};

// The shipped store screen over the small catalogue, with money, the progress record and the
// game state, set up as the start-up does.
class StoreTest : public CosmeticFixture {
protected:
    // The base comes first because it resets the singletons and the caches. The cosmetic prefabs
    // are registered from the same `resources` that StartStore later gives the manager, so the
    // screen and the manager work from one catalogue.
    void SetUp() override {
        CosmeticFixture::SetUp();
        Game::PublisherEvents::SetPublisher(&publisher);
        resources = Catalogue();
        Game::CosmeticPrefabs::Register(*resources);
        Game::StorePrefabs::Register();
        Engine::GameObject* services = world.CreateObject("Services");
        score = services->AddComponent<Game::ScoreManager>();
        host = services->AddComponent<StandInSaveHost>();
    }
    // The events hold a pointer to the `publisher` member, so the wiring is undone while that
    // member still exists.
    void TearDown() override {
        Game::PublisherEvents::ResetWiring();
        CosmeticFixture::TearDown();
    }

    // The manager has to exist before the store is initialised with it. One frame runs between
    // creating the canvas and Initialize, and one after it, so the screen has settled before a
    // test looks. The assertions only leave this helper: the calling test carries on after a
    // failure here.
    void StartStore() {
        StartManager(resources);
        Engine::GameObject* canvas = Game::StorePrefabs::Create();
        ASSERT_NE(canvas, nullptr);
        store = canvas->GetComponent<Game::StoreUIManager>();
        ASSERT_NE(store, nullptr);
        world.RunFrames(1);
        store->Initialize(manager, nullptr);
        world.RunFrames(1);
    }

    // Searches the costume tabs before the accessory tabs and returns the first match, so a name
    // used in both would give the costume. Null means that no tab built a button for the item.
    Game::StoreItemButtonBase* ButtonFor(const std::string& name) const {
        for (const auto& tab : store->CostumeTabs())
            for (auto* b : tab->GetItemButtonList())
                if (b->ItemName() == name) return b;
        for (const auto& tab : store->AccessoryTabs())
            for (auto* b : tab->GetItemButtonList())
                if (b->ItemName() == name) return b;
        return nullptr;
    }
    // A finger on the item's button.
    void Tap(const std::string& name) {
        Game::StoreItemButtonBase* b = ButtonFor(name);
        ASSERT_NE(b, nullptr) << name;
        // Goes through the click event, so the selection and its analytics event run as they do
        // for a player.
        b->itemButton->onClick.Invoke();
    }
    // Looks at the button and its direct parent only, because an action button may be hidden
    // through its holder. Anything higher up is ignored, so a button can count as shown on a
    // screen that is itself closed.
    static bool Shown(const Engine::Ui::Button* button) {
        if (!button || !button->GetGameObject().ActiveSelf()) return false;
        const Engine::Transform* holder = button->GetTransform().Parent();
        return !holder || holder->GetGameObject().ActiveSelf();
    }
    // Which action buttons are up, by name.
    std::vector<std::string> ActionsShown() const {
        std::vector<std::string> shown;
        if (Shown(store->buyButton.Get())) shown.push_back("buy");
        if (Shown(store->rewardedButton.Get())) shown.push_back("rewarded");
        if (Shown(store->freeButton.Get())) shown.push_back("free");
        if (Shown(store->selectButton.Get())) shown.push_back("select");
        if (Shown(store->selectedButton.Get())) shown.push_back("selected");
        return shown;
    }
    // A label that is missing or inactive reads as "(hidden)", which keeps it apart from a visible
    // label with no text.
    std::string Description() const {
        const Engine::Ui::Label* d = store->descriptionText.Get();
        return d && d->GetGameObject().ActiveSelf() ? d->Text() : std::string("(hidden)");
    }

    RecordingPublisher publisher;
    std::shared_ptr<Game::CosmeticResources> resources;
    Game::ScoreManager* score = nullptr;
    StandInSaveHost* host = nullptr;
    Game::StoreUIManager* store = nullptr;
};

// Starts from an item that is allowed and available and adds the named flags. A misspelt name is
// ignored without a word, so a row that behaves oddly may simply have a typing error.
Game::CosmeticFlags Flags(std::initializer_list<const char*> names) {
    Game::CosmeticFlags f;
    f.allowed = f.available = true;
    for (std::string n : names) {
        if (n == "purchased") f.purchased = true;
        if (n == "showed") f.showed = true;
        if (n == "unlocked") f.unlocked = true;
        if (n == "priced") f.priced = true;
        if (n == "rewarded") f.rewarded = true;
        if (n == "free") f.free = true;
    }
    return f;
}

// The order in which the store decides what an item offers: locked, owned, priced, rewarded, free.
// Each row is checked against the rule and against what the screen shows for a costume with
// those flags.
TEST_F(StoreTest, TheActionFollowsThePrecedenceOfLockedOwnedPricedRewardedFree) {
    // `worn` is kept apart from the flags because wearing is the manager's state: the same owned
    // item gives Select or Selected depending on it.
    struct Row {
        const char* what;
        Game::CosmeticFlags flags;
        bool worn;
        StoreAction action;
        std::vector<std::string> buttons;
    };
    const Row rows[] = {
        {"locked beats every offer",
         Flags({"showed", "priced", "rewarded", "free"}),
         false,
         StoreAction::Locked,
         {}},
        {"a locked item is locked even when owned",
         Flags({"showed", "purchased"}),
         false,
         StoreAction::Locked,
         {}},
        {"owned beats a price", Flags({"purchased", "priced"}), false, StoreAction::Select, {"select"}},
        {"owned and worn",
         Flags({"purchased", "showed", "unlocked"}),
         true,
         StoreAction::Selected,
         {"selected"}},
        {"a price beats an advert and free",
         Flags({"priced", "rewarded", "free"}),
         false,
         StoreAction::Buy,
         {"buy"}},
        {"an advert beats free", Flags({"rewarded", "free"}), false, StoreAction::Rewarded, {"rewarded"}},
        {"free", Flags({"free"}), false, StoreAction::Free, {"free"}},
        {"an unlocked reward with no offer", Flags({"showed", "unlocked"}), false, StoreAction::None, {}},
        {"nothing at all", Flags({}), false, StoreAction::None, {}},
    };
    StartStore();
    // Well above Robot's price of 300, so money plays no part in which button comes up.
    score->SetScore(1000);
    Game::CostumeData* robot = manager->GetSpecificCostumeData("Robot");
    ASSERT_NE(robot, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Game::ChooseStoreAction(row.flags, row.worn), row.action);
        // A worn row gives Robot its flags before putting it on. The others go back to Classic
        // first, since Robot may still be worn from an earlier row: after the "owned and worn" row
        // it would otherwise be on during the next one.
        if (row.worn) {
            robot->flags = row.flags;
            manager->ChangeCurrentCostume("Robot");
        } else {
            manager->ChangeCurrentCostume("Classic");
            robot->flags = row.flags;
        }
        store->SelectCostume(*robot, nullptr);
        EXPECT_EQ(store->CurrentAction(), row.action);
        EXPECT_EQ(ActionsShown(), row.buttons);
        // Robot's catalogue entry has no reward order, so the level in the text is 0; for Stripes,
        // whose order is 2, it would be 2.
        if (row.action == StoreAction::Locked) {
            EXPECT_EQ(Description(), "Unlock at Level 0");
        }
    }
}

// Stripes and Hat carry the "showed" flag without "unlocked", which is what makes them locked.
// Their reward orders, 2 and 3, are the levels expected in the texts.
TEST_F(StoreTest, ALockedRewardSaysItsLevelAndItsButtonShowsTheLockAndTheSilhouette) {
    StartStore();
    Tap("Stripes");
    EXPECT_EQ(store->CurrentAction(), StoreAction::Locked);
    EXPECT_EQ(Description(), "Unlock at Level 2");
    EXPECT_TRUE(ActionsShown().empty());
    Game::StoreItemButtonBase* b = ButtonFor("Stripes");
    EXPECT_TRUE(b->lockImage->ActiveSelf());
    // The expected sprite is taken from the item's own data, so the test does not depend on how
    // the silhouette is made.
    EXPECT_EQ(b->itemImageSprite->sprite, b->Data()->SiluetSprite());
    EXPECT_EQ(b->unlockLevelText->Text(), "Lv2");
    EXPECT_TRUE(b->unlockLevelText->GetGameObject().ActiveSelf());
    // A locked accessory says the same, though accessories have no description of their own.
    Tap("Hat");
    EXPECT_EQ(Description(), "Unlock at Level 3");
    // Ghost is not allowed: no button at all. Robot is on sale and shown, unlocked or not.
    EXPECT_EQ(ButtonFor("Ghost"), nullptr);
    EXPECT_TRUE(ButtonFor("Robot")->GetGameObject().ActiveSelf());
    // One event for each of the two taps: selecting a locked item is reported too.
    EXPECT_EQ(publisher.Count("select_store_item"), 2);
}

// The balance is the live one, tested when the item is shown and again at the press; the money
// never goes below zero.
TEST_F(StoreTest, BuyingTakesExactlyEnoughMoneyAndRefusesOneCoinShort) {
    struct Row {
        int32_t balance;
        bool bought;
    };
    // Each row builds its own manager and store in the same world, which is why the loop clears up
    // after itself at the end.
    for (const Row row : {Row{300, true}, Row{299, false}}) {
        SCOPED_TRACE(row.balance);
        StartStore();
        score->SetScore(row.balance);
        Tap("Robot");
        // The offer is Buy in both rows: being short of money disables the button but does not
        // change the action.
        ASSERT_EQ(store->CurrentAction(), StoreAction::Buy);
        EXPECT_EQ(store->costText->Text(), "$300");
        EXPECT_EQ(store->buyButton->interactable, row.bought);
        const int writesBefore = host->writes;
        // Called directly instead of through the button, so the 299 row reaches the check inside
        // Buy even though its button is disabled.
        store->Buy();
        const Game::CostumeData* robot = manager->GetSpecificCostumeData("Robot");
        EXPECT_EQ(robot->flags.purchased, row.bought);
        EXPECT_EQ(manager->GetCurrentCostumeData()->cosmeticName, row.bought ? "Robot" : "Classic");
        // 300 less the price of 300 leaves 0; the refused purchase leaves all 299.
        EXPECT_EQ(score->GameScore(), row.bought ? 0 : 299);
        EXPECT_GE(score->GameScore(), 0);
        if (row.bought) {
            EXPECT_EQ(host->save->score, 0);
            EXPECT_EQ(host->writes, writesBefore + 1);
            EXPECT_EQ(ActionsShown(), std::vector<std::string>{"selected"});
            EXPECT_NE(ReadSave().find("Robot,1,"), std::string::npos) << "the cosmetic save holds it";
            // Buying also puts the costume on, hence the use event without a press on select.
            EXPECT_EQ(publisher.Count("store_use_costume"), 1);
        } else {
            EXPECT_EQ(host->writes, writesBefore);
        }
        // The screen goes before the manager it was initialised with, and the frame lets the
        // destruction finish. Without removing the save, the next row's manager would load a Robot
        // that is already bought and would have nothing to sell.
        Engine::Destroy(&store->GetGameObject());
        Engine::Destroy(&manager->GetGameObject());
        world.RunFrames(1);
        std::filesystem::remove(SavePath());
    }
}

// The button was enabled at 300, so its state is out of date by the time Buy runs. The refusal
// must come from the live balance of 299, and it also brings the button up to date.
TEST_F(StoreTest, MoneySpentAfterTheItemWasShownIsTestedAgainAtThePress) {
    StartStore();
    score->SetScore(300);
    Tap("Robot");
    ASSERT_TRUE(store->buyButton->interactable);
    score->DecreaseScore(1);  // spent elsewhere while the store shows the price
    store->Buy();
    EXPECT_FALSE(manager->GetSpecificCostumeData("Robot")->flags.purchased);
    EXPECT_EQ(score->GameScore(), 299);
    EXPECT_FALSE(store->buyButton->interactable) << "the button follows the money";
}

// If the second OpenStore stored the current state again, it would remember Store, and closing
// would lead back to Store. The single "store_open" event shows that the second call is ignored as
// a whole.
TEST_F(StoreTest, OpeningAgainWhileOpenKeepsTheStateToGoBackTo) {
    StartStore();
    ASSERT_EQ(states->CurrentState(), GameState::Init);
    store->OpenStore();
    store->OpenStore();
    EXPECT_EQ(states->CurrentState(), GameState::Store);
    EXPECT_EQ(publisher.Count("store_open"), 1);
    EXPECT_FALSE(store->openButton->GetGameObject().ActiveSelf());
    store->CloseStore();
    EXPECT_FALSE(store->StoreIsOpen());
    EXPECT_EQ(states->CurrentState(), GameState::Init) << "not stuck in the store's state";
    EXPECT_TRUE(store->openButton->GetGameObject().ActiveSelf());
    store->CloseStore();  // closing a closed store changes nothing
    EXPECT_EQ(states->CurrentState(), GameState::Init);
    EXPECT_EQ(publisher.Count("store_close"), 1);
}

// The first visit changes nothing and the second puts on Robot, so the change event is expected
// once while "store_close" is reported for both.
TEST_F(StoreTest, OpeningShowsTheWornCostumeAndClosingReportsHowLongAndWhatChanged) {
    StartStore();
    int closedWithChanges = 0;
    store->OnStoreCloseWithChanges.Connect([&] { ++closedWithChanges; });
    store->OpenStore();
    EXPECT_EQ(store->titleText->Text(), "Classic");
    EXPECT_EQ(ActionsShown(), std::vector<std::string>{"selected"});
    for (const auto& object : store->storeObjectList) EXPECT_TRUE(object->ActiveSelf());
    store->CloseStore();
    EXPECT_EQ(closedWithChanges, 0);

    // Ownership is set directly on the data, so that the tap offers "select" and no money has to
    // be involved.
    manager->GetSpecificCostumeData("Robot")->flags.purchased = true;
    store->OpenStore();
    Tap("Robot");
    EXPECT_EQ(ActionsShown(), std::vector<std::string>{"select"});
    store->selectButton->onClick.Invoke();
    EXPECT_EQ(manager->GetCurrentCostumeData()->cosmeticName, "Robot");
    store->CloseStore();
    EXPECT_EQ(closedWithChanges, 1);
    ASSERT_EQ(publisher.Count("store_close"), 2);
    // Closing is the last thing that reports, so the newest event is the second "store_close". It
    // carries one parameter, and only its name is checked because the time spent varies.
    const auto& close = publisher.sent.back();
    ASSERT_EQ(close.params.entries.size(), 1u);
    EXPECT_EQ(close.params.entries[0].first, "duration");
}

// The store follows the game state by itself: nothing is called on it between the two changes.
TEST_F(StoreTest, DuringARunTheOpenButtonIsHiddenAndBackOnTheStartPanel) {
    StartStore();
    states->ChangeGameState(GameState::InGame);
    EXPECT_FALSE(store->openButton->GetGameObject().ActiveSelf());
    states->ChangeGameState(GameState::Init);
    EXPECT_TRUE(store->openButton->GetGameObject().ActiveSelf());
}

// The settings panel remembers the state it was opened in, as the store does: closing it over
// the store goes back to the store, and a store closed under it is not reopened by its close.
TEST_F(StoreTest, TheSettingsPanelOverTheStoreGoesBackToWhatItWasOpenedIn) {
    StartStore();
    Engine::GameObject* shell = world.CreateObject("Shell");
    auto* ui = shell->AddComponent<Game::UIManager>();
    Engine::GameObject* holder = world.CreateObject("Settings", &shell->GetTransform());
    auto* settings = holder->AddComponent<Game::SettingsManager>();
    // The component sits on the very object it shows and hides, which starts inactive as a closed
    // panel does.
    settings->panelRoot = holder;
    holder->SetActive(false);
    ui->settings = holder;
    world.RunFrames(1);

    store->OpenStore();
    ui->OpenSettings();
    EXPECT_EQ(states->CurrentState(), GameState::Paused);
    settings->ExitButtonClicked();
    EXPECT_EQ(states->CurrentState(), GameState::Store);
    EXPECT_TRUE(store->StoreIsOpen());
    EXPECT_FALSE(holder->ActiveSelf());

    ui->OpenSettings();
    store->CloseStore();  // its close button, under the panel
    EXPECT_EQ(states->CurrentState(), GameState::Init);
    settings->ExitButtonClicked();
    EXPECT_EQ(states->CurrentState(), GameState::Init) << "no Store state without a store";
    EXPECT_FALSE(store->StoreIsOpen());
}

class StoreRewardedTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ads = world.CreateObject("Ads")->AddComponent<StandInAds>();
    }
    // The price is taken off because it would win over the advert and the tap would offer Buy.
    // Needs StartStore first, for both the manager and the buttons.
    void SelectRewardedRobot() {
        Game::CostumeData* robot = manager->GetSpecificCostumeData("Robot");
        robot->flags.priced = false;
        robot->flags.rewarded = true;
        Tap("Robot");
        ASSERT_EQ(store->CurrentAction(), StoreAction::Rewarded);
    }
    StandInAds* ads = nullptr;
};

// God mode grants inside PlayRewardedAd: the store listens before the advert plays.
TEST_F(StoreRewardedTest, AnAdvertThatRewardsAtOnceStillGetsTheItem) {
    StartStore();
    SelectRewardedRobot();
    ASSERT_TRUE(store->rewardedButton->interactable);
    int purchased = 0;
    // Counts how often the purchase is announced: a reward handled twice would show here as 2.
    store->OnCosmeticPurchased.Connect([&](const Game::CosmeticData&) { ++purchased; });
    store->rewardedButton->onClick.Invoke();
    EXPECT_EQ(ads->played, 1);
    EXPECT_TRUE(manager->GetSpecificCostumeData("Robot")->flags.purchased);
    EXPECT_EQ(manager->GetCurrentCostumeData()->cosmeticName, "Robot");
    EXPECT_EQ(purchased, 1);
    EXPECT_EQ(publisher.Count("rw_store_purchase"), 1);
    EXPECT_EQ(ActionsShown(), std::vector<std::string>{"selected"});
}

// Each outcome is followed by another request, so this also checks that a failed or skipped advert
// does not block the next one. Only the third, rewarded attempt hands over the item.
TEST_F(StoreRewardedTest, AFailedOrSkippedAdvertLeavesTheItemAlone) {
    ads->godMode = false;
    StartStore();
    SelectRewardedRobot();
    for (auto outcome : {StandInAds::Outcome::Fail, StandInAds::Outcome::Skip}) {
        store->GetRewarded();
        ads->Finish(outcome);
        EXPECT_FALSE(manager->GetSpecificCostumeData("Robot")->flags.purchased);
    }
    store->GetRewarded();
    ads->Finish(StandInAds::Outcome::Reward);
    EXPECT_TRUE(manager->GetSpecificCostumeData("Robot")->flags.purchased);
}

TEST_F(StoreRewardedTest, TheAdvertButtonWaitsForTheAdvertsToBeReady) {
    ads->ready = false;
    StartStore();
    SelectRewardedRobot();
    EXPECT_FALSE(store->rewardedButton->interactable);
    // Calling past the disabled button must not start an advert either, so `played` stays at 0.
    store->GetRewarded();
    EXPECT_EQ(ads->played, 0);
    ads->ready = true;
    // The event alone has to refresh the item on screen; it is not tapped again. `ready` is set
    // first because the store may ask for it from within the event.
    ads->initAction.Invoke();
    EXPECT_TRUE(store->rewardedButton->interactable);
}

// This fixture puts no adverts manager into the world. The offer stays visible, with a reason,
// instead of vanishing, and asking for it anyway grants nothing.
TEST_F(StoreTest, WithoutAdvertsTheRewardedOfferSaysItCannotBeTaken) {
    StartStore();
    Game::CostumeData* robot = manager->GetSpecificCostumeData("Robot");
    robot->flags.priced = false;
    robot->flags.rewarded = true;
    Tap("Robot");
    EXPECT_EQ(ActionsShown(), std::vector<std::string>{"rewarded"});
    EXPECT_FALSE(store->rewardedButton->interactable);
    ASSERT_TRUE(store->rewardedUnavailableText->GetGameObject().ActiveSelf());
    EXPECT_EQ(store->rewardedUnavailableText->Text(), "no advert available");
    store->GetRewarded();
    EXPECT_FALSE(robot->flags.purchased);
}

// Cap is sold in the catalogue, so its price has to go before free can be offered. The description
// is hidden because an accessory has none and this one is not locked.
TEST_F(StoreTest, AFreeItemIsTakenAndWorn) {
    StartStore();
    Game::AccessoryData* cap = manager->GetSpesificAccessoryData("Cap");
    cap->flags.priced = false;
    cap->flags.free = true;
    Tap("Cap");
    EXPECT_EQ(Description(), "(hidden)");
    EXPECT_EQ(ActionsShown(), std::vector<std::string>{"free"});
    store->freeButton->onClick.Invoke();
    EXPECT_TRUE(cap->flags.purchased);
    EXPECT_EQ(manager->GetCurrentAccessoryData()->cosmeticName, "Cap");
    EXPECT_EQ(publisher.Count("store_use_accessory"), 1);
}

// Opening a tab selects the item worn in that category, here the accessory None, and that counts
// as one selection event. The tab opened while the screen is built must stay silent, or each start
// of the store would be reported as a choice by the player.
TEST_F(StoreTest, TheFirstTabIsOpenAndATabSelectsItsWornItem) {
    StartStore();
    Game::StoreTabCostume* costumes = store->CostumeTabs().front().Get();
    Game::StoreTabAccessory* accessories = store->AccessoryTabs().front().Get();
    EXPECT_TRUE(costumes->IsOpen());
    EXPECT_FALSE(accessories->IsOpen());
    EXPECT_EQ(publisher.Count("select_store_item"), 0) << "building the first tab selects nothing";
    accessories->tabButton->onClick.Invoke();
    EXPECT_TRUE(accessories->IsOpen());
    EXPECT_FALSE(costumes->IsOpen());
    ASSERT_NE(store->CurrentCosmetic(), nullptr);
    EXPECT_EQ(store->CurrentCosmetic()->cosmeticName, "None");
    EXPECT_EQ(publisher.Count("select_store_item"), 1);
}

// The store opens by itself at the level numbers of the remote list, once per level number.
TEST(RemoteForcedStoreTest, OpensAtTheListedLevelsOnce) {
    // `remote` is the list of levels, `saved` the levels that have already opened the store, each
    // followed by a comma, and `level` the one being tested. All three are compared as text.
    struct Row {
        const char* remote;
        const char* saved;
        const char* level;
        bool opens;
    };
    // With "2,5" listed and "2," saved, level 2 is refused as already used while level 5 still
    // opens. Pieces must match whole on both sides: "12" does not list level 1, and a saved "11,"
    // does not use it up.
    const Row rows[] = {
        {"2,5", "", "2", true},      {"2,5", "2,", "2", false},  // a replayed level does not open it again
        {"2,5", "2,", "5", true},    {"2,5", "2,5,", "5", false},
        {"15 ,20", "", "15", false},  // no trimming: "15 " is not 15
        {"15 ,20", "", "20", true},  {"", "", "1", false},
        {"12", "", "1", false},  // a whole piece, not a part of one
        {"1", "11,", "1", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Game::RemoteUserInterface::ShouldOpen(r.remote, r.saved, r.level, ','), r.opens)
            << r.remote << " / " << r.saved << " / " << r.level;
}

}  // namespace
