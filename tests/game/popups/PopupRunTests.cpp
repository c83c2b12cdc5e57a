// A whole run with the shipped popups: the bonus offer after the section, the end-upgrade choice
// after the level, a shield bought in it, and the next bonus section using that shield.
#include "../bonus/BonusRunFixture.h"
#include "game/content/UpgradePanels.h"
#include "game/economy/StartUpgradeButton.h"
#include "game/popups/OfferPopups.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupPrefabs.h"

namespace BonusTests {
namespace {

// Plays the game with the shipped popup layer on top, from a written save through input to the
// popups that open between levels. PopupRun registers the templates, creates the layer before the
// game starts and finds popups by type once they have finished opening. The long test taps its way
// through two levels and compares balance, save and shield count along the way. ChoiceLevel asks
// the manager for the end-upgrade choice directly, on either side of the level from which it
// appears.
bool Shown(const Engine::Component* c) {
    return c && c->GetGameObject().ActiveInHierarchy();
}

// Adds the popup layer to a bonus run. The popups pointer is null until StartWithPopups has run,
// and Open reads it unchecked.
class PopupRun : public BonusRun {
protected:
    void SetUp() override {
        BonusRun::SetUp();
        Game::UpgradePanels::Register();
        // The builder passed in makes the choice's buttons from the upgrade panels, which are
        // registered just before.
        Game::PopupPrefabs::Register(Game::UpgradePanels::BuildChoiceButton);
    }
    void TearDown() override {
        BonusRun::TearDown();
        for (const char* name :
             {Game::UpgradePanels::StartUpgradePanel, Game::UpgradePanels::EndUpgradeChoice,
              Game::UpgradePanels::TimedProgress, Game::UpgradePanels::ProgressPart})
            Engine::Prefabs::Unregister(name);
    }
    // The canvas comes first, so the manager is already there when the game starts and opens its
    // first popups.
    void StartWithPopups(const std::vector<std::string>& levelPrefabs) {
        Engine::Instantiate(Game::PopupPrefabs::PopupCanvas);
        StartGame(levelPrefabs);
        popups = Game::PopupManager::Instance();
    }
    // A touch on the road, clear of the start panel's buttons.
    void TouchRoad() {
        synth->Press(Engine::Vec2(540, 1300));
        Frames(2);
        synth->Release(Engine::Vec2(540, 1300));
        Frames(1);
    }
    template <class T>
    T* Open() const {
        // Popups still in their opening animation are skipped, so waiting on Open also waits until
        // the popup found can be tapped.
        for (Game::PopupBase* p : popups->OpenPopups())
            if (auto* t = dynamic_cast<T*>(p); t && !t->IsLoading) return t;
        return nullptr;
    }
    Game::PopupManager* popups = nullptr;
};

TEST_F(PopupRun, TheLevelsEndOpensTheChoiceAShieldIsBoughtAndTheNextBonusUsesIt) {
    Game::ActiveSaveData start;
    start.levelNumber = 2;  // the choice shows from the third level on
    // Enough for the shield to be sold for coins and not for an advert, which the IsRewarded check
    // below relies on.
    start.score = 5000;
    WriteSave(start);
    const std::string first =
        Level("pp-1", 60, R"({"kind": "collectable", "at": 20, "side": 0, "amount": 10})");
    const std::string second =
        Level("pp-2", 60, R"({"kind": "collectable", "at": 20, "side": 0, "amount": 10})");
    StartWithPopups({first, second});
    ASSERT_TRUE(player && manager && ui && popups);
    EXPECT_EQ(player->ShieldCount(), 0);

    TouchRoad();
    ASSERT_EQ(state->CurrentState(), VantorCore::GameState::InGame) << popups->OpenPopups().size();
    // Ends on whichever comes first, the level's end or the offer, since the offer is handled only
    // if it shows.
    ASSERT_TRUE(RunUntil([&] { return CurrentLevel()->IsLevelEnd() || Open<Game::SpecialOfferPopup>(); }, 30))
        << static_cast<int>(state->CurrentState());
    // The alternative section's offer, which needs an advert this build cannot play: declined.
    if (Game::SpecialOfferPopup* bonusOffer = Open<Game::SpecialOfferPopup>()) {
        EXPECT_TRUE(bonusOffer->CurrentCard()->RewardedButton()->IsUnavailable());
        // The close button appears after a delay, so a tap straight away would find nothing to
        // hit.
        ASSERT_TRUE(RunUntil([&] { return Shown(bonusOffer->CloseButton()); }, 3));
        Tap(bonusOffer->CloseButton());
    }
    Game::OfferChoicePopup* choice = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (choice = Open<Game::OfferChoicePopup>()) != nullptr; }, 10))
        << "the choice";
    EXPECT_FALSE(ui->winPanel->ActiveInHierarchy()) << "the win screen waits for the choice";
    Game::StartUpgradeButton* shield = nullptr;
    for (const auto& ref : choice->buttonList)
        if (ref && ref->StartType() == Game::StartTypes::Shield) shield = ref.Get();
    ASSERT_NE(shield, nullptr);
    ASSERT_FALSE(shield->IsRewarded()) << "the balance pays for it";
    // Balance and price are read before the tap. The check compares the difference, so coins
    // picked up during the level do not matter.
    const int32_t balance = score->GameScore();
    const int32_t price = shield->GetPrice();
    Frames(2);
    Tap(shield->targetButton.Get());
    Frames(1);
    EXPECT_EQ(shield->GetLevel(), 1);
    EXPECT_EQ(score->GameScore(), balance - price);
    // Reads the save back while the choice is still open, so the purchase does not depend on
    // closing it.
    EXPECT_EQ(ReadSave().endUpgradeShieldLevel, 1) << "saved at once";
    Tap(choice->CloseButton());
    ASSERT_TRUE(RunUntil(
        [&] { return ui->nextLevelButton && ui->nextLevelButton->GetGameObject().ActiveInHierarchy(); }, 5))
        << "the win screen follows the choice";
    Frames(2);
    Tap(ui->nextLevelButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Loaded() == second; }, 5));
    Frames(3);
    // The level has changed, so the player is fetched again and the pointer from the first level
    // is dropped.
    player = Game::PlayerManager::Instance();
    Seconds(1.0f);  // the screen fades in
    TouchRoad();
    ASSERT_EQ(state->CurrentState(), VantorCore::GameState::InGame) << popups->OpenPopups().size();
    ASSERT_TRUE(RunUntil([&] { return state->CurrentState() == VantorCore::GameState::Bonus; }, 30));
    Frames(2);
    const int shields = player->ShieldCount();
    EXPECT_GE(shields, 1) << "the shield bought after the last level";
    // The level's end also stops the wait, so a run that loses no shield fails on the check below
    // and not on the limit.
    ASSERT_TRUE(
        RunUntil([&] { return player->ShieldCount() < shields || CurrentLevel()->IsLevelEnd(); }, 30));
    EXPECT_LT(player->ShieldCount(), shields) << "a wall took a shield charge";
}

