// The shipped upgrade panels in the shell's real game canvas: where their buttons sit on portrait
// and landscape screens, what the cards show in each mode, and the press animation.
#include <gtest/gtest.h>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/content/UpgradePanels.h"
#include "game/core/Singleton.h"
#include "game/economy/ProgressManager.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/StartUpgradeManager.h"
#include "game/economy/UpgradeValues.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/UIManager.h"

namespace {

// Builds the shell's game canvas in a new world for each test, with a ScoreManager beside it to
// pay from. Tests switch panels on, call Screen to lay them out, and only then read rects or
// states.
class UpgradePanelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // Singletons and upgrade values outlive a world, so they are cleared both here and in
        // TearDown; neither an earlier suite nor the next one shares state with these tests.
        VantorCore::Singleton::RemoveAll();
        Game::UpgradeValues::Reset();
        Engine::Time::Reset();
        // Both sets of prefabs must be registered before the canvas is instantiated below, which
        // is looked up by name.
        Game::ShellPrefabs::Register();
        Game::UpgradePanels::Register();
        world = std::make_unique<Engine::World>();
        score = world->CreateObject("Money")->AddComponent<Game::ScoreManager>();
        canvas = Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
        ui = canvas->GetComponent<Game::UIManager>();
    }
    void TearDown() override {
        // The world goes first, while the prefabs and singletons its objects may use are still
        // there. After this line score, canvas and ui point at destroyed objects.
        world.reset();
        for (const char* name :
             {Game::UpgradePanels::StartUpgradePanel, Game::UpgradePanels::EndUpgradeChoice,
              Game::UpgradePanels::TimedProgress, Game::UpgradePanels::ProgressPart})
            Engine::Prefabs::Unregister(name);
        VantorCore::Singleton::RemoveAll();
        Game::UpgradeValues::Reset();
    }
    // Layout is settled by running two frames after the size is set, so rects read before this
    // call belong to the old size.
    void Screen(int width, int height) {
        world->System<Engine::Ui::UiSystem>().SetScreenSize(width, height);
        world->RunFrames(2, 1.0f / 60.0f);
    }
    // The order of the result matters: the layout test takes entries 0 and 1 as the pair on the
    // start panel.
    std::vector<Game::StartUpgradeButton*> Buttons() const {
        std::vector<Game::StartUpgradeButton*> all;
        for (auto* b : canvas->GetComponentsInChildren<Game::StartUpgradeButton>(true)) all.push_back(b);
        return all;
    }
    static Engine::Ui::UiRect RectOf(const Game::StartUpgradeButton* b) {
        return b->GetComponent<Engine::Ui::RectTransform>()->ScreenRect();
    }

    // Owns everything the three raw pointers below refer to.
    std::unique_ptr<Engine::World> world;
    Game::ScoreManager* score = nullptr;
    Engine::GameObject* canvas = nullptr;
    Game::UIManager* ui = nullptr;
};

TEST_F(UpgradePanelLayout, EveryUpgradeButtonIsOnScreenAndClearOfTheOthersInBothOrientations) {
    auto* start = world->Find<Game::StartUpgradeManager>();
    ASSERT_NE(start, nullptr);
    // Fatal because the test later indexes the list directly.
    ASSERT_EQ(Buttons().size(), 4u)
        << "income and level on the start panel, shield and power on the win screen";
    for (auto [w, h] :
         {std::pair{1080, 1920}, std::pair{1920, 1080}, std::pair{720, 1560}, std::pair{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Both panels are switched on together so that one layout pass places all four buttons,
        // although play shows them one at a time.
        start->mainRoot->SetActive(true);
        ui->winPanel->SetActive(true);
        Screen(w, h);
        const Engine::Ui::UiRect screen{Engine::Vec2(0.0f),
                                        Engine::Vec2(static_cast<float>(w), static_cast<float>(h))};
        const auto buttons = Buttons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto r = RectOf(buttons[i]);
            EXPECT_FALSE(r.Empty());
            // Clipping to the screen must leave the rect unchanged. A button from x = -10 to 200
            // would be cut to 0 to 200 and fail.
            EXPECT_EQ(screen.Intersect(r), r) << buttons[i]->GetGameObject().Name() << " leaves the screen";
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                // Sorts buttons into panels by enum order: types up to Level belong to the start
                // panel, later ones to the win screen. With two buttons on each, four of the six
                // pairs are skipped and two compared. A new type must be placed in the enum on the
                // right side of Level.
                if ((buttons[i]->StartType() <= Game::StartTypes::Level) !=
                    (buttons[j]->StartType() <= Game::StartTypes::Level))
                    continue;  // the two panels are never shown together
                EXPECT_TRUE(r.Intersect(RectOf(buttons[j])).Empty())
                    << buttons[i]->GetGameObject().Name() << " overlaps "
                    << buttons[j]->GetGameObject().Name();
            }
        }
        // On a 1920 wide screen the first button must end before x = 576 and the second must begin
        // after x = 1344, leaving the middle free.
        if (w > h) {
            // Turned, the pair moves out to the screen's sides.
            EXPECT_LT(RectOf(buttons[0]).Max().x, w * 0.3f);
            EXPECT_GT(RectOf(buttons[1]).min.x, w * 0.7f);
        }
    }
}

