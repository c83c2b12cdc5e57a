// The start and end upgrades: prices by price index, money and advert purchases, offer grants, the
// start panel, and the process-wide purchase notification.
#include "EconomyFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/economy/StartUpgradeManager.h"

namespace EconomyTests {
namespace {

using Game::StartTypes;
using Game::StartUpgradeButton;
using Game::UpgradeValues;

// Two keys make a straight line, so a test can work out the value at a level in its head: Line(0,
// 0, 100, 10000) gives 100 at 1 and 600 at 6.
Engine::Curve Line(float t0, float v0, float t1, float v1) {
    Engine::Curve c;
    c.AddKey(t0, v0);
    c.AddKey(t1, v1);
    return c;
}

// Supplies upgrade buttons with easy numbers. The price curve gives 100 times the price index, and
// the value curve gives the level plus one, so level 0 is worth 1 and level 10 is worth 11.
class StartUpgrades : public EconomyWorld {
protected:
    // A button with a price of 100 per price index (index 1 costs 100) and a value of one per level.
    StartUpgradeButton* Button(StartTypes type, Engine::GameObject* parent = nullptr) {
        Engine::GameObject* go = world->CreateObject(std::string(Game::StartTypeName(type)));
        if (parent) go->GetTransform().SetParent(&parent->GetTransform());
        auto* button = go->AddComponent<StartUpgradeButton>();
        button->SetStartType(type);
        button->targetButton = go->AddComponent<Engine::Ui::Button>();
        button->upgradeLevelTextField = world->CreateObject("Level")->AddComponent<Engine::Ui::Label>();
        button->upgradePriceTextField = world->CreateObject("Price")->AddComponent<Engine::Ui::Label>();
        button->extraRewardedTextField = world->CreateObject("Extra")->AddComponent<Engine::Ui::Label>();
        // The extra root is the label's own object, so its active flag tells whether the extra
        // text is on show.
        button->extraRoot = &button->extraRewardedTextField->GetGameObject();
        button->disableRoot = world->CreateObject("Disabled");
        button->openOnRewarded = {world->CreateObject("Advert")};
        button->closeOnRewarded = {world->CreateObject("Coin")};
        // The button puts the number of advert levels in front of this suffix; with the default
        // count of 2 the label reads "+2 LEVELS".
        button->suffixForExtra = " LEVELS";
        *button->priceCurve = Line(0, 0, 100, 10000);
        *button->valueCurve = Line(0, 1, 100, 101);
        return button;
    }
    std::string PriceText(StartUpgradeButton* b) { return b->upgradePriceTextField->Text(); }
    std::string LevelText(StartUpgradeButton* b) { return b->upgradeLevelTextField->Text(); }
};

TEST_F(StartUpgrades, AMoneyPurchaseTakesThePriceSavesAndRaisesTheNextPrice) {
    StartUpgradeButton* income = Button(StartTypes::Income);
    // The balance is set before Build, which compares it with the price to choose between money
    // and advert mode.
    score->SetScore(100);
    income->Build();
    EXPECT_EQ(income->GetPrice(), 100) << "level 0 costs the curve at 1";
    EXPECT_EQ(LevelText(income), "Level 1");
    EXPECT_EQ(PriceText(income), "100$");
    EXPECT_FALSE(income->IsRewarded()) << "a balance equal to the price is enough";
    EXPECT_FLOAT_EQ(UpgradeValues::CurrentIncomeValue, 1.0f) << "building posts the saved level's value";
    // One click moves everything together: the balance goes from 100 to 0, the level from 0 to 1,
    // the price index from 1 to 2 and so the price to 200, and the posted value from 1 to 2.
    income->targetButton->onClick.Invoke();
    EXPECT_EQ(score->GameScore(), 0);
    EXPECT_EQ(income->GetLevel(), 1);
    EXPECT_EQ(income->GetPrice(), 200);
    EXPECT_EQ(LevelText(income), "Level 2");
    EXPECT_TRUE(income->IsRewarded()) << "nothing left for the next level";
    EXPECT_FLOAT_EQ(UpgradeValues::CurrentIncomeValue, 2.0f);
    // Level and balance have to reach the save together. A saved level 1 beside the old balance of
    // 100 would hand the player the upgrade for nothing after a reload.
    const Game::ActiveSaveData saved = ReadSave();
    EXPECT_EQ(saved.startUpgradeIncomeLevel, 1);
    EXPECT_EQ(saved.score, 0);
    EXPECT_EQ(feedback->lines,
              (std::vector<std::string>{"particle", "fx", "start_upgrade_purchased Income 1"}));
}

// The price index is the level minus its advert levels, plus one. Count 2 gives 2 - 2 + 1 = 1 and
// count 1 gives 1 - 1 + 1 = 1, so the price stays at 100; count 0 gives 1 - 0 + 1 = 2, so it rises
// to 200.
TEST_F(StartUpgrades, AdvertLevelsDoNotRaiseTheMoneyPriceForEachRemoteCount) {
    struct Case {
        const char* count;
        int32_t levels;
        int32_t rewardedLevels;
        int32_t priceIndex;
    };
    // Count 2 (the default) grants two levels that stay off the price; 1 grants one, likewise; 0
    // still grants one level, but it counts towards the price as a bought level would.
    for (const Case& c : {Case{"2", 2, 2, 1}, Case{"1", 1, 1, 1}, Case{"0", 1, 0, 2}}) {
        SCOPED_TRACE(c.count);
        Remote({std::string("v0_start_upgrade_level_value_rewarded_count=") + c.count});
        *host->record = Game::ActiveSaveData{};
        // The feedback log is shared by the three cases and compared as a whole list below, so it
        // has to start empty in each.
        feedback->lines.clear();
        auto* ads = world->CreateObject("Ads")->AddComponent<HeldAdverts>();
        StartUpgradeButton* level = Button(StartTypes::Level);
        // With no money against a price of 100 the button goes into advert mode, so the click asks
        // for an advert instead of buying.
        score->SetScore(0);
        level->Build();
        ASSERT_TRUE(level->IsRewarded());
        level->targetButton->onClick.Invoke();
        ASSERT_EQ(ads->pending.size(), 1u);
        EXPECT_EQ(ads->pending[0]->GetRewardName(), "Level");
        EXPECT_TRUE(level->AwaitingAdvert());
        level->targetButton->onClick.Invoke();
        EXPECT_EQ(ads->pending.size(), 1u) << "one advert at a time";
        // Levels are granted when the advert finishes, not at the click, so the level checks come
        // after this call.
        ads->FinishAll();
        EXPECT_EQ(level->GetLevel(), c.levels);
        EXPECT_EQ(host->record->startValueRewardedLevel, c.rewardedLevels);
        EXPECT_EQ(level->GetPrice(), 100 * c.priceIndex);
        EXPECT_EQ(LevelText(level), "Level " + std::to_string(c.levels + 1));
        EXPECT_EQ(UpgradeValues::CurrentLevelValue, c.levels + 1) << "the value curve at the new level";
        const std::string lvl = std::to_string(c.levels);
        // An advert purchase logs the ordinary purchase line first and then a second one with the
        // rw_ prefix. Both carry the new level.
        EXPECT_EQ(feedback->lines, (std::vector<std::string>{"fx", "start_upgrade_purchased Level " + lvl,
                                                             "rw_start_upgrade_purchased Level " + lvl}))
            << "the level upgrade leaves its sparkle to the ball";
        // The advert source and the button go before the next case makes its own, and a frame is
        // run so that neither is still around to answer.
        Engine::Destroy(&ads->GetGameObject());
        Engine::Destroy(&level->GetGameObject());
        Frames(1);
    }
}

TEST_F(StartUpgrades, AFailedAdvertChangesNothingAndWithoutAdvertsThePlayerIsTold) {
    StartUpgradeButton* shield = Button(StartTypes::Shield);
    shield->Build();
    ASSERT_TRUE(shield->IsRewarded());
    EXPECT_TRUE(shield->extraRoot->ActiveSelf());
    EXPECT_EQ(shield->extraRewardedTextField->Text(), "+2 LEVELS");
    // No advert component exists in the world yet, so this click ends in the notice and leaves the
    // level at 0.
    shield->targetButton->onClick.Invoke();
    EXPECT_EQ(feedback->Count(std::string("notice ") + StartUpgradeButton::NoAdvertText), 1);
    EXPECT_EQ(shield->GetLevel(), 0);
    auto* ads = world->CreateObject("Ads")->AddComponent<HeldAdverts>();
    shield->targetButton->onClick.Invoke();
    ASSERT_EQ(ads->pending.size(), 1u);
    EXPECT_FALSE(shield->targetButton->interactable) << "purchase waits for the advert";
    // A skipped advert must undo the waiting state as well: the button is clickable again and
    // still in advert mode, or the player could not retry.
    ads->pending[0]->OnRewardSkipped();
    EXPECT_EQ(shield->GetLevel(), 0);
    EXPECT_TRUE(shield->IsRewarded());
    EXPECT_TRUE(shield->targetButton->interactable);
    // An advert ending after its button is gone rewards nobody.
    shield->targetButton->onClick.Invoke();
    // The advert is still held when its button is destroyed, so finishing it reaches a reward
    // whose button no longer exists. The check then reads the save record, as the button cannot be
    // asked.
    Engine::Destroy(&shield->GetGameObject());
    Frames(1);
    ads->FinishAll();
    EXPECT_EQ(host->record->endUpgradeShieldLevel, 0);
}

TEST_F(StartUpgrades, OfferGrantsRaiseThePriceAndLeaveRewardedModeUntilTheMoneyChanges) {
    Engine::GameObject* holder = world->CreateObject("StartPanel");
    Engine::GameObject* root = world->CreateObject("Panel");
    root->GetTransform().SetParent(&holder->GetTransform());
    auto* panel = holder->AddComponent<Game::StartUpgradeManager>();
    panel->mainRoot = root;
    panel->startUpgradeButtonList = {Button(StartTypes::Level, root), Button(StartTypes::Income, root)};
    // The saved number counts from zero, so 3 is the fourth level, late enough for the panel to
    // show.
    host->record->levelNumber = 3;
    score->SetScore(1000);
    panel->Open();
    EXPECT_TRUE(panel->IsShown());
    StartUpgradeButton* income = panel->startUpgradeButtonList[1].Get();
    // Unlike advert levels, granted levels are not taken off the price index: 3 + 1 = 4, hence
    // 400. The grant also puts the button into advert mode although the balance of 1000 would
    // cover that price.
    panel->InstantUpgradeIncome(3);
    EXPECT_EQ(income->GetLevel(), 3);
    EXPECT_EQ(income->GetPrice(), 400) << "granted levels count towards the price";
    EXPECT_TRUE(income->IsRewarded());
    // The amount does not matter here; a change of any size triggers the comparison, and 1001
    // against 400 returns the button to money mode.
    score->IncreaseScore(1);
    EXPECT_FALSE(income->IsRewarded()) << "the next money change re-checks";
    panel->InstantUpgradeScoreLevel(2);
    EXPECT_EQ(UpgradeValues::CurrentLevelValue, 3) << "the value curve at level 2";
    panel->Close();
    EXPECT_FALSE(panel->IsShown());
    // This empties the balance. A button still listening would find 0 against 400 and switch to
    // advert mode, so staying in money mode proves that Close disconnected it.
    score->DecreaseScore(1001);
    EXPECT_FALSE(income->IsRewarded()) << "a closed panel no longer follows the money";
}

TEST_F(StartUpgrades, ThePanelIsBuiltButHiddenBeforeItsLevel) {
    Engine::GameObject* holder = world->CreateObject("StartPanel");
    Engine::GameObject* root = world->CreateObject("Panel");
    root->GetTransform().SetParent(&holder->GetTransform());
    auto* panel = holder->AddComponent<Game::StartUpgradeManager>();
    panel->mainRoot = root;
    host->record->startUpgradeIncomeLevel = 10;
    panel->startUpgradeButtonList = {Button(StartTypes::Income, root)};
    for (auto [levelNumber, shown] : {std::pair{0, false}, std::pair{1, true}}) {
        // The value is cleared in each pass, so the 11 checked below (saved level 10 plus one)
        // must have been posted by this Open and cannot be left from the pass before.
        UpgradeValues::ChangeCurrentIncomeValue(0.0f);
        host->record->levelNumber = levelNumber;
        panel->Open();
        EXPECT_EQ(panel->IsShown(), shown) << "level " << levelNumber + 1;
        EXPECT_FLOAT_EQ(UpgradeValues::CurrentIncomeValue, 11.0f) << "the value is posted either way";
    }
    Remote({"v1_start_upgrade_show_level_number=5"});
    // Saved number 3 means level 4, one short of the remote threshold of 5, so a panel that was
    // showing is hidden again.
    host->record->levelNumber = 3;
    panel->Open();
    EXPECT_FALSE(panel->IsShown());
}

// Both negative counts are read as 0, which gives price index 1 and a price of 100. The purchase
// then leaves 150 - 100 = 50 and stores level 1, not -39.
TEST_F(StartUpgrades, ADamagedSaveNeverMakesAPurchasePayTheBuyer) {
    host->record->startUpgradeIncomeLevel = -40;
    host->record->startIncomeRewardedLevel = -7;
    StartUpgradeButton* income = Button(StartTypes::Income);
    score->SetScore(150);
    income->Build();
    EXPECT_EQ(income->GetLevel(), 0);
    EXPECT_EQ(income->GetPrice(), 100);
    EXPECT_EQ(LevelText(income), "Level 1");
    income->targetButton->onClick.Invoke();
    EXPECT_EQ(score->GameScore(), 50) << "the price was taken, not given";
    EXPECT_EQ(host->record->startUpgradeIncomeLevel, 1);
}

TEST_F(StartUpgrades, RebuildingKeepsOneHandlerOnTheProcessWideNotificationAndDestroyingDropsIt) {
    // The notification belongs to the process and may already have handlers, so the checks below
    // compare against this starting count instead of fixed numbers.
    const size_t before = UpgradeValues::OnStartUpgradePurchased.HandlerCount();
    StartUpgradeButton* power = Button(StartTypes::Power);
    StartUpgradeButton* shield = Button(StartTypes::Shield);
    score->SetScore(100);
    // If Build connected a handler without replacing its earlier one, five rounds over two buttons
    // would leave ten handlers instead of two.
    for (int i = 0; i < 5; ++i) {
        power->Build();
        shield->Build();
    }
    EXPECT_EQ(UpgradeValues::OnStartUpgradePurchased.HandlerCount(), before + 2);
    // A purchase on one refreshes the other.
    EXPECT_FALSE(shield->IsRewarded());
    // Both buttons cost 100 and share one balance of 100. Buying power leaves 0, and shield has to
    // notice this without being built again.
    power->targetButton->onClick.Invoke();
    EXPECT_TRUE(shield->IsRewarded()) << "the money went on power";
    EXPECT_EQ(UpgradeValues::CurrentPowerValue, 2);
    Engine::Destroy(&power->GetGameObject());
    Frames(1);
    EXPECT_EQ(UpgradeValues::OnStartUpgradePurchased.HandlerCount(), before + 1);
    // Deactivating the object is enough to drop the handler; it need not be destroyed.
    shield->GetGameObject().SetActive(false);
    EXPECT_EQ(UpgradeValues::OnStartUpgradePurchased.HandlerCount(), before);
}

TEST_F(StartUpgrades, RemoteCurvesReplaceTheAuthoredOnes) {
    Remote({"v1_end_upgrade_power_override_value_curve=10,0,20",
            "v1_end_upgrade_power_override_price_curve=bad"});
    // At level 5 the authored value curve would give 6, so reading 10 shows that the remote curve
    // is in use. The price index is 5 + 1 = 6, and the authored price curve gives 600.
    host->record->endUpgradePowerLevel = 5;
    StartUpgradeButton* power = Button(StartTypes::Power);
    power->Build();
    EXPECT_EQ(power->GetValue(), 10);
    EXPECT_EQ(UpgradeValues::CurrentPowerValue, 10);
    EXPECT_EQ(power->GetPrice(), 600) << "a malformed price override keeps the authored curve";
}

}  // namespace
}  // namespace EconomyTests