// Opens the choice with and without its level check after starting from `levelNumber`.
class ChoiceLevel : public PopupRun, public ::testing::WithParamInterface<std::pair<int32_t, bool>> {};

// With the check on, a saved level number of 1 yields null and 2 yields the popup; with it
// skipped, both open.
TEST_P(ChoiceLevel, TheChoiceOpensFromItsLevelOnUnlessTheCheckIsSkipped) {
    const auto [levelNumber, opens] = GetParam();
    Game::ActiveSaveData start;
    start.levelNumber = levelNumber;
    WriteSave(start);
    StartWithPopups({Level("pp-check", 40)});
    ASSERT_NE(popups, nullptr);
    Game::OfferChoicePopup* choice = popups->OpenOfferChoice(false);
    EXPECT_EQ(choice != nullptr, opens) << "saved level number " << levelNumber;
    // Closes the first choice, so the forced opening starts with none on screen in both cases.
    if (choice) choice->OnPopupClosed();
    Game::OfferChoicePopup* forced = popups->OpenOfferChoice(true);
    EXPECT_NE(forced, nullptr) << "without the check it always opens";
}

// The values sit on either side of the threshold. Level numbers count from zero, so 2 is the third
// level.
INSTANTIATE_TEST_SUITE_P(Levels, ChoiceLevel,
                         ::testing::Values(std::pair<int32_t, bool>{1, false},
                                           std::pair<int32_t, bool>{2, true}));

}  // namespace
}  // namespace BonusTests