TEST_F(UpgradePanelLayout, ACardShowsThePriceWithACoinOrTheAdvertBadgeAndSquashesWhenPressed) {
    Screen(1080, 1920);
    auto* start = world->Find<Game::StartUpgradeManager>();
    start->Open();
    start->mainRoot->SetActive(true);
    Game::StartUpgradeButton* income = start->startUpgradeButtonList[0].Get();
    ASSERT_NE(income, nullptr);
    // The two lists are opposites: objects in closeOnRewarded hide while the card offers an
    // advert, and those in openOnRewarded show only then.
    Engine::GameObject* price = income->closeOnRewarded[0].Get();
    Engine::GameObject* advert = income->openOnRewarded[0].Get();
    EXPECT_TRUE(income->IsRewarded()) << "no money";
    EXPECT_TRUE(advert->ActiveSelf());
    EXPECT_FALSE(price->ActiveSelf());
    EXPECT_TRUE(income->extraRoot->ActiveSelf()) << "an advert grants two levels: the ribbon says so";
    EXPECT_TRUE(income->disableRoot->ActiveInHierarchy())
        << "nothing can be bought without a progress record";
    // No frame is run between the payment and the checks, so the card has to refresh as part of
    // the score change itself.
    score->IncreaseScore(1000);
    EXPECT_FALSE(income->IsRewarded());
    EXPECT_TRUE(price->ActiveSelf());
    EXPECT_FALSE(advert->ActiveSelf());
    EXPECT_FALSE(income->extraRoot->ActiveSelf());
    EXPECT_EQ(income->upgradePriceTextField->Text(), "60") << "the coin beside it says what it is";

    Engine::Transform& card = income->targetButton->GetTransform();
    income->targetButton->onClick.Invoke();
    // Five frames are about 0.08 seconds, in the middle of the squash. Twenty more bring it to
    // about 0.42 seconds, when the scale must be exactly 1 again, so the animation has to finish
    // on the full size and not merely near it.
    world->RunFrames(5, 1.0f / 60.0f);
    EXPECT_LT(card.LocalScale().x, 1.0f);
    world->RunFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(card.LocalScale(), Engine::Vec3(1.0f));
}

TEST_F(UpgradePanelLayout, TheWinScreenShowsTheRunsProgressWithAPulsingTimer) {
    Screen(1080, 1920);
    auto* progress = canvas->GetComponentInChildren<Game::ProgressManager>(true);
    ASSERT_NE(progress, nullptr);
    ui->winPanel->SetActive(true);
    // The timer's pulse is sampled twice: about 0.03 seconds after the panel opens it must be
    // running, and after 60 more frames, about one second later, it must have stopped.
    world->RunFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(progress->PartToggleCount(), 5);
    EXPECT_TRUE(progress->IsTimerBoing());
    EXPECT_EQ(progress->timerTextField->Text(), "0:00") << "no run measured yet";
    world->RunFrames(60, 1.0f / 60.0f);
    EXPECT_FALSE(progress->IsTimerBoing());
    // The bar must have finished filling by then, even though no run was timed.
    EXPECT_FLOAT_EQ(progress->progressImage->fillAmount, 1.0f);
}

}  // namespace
