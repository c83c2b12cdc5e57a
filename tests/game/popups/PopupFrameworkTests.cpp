// The popup manager and its bases, the buttons and the tabs.
#include "PopupFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameStateHandler.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupButtons.h"
#include "game/popups/Tabs.h"

namespace PopupTests {
namespace {

// Tests for the popup manager and the buttons and tabs that go with it, run in the small popup
// world with no level loaded. Framework swaps its own bare prefabs in for three popup kinds, so
// opening, closing, reuse and queueing are checked without any shipped popup's content. Buttons
// puts one button role at a time on a fresh object and drives it by direct calls or by its pointer
// events. Time moves only through Frames, and the timer case shows about sixty frames to a second;
// checks with no Frames before them rely on the effect happening inside the call itself.
Engine::GameObject* Child(Engine::GameObject& parent, const std::string& name) {
    return Engine::World::Current().CreateObject(name, &parent.GetTransform());
}

using Game::PopupBase;
using Game::PopupManager;
using Game::PopupType;

// A plain popup kind for the framework's own cases.
class TestPopup : public PopupBase {};

// Registers the two prefabs for as long as the object lives. The prefab names are registered
// globally, so the destructor takes out both again and nothing carries over into another test.
struct TestTemplates {
    TestTemplates() {
        for (auto [name, persistent] : {std::pair{"Test/Persistent", true}, std::pair{"Test/Plain", false}}) {
            // A structured binding cannot be captured by a lambda in C++17, so a plain copy is
            // taken. Each builder keeps its own value and may run long after the loop has ended.
            const bool keep = persistent;
            Engine::Prefabs::Register(name, [keep](Engine::GameObject& root) {
                root.AddComponent<Engine::Ui::RectTransform>();
                auto* popup = root.AddComponent<TestPopup>();
                popup->isPersistent = keep;
                Engine::GameObject* panel = Child(root, "Panel");
                panel->AddComponent<Engine::Ui::RectTransform>();
                // The panel and the backdrop are the two parts the opening animates: the tests
                // expect the panel to end at scale 1 and the backdrop at the alpha set here.
                popup->midGroundImage = &panel->GetTransform();
                Engine::GameObject* dim = Child(root, "Backdrop");
                auto* image = dim->AddComponent<Engine::Ui::Image>();
                // An alpha that is neither 0 nor 1 shows that the fade ends at the image's own
                // value and not at fully opaque.
                image->color.w = 0.6f;
                popup->backgroundImage = image;
                Engine::GameObject* close = Child(root, "Close");
                popup->closeButton = close->AddComponent<Engine::Ui::Button>();
            });
        }
    }
    ~TestTemplates() {
        Engine::Prefabs::Unregister("Test/Persistent");
        Engine::Prefabs::Unregister("Test/Plain");
    }
};

// Gives each case a live manager whose LessonMenu is persistent and whose PopupClaim and
// PoolShopMenu are plain. A failed assertion in SetUp keeps the test body from running, so the
// cases use manager without checking it.
class Framework : public PopupWorld {
protected:
    void SetUp() override {
        PopupWorld::SetUp();
        manager = Popups();
        ASSERT_NE(manager, nullptr);
        // The dictionary maps a kind to a prefab name. Two kinds share the plain prefab, so
        // several plain popups of different kinds can be open together.
        manager->PopupDict[PopupType::LessonMenu] = "Test/Persistent";
        manager->PopupDict[PopupType::PopupClaim] = "Test/Plain";
        manager->PopupDict[PopupType::PoolShopMenu] = "Test/Plain";
    }
    // Built with the fixture, before SetUp, so both names are registered before a popup is loaded,
    // and removed only after TearDown.
    TestTemplates templates;
    PopupManager* manager = nullptr;
};

// Follows one persistent popup through open, close and open again. Both loads pass callbacks that
// raise the same counters, so the totals tell which callbacks ran.
TEST_F(Framework, APersistentPopupIsReusedOpenedAgainButNotBuiltAgain) {
    int built = 0, opened = 0, closed = 0;
    PopupBase* first = manager->LoadPopup(
        PopupType::LessonMenu, [&] { ++built; }, [&] { ++opened; }, [&] { ++closed; });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(first->IsLoading) << "the opening animation runs";
    // Ninety frames are about a second and a half, long enough for the opening animation to
    // finish.
    Frames(90);
    EXPECT_FALSE(first->IsLoading);
    EXPECT_EQ(first->midGroundImage->LocalScale(), Engine::Vec3(1.0f)) << "the panel ends at its own scale";
    EXPECT_FLOAT_EQ(first->backgroundImage->color.w, 0.6f) << "the backdrop ends at its own alpha";
    manager->CloseLessonPopup();
    EXPECT_FALSE(first->GetGameObject().ActiveSelf()) << "kept, hidden";
    EXPECT_EQ(closed, 1);
    Frames(2);
    PopupBase* second = manager->LoadPopup(
        PopupType::LessonMenu, [&] { ++built; }, [&] { ++opened; });
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->GetGameObject().ActiveSelf());
    EXPECT_EQ(built, 1) << "no second build";
    // Had the second callback been attached as well, the count would be 3: one from the first load
    // and two from the second.
    EXPECT_EQ(opened, 2) << "the instance's own callbacks run again; the new ones are not attached";
    EXPECT_TRUE(second->IsLoading) << "the opening animation runs again";
}

// The queue is first in, first out, and closing a popup opens the next one within the same call.
// The two kinds differ in persistence, which is how the test tells them apart.
TEST_F(Framework, ClosingAPopupOpensTheNextQueuedKindAndAnEmptyQueueNothing) {
    manager->QueuePopup(PopupType::PopupClaim);
    manager->QueuePopup(PopupType::LessonMenu);
    manager->OpenPopup();
    ASSERT_EQ(manager->OpenPopups().size(), 1u);
    PopupBase* a = manager->OpenPopups().front();
    EXPECT_FALSE(a->IsPersistent());
    // A plain popup is destroyed after closing, so a is not used again; the front of the open list
    // is read afresh instead.
    a->OnPopupClosed();
    ASSERT_EQ(manager->OpenPopups().size(), 1u);
    PopupBase* b = manager->OpenPopups().front();
    EXPECT_TRUE(b->IsPersistent()) << "the second kind in the queue";
    b->OnPopupClosed();
    EXPECT_TRUE(manager->OpenPopups().empty());
    EXPECT_TRUE(manager->Queue().empty());
    // Destruction takes effect with the next frame, so the world is searched only after one has
    // run. The search passes over the hidden persistent popup, hence a count of zero.
    Frames(1);
    EXPECT_NE(manager->PersistentPopup(PopupType::LessonMenu), nullptr) << "the persistent one is kept";
    EXPECT_EQ(world->FindAll<TestPopup>().size(), 0u) << "the plain one is gone, the persistent one hidden";
}

// The set-up gives this kind no prefab name. The load answers null and leaves the open list
// untouched, so callers have to check the result.
TEST_F(Framework, AKindWithoutATemplateOpensNothing) {
    EXPECT_EQ(manager->LoadPopup(PopupType::OfferZoneCentered), nullptr);
    EXPECT_TRUE(manager->OpenPopups().empty());
}

// A popup cut off while opening must not stay marked as loading, or a persistent instance could
// never be shown again.
TEST_F(Framework, APersistentPopupHiddenWhileOpeningCanOpenAgain) {
    PopupBase* popup = manager->LoadPopup(PopupType::LessonMenu);
    Frames(5);
    ASSERT_TRUE(popup->IsLoading);
    popup->OnPopupClosed();
    EXPECT_FALSE(popup->IsLoading) << "closing clears the opening";
    int opened = 0;
    // Connected after the first opening, so only the second one is counted.
    popup->OnOpened.Connect([&] { ++opened; });
    manager->LoadPopup(PopupType::LessonMenu);
    EXPECT_EQ(opened, 1) << "not refused as still loading";
    // Hidden from outside (its parent switched off) mid-opening, the same holds.
    Frames(5);
    // This switches off the popup's own object without going through OnPopupClosed, so the loading
    // flag has to be cleared by the deactivation itself.
    popup->GetGameObject().SetActive(false);
    EXPECT_FALSE(popup->IsLoading);
}

// Closing one popup normally opens the next in the queue. Closing all of them must hold that back,
// or the queued PopupClaim would appear while the other three are going away.
TEST_F(Framework, CloseAllClosesEveryOpenPopupAndKeepsTheQueueForLater) {
    manager->LoadPopup(PopupType::PopupClaim);
    manager->LoadPopup(PopupType::PoolShopMenu);
    manager->LoadPopup(PopupType::LessonMenu);
    manager->QueuePopup(PopupType::PopupClaim);
    ASSERT_EQ(manager->OpenPopups().size(), 3u);
    manager->CloseAllPopups();
    EXPECT_TRUE(manager->OpenPopups().empty()) << "nothing queued opened while closing";
    EXPECT_EQ(manager->Queue().size(), 1u);
    manager->OpenPopup();
    EXPECT_EQ(manager->OpenPopups().size(), 1u);
}

TEST_F(Framework, TheCloseButtonShowsAfterItsDelayWhateverTheFlagSays) {
    PopupBase* popup = manager->LoadPopup(PopupType::PopupClaim);
    ASSERT_NE(popup, nullptr);
    popup->hasCloseButton = false;
    popup->closeButtonDuration = 2.0f;
    // LoadPopup has already built the popup with the old values, so it is built again for the two
    // fields above to count.
    popup->BuildPopup();
    EXPECT_FALSE(Shown(popup->CloseButton()));
    // 110 frames are about 1.83 seconds, just short of the 2 second delay; the 20 after them bring
    // it to about 2.17, just past it.
    Frames(110);
    EXPECT_FALSE(Shown(popup->CloseButton()));
    Frames(20);
    EXPECT_TRUE(Shown(popup->CloseButton()));
    Click(popup->CloseButton());
    // Read before another frame runs, because this plain popup does not outlive the frame.
    EXPECT_FALSE(popup->IsOpen());
}

// The layer is hidden through its canvas group, with alpha 0 and no raycasts, while its object
// stays active, so the manager goes on running and can hear the state change that shows it again.
TEST_F(Framework, TheStoreHidesThePopupLayerWithoutStoppingIt) {
    auto* state = world->CreateObject("State")->AddComponent<VantorCore::GameStateHandler>();
    Frames(1);
    // The manager listens from its first frame, so a handler made after it is found again.
    Engine::Destroy(&manager->GetGameObject());
    // Lets the old manager go before Popups builds its successor.
    Frames(1);
    manager = Popups();
    state->ChangeGameState(VantorCore::GameState::Store);
    auto* group = manager->GetComponent<Engine::Ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(manager->IsActiveAndEnabled());
    state->ChangeGameState(VantorCore::GameState::Init);
    EXPECT_EQ(group->alpha, 1.0f);
}

// ---- buttons ----

class Buttons : public PopupWorld {
protected:
    // Builds an object holding a button, a child label and the role B, then wires the role to
    // both. The disabled colour is an unusual one, so a test can tell a restored colour from a
    // default.
    template <class B>
    B* Make() {
        Engine::GameObject* go = world->CreateObject("Button");
        auto* button = go->AddComponent<Engine::Ui::Button>();
        button->colors.disabled = Engine::Color(0.2f, 0.3f, 0.4f, 0.5f);
        Engine::GameObject* label = Child(*go, "Label");
        auto* text = label->AddComponent<Engine::Ui::Label>();
        auto* role = go->AddComponent<B>();
        role->button = button;
        role->buttonText = text;
        return role;
    }
};

TEST_F(Buttons, FinishingAndRevertingRestoresTheButtonAsItWas) {
    auto* b = Make<Game::DirectPopupButton>();
    Engine::GameObject* open = world->CreateObject("Open");
    Engine::GameObject* close = world->CreateObject("Close");
    // The two objects start in opposite states, so both finishing and reverting have a visible
    // effect on each of them.
    open->SetActive(false);
    b->openOnFinished = {open};
    b->closeOnFinished = {close};
    b->OnFinished();
    EXPECT_FALSE(b->Button()->interactable);
    EXPECT_EQ(b->Button()->colors.disabled, Engine::Colors::White) << "a finished button keeps its look";
    EXPECT_TRUE(open->ActiveSelf());
    EXPECT_FALSE(close->ActiveSelf());
    b->OnFinishedRevert();
    EXPECT_TRUE(b->Button()->interactable);
    EXPECT_EQ(b->Button()->colors.disabled, Engine::Color(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_FALSE(open->ActiveSelf());
    EXPECT_TRUE(close->ActiveSelf());
}

TEST_F(Buttons, TheUnlockCounterReadsWatchedSlashNeeded) {
    auto* b = Make<Game::UnlockRewardButton>();
    // The counter writes into the button's own label here, so the result can be read back through
    // ButtonText.
    b->counterTextField = b->ButtonText();
    const std::tuple<int, int, const char*> cases[] = {{0, 3, "0/3"}, {2, 3, "2/3"}, {10, 12, "10/12"}};
    for (const auto& [watched, needed, text] : cases) {
        b->ChangeCounter(watched, needed);
        EXPECT_EQ(b->ButtonText()->Text(), text);
    }
}

TEST_F(Buttons, AnUnavailableButtonSaysWhyAndGetsItsCaptionBack) {
    auto* b = Make<Game::RewardedButtonBase>();
    b->ChangeButtonText("Claim 2X");
    // Told it is available while it always was: the caption stays (the first check of a shown popup).
    b->SetUnavailable(false, Game::NoAdvertCaption);
    EXPECT_EQ(b->ButtonText()->Text(), "Claim 2X");
    b->SetUnavailable(true, Game::NoAdvertCaption);
    EXPECT_EQ(b->ButtonText()->Text(), Game::NoAdvertCaption);
    EXPECT_FALSE(b->IsUsable());
    // A caption set while the button is unavailable is kept but not shown. It replaces the
    // remembered one, so "Claim 3X" and not "Claim 2X" comes back later.
    b->ChangeButtonText("Claim 3X");
    EXPECT_EQ(b->ButtonText()->Text(), Game::NoAdvertCaption) << "still unavailable";
    b->SetUnavailable(false, Game::NoAdvertCaption);
    EXPECT_EQ(b->ButtonText()->Text(), "Claim 3X");
    EXPECT_TRUE(b->Button()->interactable);
}

// The remaining time is recorded inside the finish callback, because the timer clears its duration
// and chronometer on finishing and the value could not be checked afterwards.
TEST_F(Buttons, ATimerCountsDownAndFinishesOnceWithTheLastTickAtItsTarget) {
    Popups();
    auto* timer = Make<Game::DefaultTimerButton>();
    timer->timerCounterTextField = timer->ButtonText();
    Engine::GameObject* fillObject = world->CreateObject("Fill");
    timer->timerFillImage = fillObject->AddComponent<Engine::Ui::Image>();
    int started = 0, finished = 0;
    std::vector<float> remaining;
    timer->OnTimerStartedAction.Connect([&] { ++started; });
    timer->OnTimerFinishedAction.Connect([&] {
        ++finished;
        remaining.push_back(timer->RemainingDuration());
    });
    timer->StartTimer(2);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(timer->EnableTimer());
    ASSERT_NE(timer->CurrentChronometer(), nullptr);
    Frames(60);
    EXPECT_EQ(timer->TimerCounterTextField()->Text(), "0:01");
    // One of two seconds is left, so the fill is about half. The tolerance of 0.06 allows for
    // roughly seven of the 120 frames.
    EXPECT_NEAR(timer->TimerFillImage()->fillAmount, 0.5f, 0.06f);
    // Brings the total to about three seconds, one past the target, so a second finish would have
    // time to show.
    Frames(120);
    EXPECT_EQ(finished, 1) << "once, however long the clock runs on";
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(remaining.front(), 0.0f) << "the last tick is the target itself";
    EXPECT_EQ(timer->TimerCounterTextField()->Text(), "0:00");
    EXPECT_EQ(timer->TimerFillImage()->fillAmount, 0.0f);
    EXPECT_FALSE(timer->EnableTimer());
    EXPECT_EQ(timer->TargetDuration(), 0);
    EXPECT_EQ(timer->CurrentChronometer(), nullptr);
}

// ---- tabs ----

TEST_F(Buttons, TabsSelectOnPointerDownAndTheResetOnPointerUpClosesTheOldPage) {
    Engine::GameObject* root = world->CreateObject("Tabs");
    // Built while inactive, so the group first wakes with its full button list when the root is
    // switched on below, and can select the first entry.
    root->SetActive(false);
    auto* group = root->AddComponent<Game::TabGroupBase>();
    std::vector<Game::TabPageBase*> pages;
    std::vector<Game::TabButtonBase*> tabs;
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* page = Child(*root, "Page" + std::to_string(i));
        pages.push_back(page->AddComponent<Game::UpgradeTabPage>());
        Engine::GameObject* tab = Child(*root, "Tab" + std::to_string(i));
        tab->AddComponent<Engine::Ui::Button>();
        auto* t = tab->AddComponent<Game::UpgradeTabButton>();
        t->tabPage = pages.back();
        tabs.push_back(t);
        group->tabButtonList.emplace_back(t);
    }
    // A tab without a page ignores activation.
    Engine::GameObject* bare = Child(*root, "Bare");
    bare->AddComponent<Engine::Ui::Button>();
    auto* bareTab = bare->AddComponent<Game::UpgradeTabButton>();
    group->tabButtonList.emplace_back(bareTab);
    root->SetActive(true);
    EXPECT_EQ(group->SelectedTabButton(), tabs[0]) << "the first tab is selected at creation";
    EXPECT_TRUE(pages[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(pages[1]->GetGameObject().ActiveSelf());
    // Down and up are sent separately because each does half of the switch: down selects the tab
    // and opens its page, up closes the pages of the other tabs.
    tabs[1]->Button()->onPointerDown.Invoke();
    EXPECT_EQ(group->SelectedTabButton(), tabs[1]);
    EXPECT_TRUE(pages[1]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(pages[0]->GetGameObject().ActiveSelf()) << "between down and up both pages are open";
    tabs[1]->Button()->onPointerUp.Invoke();
    EXPECT_TRUE(pages[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(pages[0]->GetGameObject().ActiveSelf()) << "the up's reset closes the old page";
    EXPECT_FALSE(pages[2]->GetGameObject().ActiveSelf());
    bareTab->Button()->onPointerDown.Invoke();
    // The tab still becomes the selected one; only the page step is skipped, so code reading the
    // selection must allow for a tab whose page is null.
    EXPECT_EQ(group->SelectedTabButton(), bareTab);
}

// With no buttons listed there is no first tab to select, so the selection stays null.
TEST_F(Buttons, AnEmptyTabGroupSelectsNothing) {
    auto* group = world->CreateObject("Empty")->AddComponent<Game::TabGroupBase>();
    EXPECT_EQ(group->SelectedTabButton(), nullptr);
}

}  // namespace
}  // namespace PopupTests
