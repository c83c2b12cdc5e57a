// Cards, offer popups, the one-time offer and the generic offers.
#include <limits>

#include "PopupFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/economy/Chronometer.h"
#include "game/economy/UpgradeBase.h"
#include "game/economy/UpgradeManager.h"
#include "game/popups/Cards.h"
#include "game/popups/GenericOffers.h"
#include "game/popups/OfferPopups.h"
#include "game/popups/UpgradeMenus.h"

namespace PopupTests {
namespace {

using Game::RewardedPopupButtonPurchaseType;
using Purchase = RewardedPopupButtonPurchaseType;

// An offer whose every answer the test sets.
class ScriptedOffer final : public Game::IPopupOffer {
public:
    std::string name = "Scripted";
    Purchase purchase = Purchase::None;
    bool money = false;
    int32_t price = 0;
    int32_t adverts = 0;
    int32_t duration = 0;
    // The getters hand out pointers to these, so a test can add handlers after the offer is made,
    // and the offer has to outlive the popup that uses it.
    Game::OfferActions claimed, declined, rewarded, unlocked;
    std::string GetOfferName() const override { return name; }
    Engine::ImagePtr GetOfferSprite() const override { return nullptr; }
    Game::OfferActions* OnOfferDeclinedAction() override { return &declined; }
    Game::OfferActions* OnOfferClaimedAction() override { return &claimed; }
    Game::OfferActions* OnOfferRewardedFinishedAction() override { return &rewarded; }
    Game::OfferActions* OnOfferUnlockRewardedEndAction() override { return &unlocked; }
    Engine::GameObject* GetMyGameObject() const override { return nullptr; }
    int32_t GetDuration() const override { return duration; }
    Purchase GetRewardedPopupPurchaseType() const override { return purchase; }
    int32_t GetRewardedCountToUnlock() const override { return adverts; }
    bool CanPurchaseWithMoney() const override { return money; }
    int32_t GetPurchaseMoneyAmount() const override { return price; }
};

class Offers : public PopupWorld {
protected:
    // The base builds the world that Popups() reads, so it goes first. A fatal failure here makes
    // gtest skip the test body, so tests use manager without checking it.
    void SetUp() override {
        PopupWorld::SetUp();
        manager = Popups();
        ASSERT_NE(manager, nullptr);
    }
    // Leaves the advert count and duration at 0; a test that needs adverts sets the count before
    // it opens the popup.
    std::shared_ptr<ScriptedOffer> Offer(Purchase p, bool money, int32_t price = 0) {
        auto o = std::make_shared<ScriptedOffer>();
        o->purchase = p;
        o->money = money;
        o->price = price;
        return o;
    }
    Game::PopupManager* manager = nullptr;
};

// Two independent choices: the purchase type picks the advert button, Single the rewarded one and
// Multiple the unlock one, and money adds the price button. The direct button appears when neither
// applies, so an offer has at least one way to be taken.
TEST_F(Offers, ThePurchaseMatrixShowsTheButtonsTheOfferUses) {
    struct Case {
        Purchase purchase;
        bool money;
        bool rewarded, unlock, price, direct;
    };
    const Case cases[] = {
        {Purchase::Single, false, true, false, false, false},
        {Purchase::Single, true, true, false, true, false},
        {Purchase::Multiple, false, false, true, false, false},
        {Purchase::Multiple, true, false, true, true, false},
        {Purchase::None, false, false, false, false, true},
        {Purchase::None, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        Game::SpecialOfferPopup* popup = manager->OpenOfferPopupCentered2(Offer(c.purchase, c.money, 10));
        ASSERT_NE(popup, nullptr);
        Game::OfferCard* card = popup->CurrentCard();
        ASSERT_NE(card, nullptr);
        const std::string what = std::to_string(static_cast<int>(c.purchase)) + (c.money ? " for money" : "");
        EXPECT_EQ(Shown(card->RewardedButton()), c.rewarded) << what;
        EXPECT_EQ(Shown(card->GetUnlockRewardButton()), c.unlock) << what;
        EXPECT_EQ(Shown(card->PriceButton()), c.price) << what;
        EXPECT_EQ(Shown(card->DirectButton()), c.direct) << what;
        popup->OnPopupClosed();
    }
}

// The order vector mixes steps written by the test with those written by the handlers, so
// comparing it whole checks the sequence, the number of calls and, as declined is in neither
// expected list, that no decline ran.
TEST_F(Offers, AClaimRunsTheOffersListThenClosesAndNeverDeclines) {
    struct Case {
        Purchase purchase;
        std::vector<std::string> order;
    };
    // The advert's reward is the claim; then the offer's list, the close, and last what follows
    // a watched advert.
    const Case cases[] = {{Purchase::None, {"claim", "list", "close"}},
                          {Purchase::Single, {"claim", "list", "close", "rewarded"}}};
    // Put in place before the popups open; without an advert player the rewarded button is
    // unavailable.
    HeldAdverts* ads = Adverts();
    for (const Case& c : cases) {
        auto offer = Offer(c.purchase, false);
        std::vector<std::string> order;
        offer->claimed.push_back([&] { order.push_back("list"); });
        offer->declined.push_back([&] { order.push_back("declined"); });
        offer->rewarded.push_back([&] { order.push_back("rewarded"); });
        Game::SpecialOfferPopup* popup = manager->OpenOfferPopupCentered2(offer);
        ASSERT_NE(popup, nullptr);
        popup->OnClosed.Connect([&] { order.push_back("close"); });
        Game::OfferCard* card = popup->CurrentCard();
        if (c.purchase == Purchase::None) {
            // Written before the click, because the click runs the list and the close before it
            // returns.
            order.push_back("claim");
            Click(card->DirectButton()->Button());
        } else {
            Click(card->RewardedButton()->Button());
            // Written between the click and the end of the advert: had the click alone claimed,
            // list would come before claim and the comparison would fail.
            order.push_back("claim");
            ads->FinishAll();
        }
        EXPECT_EQ(order, c.order);
        EXPECT_FALSE(popup->IsOpen());
    }
}

TEST_F(Offers, TheCloseButtonDeclines) {
    auto offer = Offer(Purchase::None, false);
    int declined = 0, claimed = 0;
    offer->declined.push_back([&] { ++declined; });
    offer->claimed.push_back([&] { ++claimed; });
    Game::SpecialOfferPopup* popup = manager->OpenOfferPopupCentered2(offer);
    Click(popup->CloseButton());
    EXPECT_EQ(declined, 1);
    EXPECT_EQ(claimed, 0);
    EXPECT_FALSE(popup->IsOpen());
}

// Adverts() is not called here, which leaves the popup with no player to ask.
TEST_F(Offers, WithoutAnAdvertPlayerARewardedButtonSaysSoAndGivesNothing) {
    auto offer = Offer(Purchase::Single, false);
    int claimed = 0;
    offer->claimed.push_back([&] { ++claimed; });
    Game::SpecialOfferPopup* popup = manager->OpenOfferPopupCentered2(offer);
    Game::RewardedButtonBase* rewarded = popup->CurrentCard()->RewardedButton();
    EXPECT_TRUE(rewarded->IsUnavailable());
    EXPECT_EQ(rewarded->ButtonText()->Text(), Game::NoAdvertCaption);
    EXPECT_FALSE(rewarded->Button()->interactable);
    // A direct call gets past the disabled button, so the handler has to check for a player
    // itself.
    popup->CurrentCard()->OnRewardedButtonPressed();  // even pressed by code
    EXPECT_EQ(claimed, 0);
    EXPECT_TRUE(popup->IsOpen());
}

TEST_F(Offers, AnAdvertWatchedToItsEndClaimsAndAFailedOneGivesNothing) {
    HeldAdverts* ads = Adverts();
    auto offer = Offer(Purchase::Single, false);
    int claimed = 0, rewardedList = 0;
    offer->claimed.push_back([&] { ++claimed; });
    offer->rewarded.push_back([&] { ++rewardedList; });
    Game::SpecialOfferPopup* popup = manager->OpenOfferPopupCentered2(offer);
    EXPECT_FALSE(popup->CurrentCard()->RewardedButton()->IsUnavailable());
    Click(popup->CurrentCard()->RewardedButton()->Button());
    ASSERT_EQ(ads->pending.size(), 1u);
    // A failed advert leaves the popup open and the button usable, which the second click depends
    // on.
    ads->FailAll();
    EXPECT_EQ(claimed, 0);
    Click(popup->CurrentCard()->RewardedButton()->Button());
    ads->FinishAll();
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(rewardedList, 1);
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(Offers, AMultipleOfferCountsItsAdvertsAndClaimsOnTheLast) {
    HeldAdverts* ads = Adverts();
    auto offer = Offer(Purchase::Multiple, false);
    // Set before opening, since the counter text is checked as soon as the popup is up.
    offer->adverts = 3;
    int claimed = 0, unlockedList = 0;
    offer->claimed.push_back([&] { ++claimed; });
    offer->unlocked.push_back([&] { ++unlockedList; });
    Game::SpecialOfferPopup* popup = manager->OpenOfferPopupCentered2(offer);
    Game::OfferCard* card = popup->CurrentCard();
    Game::UnlockRewardButton* unlock = card->GetUnlockRewardButton();
    EXPECT_EQ(unlock->counterTextField->Text(), "0/3");
    // The first two adverts move the counter without claiming; the third is outside the loop
    // because it claims and sets the text back.
    for (const char* expected : {"1/3", "2/3"}) {
        card->OnRewardedButtonPressed();
        ads->FinishAll();
        EXPECT_EQ(unlock->counterTextField->Text(), expected);
    }
    EXPECT_EQ(claimed, 0);
    card->OnRewardedButtonPressed();
    ads->FinishAll();
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(unlockedList, 3) << "after every advert";
    EXPECT_EQ(unlock->counterTextField->Text(), "0/3");
}

TEST_F(Offers, AMoneyOfferTakesItsPriceAndIsCheckedAgainAtTheClick) {
    score->SetScore(499);
    auto offer = Offer(Purchase::None, true, 500);
    int claimed = 0;
    offer->claimed.push_back([&] { ++claimed; });
    Game::SpecialOfferPopup* popup = manager->OpenOfferPopupCentered2(offer);
    Game::PricePopupButton* price = popup->CurrentCard()->PriceButton();
    EXPECT_FALSE(price->Button()->interactable);
    score->IncreaseScore(1);
    EXPECT_TRUE(price->Button()->interactable) << "a score event refreshes it";
    // Without an event the button stays enabled from the 500 before, so the click does go through
    // and the refusal has to come from the price check made then.
    score->SetScore(10);  // spent elsewhere, no event
    Click(price->Button());
    EXPECT_EQ(claimed, 0);
    EXPECT_EQ(score->GameScore(), 10);
    // The popup is still open after the refused click. 10 + 590 = 600, and the purchase leaves
    // 100.
    score->IncreaseScore(590);
    Click(price->Button());
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(score->GameScore(), 100);
}

TEST_F(Offers, TheMiniOffersMoneyPurchaseIsCheckedAgainAtTheClick) {
    score->SetScore(499);
    auto offer = Offer(Purchase::None, true, 500);
    int claimed = 0;
    offer->claimed.push_back([&] { ++claimed; });
    Game::MiniOfferPopup* mini = manager->OpenMiniOfferPopup(offer);
    ASSERT_NE(mini, nullptr);
    EXPECT_FALSE(mini->PriceButton()->Button()->interactable);
    score->IncreaseScore(1);
    EXPECT_TRUE(mini->PriceButton()->Button()->interactable);
    score->SetScore(100);
    // Called directly, not through the button, so the balance check in the handler is what stops
    // it.
    mini->OnNormalPurchase();
    EXPECT_EQ(claimed, 0);
    EXPECT_EQ(score->GameScore(), 100) << "nothing taken from a balance that cannot pay";
    score->SetScore(700);
    mini->OnNormalPurchase();
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(score->GameScore(), 200);
    EXPECT_FALSE(mini->IsOpen());
}

TEST_F(Offers, TheOneTimeOfferRaisesTheStartLevelOnceAndForgetsItsClosedPopup) {
    HeldAdverts* ads = Adverts();
    Game::OneTimeSpecialOffer* once = manager->GetOneTimeSpecialOffer();
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->GetOfferName(), "+3");
    once->OpenPopup();
    once->OpenPopup();
    ASSERT_EQ(manager->OpenPopups().size(), 1u) << "one popup for two openings";
    Game::MiniOfferPopup* mini = once->CurrentMiniOfferPopup();
    ASSERT_NE(mini, nullptr);
    Click(mini->RewardedButton()->Button());
    ads->FinishAll();
    EXPECT_EQ(Game::UpgradeValues::CurrentExtraStartLevelValue, 3);
    EXPECT_FALSE(mini->IsOpen());
    EXPECT_EQ(once->CurrentMiniOfferPopup(), nullptr) << "forgotten when it closed";
    int closedAgain = 0;
    // Connected after the first closing, so it counts only what ClosePopup sets off from here.
    manager->LoadNextPopup.Connect([&] { ++closedAgain; });
    once->ClosePopup();  // the run starts
    EXPECT_EQ(closedAgain, 0) << "a closed popup is not closed again";
    // Two frames let the closed popup's object go; the second ClosePopup must then not touch it.
    Frames(2);
    once->ClosePopup();
}

// ---- upgrade cards ----

class TimedUpgrade final : public Game::UpgradeBase {
public:
    using UpgradeBase::UpgradeBase;
    int reverts = 0;
    // Keeps the derived type through a clone; with the base version a copy would lose the timer
    // and the counter. Each copy counts its own reverts from the value it was copied with.
    std::shared_ptr<UpgradeBase> Clone() const override { return std::make_shared<TimedUpgrade>(*this); }
    Game::PopupButtonInteractionType InteractionType() const override {
        return Game::PopupButtonInteractionType::WithTimer;
    }
    float UpgradeDuration() const override { return 2.0f; }
    // Counts and does not call the base, so it shows how often a revert was asked for and undoes
    // nothing.
    void RevertUpgrade() override { ++reverts; }
};

// Both level limits lie well above the single purchase the tests make, so a refusal cannot come
// from a reached maximum.
Game::UpgradeDefinition Definition(const std::string& key) {
    Game::UpgradeDefinition d;
    d.upgradeKeyName = key;
    d.upgradeText = "Speed";
    d.startCost = 30.0f;
    d.costMultiplier = 10;
    d.maxLevelForMoney = 4;
    d.maxReachableLevel = 6;
    return d;
}

Game::UpgradeCard* NewCard(Engine::Transform* parent = nullptr) {
    Engine::GameObject* go = Engine::Instantiate(Game::PopupPrefabs::UpgradeCard, parent);
    return go ? go->GetComponent<Game::UpgradeCard>() : nullptr;
}

TEST_F(Offers, AnUpgradeCardBoughtWithMoneyTakesTheShownPrice) {
    auto upgrade = std::make_shared<Game::UpgradeBase>(Definition("speed"));
    Game::UpgradeCard* card = NewCard();
    ASSERT_NE(card, nullptr);
    score->SetScore(200);
    card->SetUpgradeCard(upgrade);
    // Taken before the click: a purchase raises the level, and the card may then hold the next
    // price.
    const int32_t price = card->CurrentUpgradePrice;
    ASSERT_GT(price, 0);
    EXPECT_EQ(card->PriceButton()->ButtonText()->Text(), std::to_string(price));
    Click(card->PriceButton()->Button());
    EXPECT_EQ(score->GameScore(), 200 - price);
    EXPECT_EQ(upgrade->UpgradeLevelContainer(), 1);
    EXPECT_EQ(host->record->score, 200 - price) << "saved with the balance";
    score->SetScore(price - 1);
    card->UpdateCard();
    const int32_t level = upgrade->UpgradeLevelContainer();
    card->PurchaseWithMoney();
    EXPECT_EQ(upgrade->UpgradeLevelContainer(), level) << "a balance short of the price buys nothing";
    EXPECT_EQ(score->GameScore(), price - 1);
}

// The test's shared pointer keeps the upgrade alive longer than the card, so a handler left
// connected would call into a destroyed card.
TEST_F(Offers, ACardDestroyedStopsListeningToItsUpgrade) {
    auto upgrade = std::make_shared<Game::UpgradeBase>(Definition("speed"));
    Game::UpgradeCard* card = NewCard();
    card->SetUpgradeCard(upgrade);
    EXPECT_EQ(upgrade->OnUpgradeTextChanged.HandlerCount(), 1u);
    Engine::Destroy(&card->GetGameObject());
    // Destruction is finished in the frame, so the handler counts are read after it.
    Frames(1);
    EXPECT_EQ(upgrade->OnUpgradeTextChanged.HandlerCount(), 0u);
    EXPECT_EQ(upgrade->OnUpgradeImageChanged.HandlerCount(), 0u);
    upgrade->ChangeUpgradeText("Faster");  // nothing left to call
}

// The countdown belongs to the manager, not the card: RunningTimedUpgrades counts it, and the
// revert arrives after the card has been destroyed. Otherwise closing the menu would keep a timed
// upgrade for good.
TEST_F(Offers, ATimedPurchaseIsTakenBackEvenWhenItsCardIsGone) {
    auto upgrade = std::make_shared<TimedUpgrade>(Definition("boost"));
    Game::UpgradeCard* card = NewCard();
    card->SetUpgradeCard(upgrade);
    card->PurchaseDirect();
    EXPECT_EQ(upgrade->UpgradeLevelContainer(), 1);
    ASSERT_TRUE(Shown(card->TimerButton())) << "the timer button counts";
    EXPECT_FALSE(Shown(card->DirectButton()));
    EXPECT_EQ(manager->RunningTimedUpgrades(), 1u);
    Engine::Destroy(&card->GetGameObject());  // the menu closes
    // 180 frames, three seconds against a two-second upgrade; the one extra second would also show
    // a second revert that followed soon after.
    Frames(60 * 3);
    EXPECT_EQ(upgrade->reverts, 1);
    EXPECT_EQ(manager->RunningTimedUpgrades(), 0u);
}

// The same purchase with the card left alive: the timer button takes the direct button's place and
// gives it back at the end.
TEST_F(Offers, ATimedPurchaseShowsItsButtonsAgainWhenItEnds) {
    auto upgrade = std::make_shared<TimedUpgrade>(Definition("boost"));
    Game::UpgradeCard* card = NewCard();
    card->SetUpgradeCard(upgrade);
    card->PurchaseDirect();
    Frames(60 * 3);
    EXPECT_EQ(upgrade->reverts, 1);
    EXPECT_FALSE(Shown(card->TimerButton()));
    EXPECT_TRUE(Shown(card->DirectButton()));
}

TEST_F(Offers, TheUpgradeMenuHasACardPerUpgradeOnItsKindsPageAndRefreshesWithTheMoney) {
    auto* upgrades = world->CreateObject("Upgrades")->AddComponent<Game::UpgradeManager>();
    Game::UpgradeDefinition crew = Definition("crew");
    crew.upgradeType = Game::UpgradeType::Department;
    // Cards come out in this order, which the indices 0 and 1 below rely on.
    upgrades->SetAuthoredUpgrades({std::make_shared<Game::UpgradeBase>(Definition("speed")),
                                   std::make_shared<Game::UpgradeBase>(crew)});
    upgrades->CloneData();
    score->SetScore(0);
    Game::UpgradePopupMenuBase* menu = manager->OpenUpgradePopupTabs("   ");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->titleTextFieldList.front()->Text(), "Upgrades") << "a blank title";
    ASSERT_EQ(menu->SpawnedUpgradeCardsList.size(), 2u);
    Game::UpgradeCard* speed = menu->SpawnedUpgradeCardsList[0].Get();
    Game::UpgradeCard* crewCard = menu->SpawnedUpgradeCardsList[1].Get();
    EXPECT_EQ(speed->GetTransform().Parent(), menu->upgradePagesList[0]->UpgradeCardSpawnRoot());
    EXPECT_EQ(crewCard->GetTransform().Parent(), menu->upgradePagesList[1]->UpgradeCardSpawnRoot());
    EXPECT_FALSE(speed->PriceButton()->Button()->interactable);
    score->IncreaseScore(1000);
    EXPECT_TRUE(speed->PriceButton()->Button()->interactable) << "every change of money refreshes the cards";
    menu->SetByType(Game::UpgradeType::Department);
    // ActiveSelf reads the card's own flag, so the menu switches the cards themselves and not just
    // the page above them.
    EXPECT_FALSE(speed->GetGameObject().ActiveSelf());
    EXPECT_TRUE(crewCard->GetGameObject().ActiveSelf());
    menu->OnPopupClosed();
    Game::UpgradePopupMenuBase* again = manager->OpenUpgradePopupTabs("Shop");
    EXPECT_EQ(again, menu) << "the menu is kept and reused";
    EXPECT_EQ(again->SpawnedUpgradeCardsList.size(), 2u) << "not built twice";
}

// A cooldown target with fixed answers.
class Cooling final : public Game::ICooldownTarget {
public:
    std::string GetName() const override { return "Boost"; }
    Engine::ImagePtr GetSprite() const override { return nullptr; }
    int32_t GetDuration() const override { return 5; }
};

TEST_F(Offers, ACooldownPopupClosedEarlyHearsNoMoreTicks) {
    // Target and clock are locals, so both die before the world does; the popup must have let go
    // of the clock by then.
    Cooling target;
    Game::Chronometer clock(*manager, 5.0f);
    manager->OpenCooldownPopup(target, clock);
    ASSERT_EQ(manager->OpenPopups().size(), 1u);
    auto* popup = dynamic_cast<Game::CooldownPopupBase*>(manager->OpenPopups().front());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->counterTextField->Text(), "0:00");
    Frames(30);
    EXPECT_EQ(popup->counterTextField->Text(), "0:05");
    EXPECT_TRUE(popup->IsListening());
    popup->OnPopupClosed();
    EXPECT_FALSE(popup->IsListening());
    EXPECT_EQ(clock.OnChangeTime().HandlerCount(), 0u);
    Frames(60 * 6);  // the clock runs to its end with nobody listening
}

// ---- generic offers ----

class Generic : public Offers {
protected:
    // Finds the controller already in the world; the throttle test makes its own instead, to get a
    // fresh count.
    Game::GenericOfferController* Controller() { return world->Find<Game::GenericOfferController>(); }
    int OpenCount() const { return static_cast<int>(manager->OpenPopups().size()); }
};

TEST_F(Generic, TheThrottleShowsThenSkipsTheConfiguredCount) {
    struct Case {
        std::vector<std::string> remote;
        std::vector<bool> shows;
    };
    // By default the first request is skipped and the later ones show. With a count of 2 and the
    // first show enabled, one show is followed by two skips: show, skip, skip, show. With a count
    // of 1 alone, the first request is skipped, then one more, and after that shows and skips
    // alternate.
    const Case cases[] = {
        {{}, {false, true, true, true}},
        {{"v1_generic_offer_show_per_played_level_count=2", "v1_generic_offer_enable_first_show=true"},
         {true, false, false, true, false, false, true}},
        {{"v1_generic_offer_show_per_played_level_count=1"}, {false, false, true, false, true}},
    };
    for (const Case& c : cases) {
        Remote(c.remote);
        // A new controller per case, made after Remote, so neither its count nor its settings come
        // from the case before.
        Engine::GameObject* go = world->CreateObject("Controller");
        auto* controller = go->AddComponent<Game::GenericOfferController>();
        std::vector<bool> shows;
        for (size_t i = 0; i < c.shows.size(); ++i) {
            // Compares the number of open popups before and after, which is how a skipped offer
            // shows: nothing opens.
            const int before = OpenCount();
            controller->OfferStartUpgradeIncomeValue(5);
            shows.push_back(OpenCount() > before);
            manager->CloseAllPopups();
        }
        EXPECT_EQ(shows, c.shows) << testing::PrintToString(c.remote);
        Engine::Destroy(go);
        Frames(1);
    }
}

TEST_F(Generic, TheLevelOfferAlwaysShowsAndItsSettingsSetFlagAndValue) {
    Game::GenericOfferController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    // The throttle's default would skip the first request, so a show on the first pass already
    // proves the level offer goes round it.
    for (int i = 0; i < 3; ++i) {
        controller->OfferStartUpgradeLevelValue(5);
        EXPECT_EQ(OpenCount(), 1) << "never throttled";
        manager->CloseAllPopups();
    }
    // The list reads as flag, then value: 1,3 is free with 3, and 0,7 is not free with 7. A value
    // of 7.9 is cut to 7, not rounded to 8, and with the flag left out the offer is not free but
    // the 3 still counts.
    const std::tuple<const char*, bool, int> cases[] = {
        {"", false, 5}, {"1,3", true, 3}, {"0,7", false, 7}, {"1,7.9", true, 7}, {",3", false, 3}};
    for (const auto& [list, free, value] : cases) {
        Remote({std::string("v1_generic_offer_start_upgrade_level_value_settings=") + list});
        const auto s =
            Game::GenericOfferController::ReadSettings(Game::GenericOfferTypes::StartUpgradeLevel, 5);
        EXPECT_EQ(s.isFree, free) << list;
        EXPECT_EQ(s.value, value) << list;
    }
    Remote({});
    EXPECT_TRUE(
        Game::GenericOfferController::ReadSettings(Game::GenericOfferTypes::StartWithScore, 100).isFree)
        << "the start offer is free unless its settings say otherwise";
}

TEST_F(Generic, TheBonusOfferPaysTheLevelMoneyMultiplierTimesInAll) {
    Game::GenericOfferController* controller = Controller();
    score->SetScore(0);
    // The 1 makes the offer free, so the card has the direct button that is clicked below.
    Remote({"v1_generic_offer_bonus_finished_settings=1"});
    Game::SpecialOfferPopup* popup = controller->OfferBonusFinished(250, 2);
    ASSERT_NE(popup, nullptr);
    Game::OfferCard* card = popup->CurrentCard();
    EXPECT_EQ(card->descriptionTextField->Text(), "You earned 250$");
    EXPECT_EQ(card->DirectButton()->ButtonText()->Text(), "Claim 2X");
    Click(card->DirectButton()->Button());
    // The 250 of the level is not paid here: twice 250 is 500 in all, and the popup adds the
    // missing 250 x (2 - 1).
    EXPECT_EQ(score->GameScore(), 250);
}

TEST(BonusFinishedIncrease, IsWorkedOutWideAndKeptInRange) {
    // The increase is target x (multiplier - 1), held between 0 and the int32 maximum. A
    // multiplier of 3 gives 250 x 2 = 500, and 0 would give -250, so 0. 2000000000 x 999 is about
    // two million million, far past 32 bits, so the product has to be formed in a wider type
    // before it is cut to 2147483647.
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {
        {250, 2, 250},
        {250, 3, 500},
        {250, 1, 0},
        {250, 0, 0},
        {2000000000, 1000, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
        {-5, 3, 0},
    };
    for (const auto& [target, multiplier, expected] : cases)
        EXPECT_EQ(Game::GenericOfferController::BonusFinishedIncrease(target, multiplier), expected)
            << target << " x " << multiplier;
}

}  // namespace
}  // namespace PopupTests
