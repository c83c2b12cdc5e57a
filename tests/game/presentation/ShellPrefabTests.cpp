#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "game/presentation/CanvasOrientationMatch.h"
#include "game/presentation/Fader.h"
#include "game/presentation/FloatingCanvas.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/UIManager.h"

namespace PresentationTests {
namespace {

class ShellPrefabTest : public PresentationFixture {};

TEST_F(ShellPrefabTest, EveryScreenBuilds) {
    for (const char* name : {Game::ShellPrefabs::GameCanvas, Game::ShellPrefabs::LogoCanvas,
                             Game::ShellPrefabs::LoadingCanvas, Game::ShellPrefabs::FloatingText,
                             Game::ShellPrefabs::ComboText, Game::ShellPrefabs::FloatingCanvas}) {
        SCOPED_TRACE(name);
        Engine::GameObject* go = Engine::Instantiate(name);
        ASSERT_NE(go, nullptr);
        EXPECT_NE(go->GetComponentInChildren<Engine::Ui::Label>(true), nullptr);
    }
    EXPECT_NE(world->Find<VantorCore::FloatingCanvas>()->TextField(), nullptr);
}

TEST_F(ShellPrefabTest, TheGameCanvasFillsEveryReferenceAndPutsTheFaderOnTop) {
    Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
    auto* ui = world->Find<Game::UIManager>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->levelNumberText && ui->gameScoreText && ui->levelScoreText);
    EXPECT_TRUE(ui->InGameUI && ui->winPanel && ui->gameOverPanel && ui->tutorialObj && ui->settings && ui->fader);
    EXPECT_TRUE(ui->nextLevelButton && ui->restartButton && ui->settingsButton && ui->hapticButton);
    EXPECT_FALSE(ui->winPanel->ActiveSelf());
    EXPECT_FALSE(ui->gameOverPanel->ActiveSelf());
    EXPECT_FALSE(ui->settings->ActiveSelf());
    EXPECT_EQ(ui->levelNumberText->Text(), "Level 1");
    auto* canvas = ui->fader->GetComponent<Engine::Ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_GT(canvas->sortOrder, ui->GetComponent<Engine::Ui::Canvas>()->sortOrder);
    // The clear cover must not swallow taps.
    EXPECT_FALSE(ui->fader->GetComponent<Engine::Ui::Image>()->Enabled());
    EXPECT_EQ(Engine::World::Current().Find<VantorCore::IFadeTiming>(), ui->fader->GetComponent<VantorCore::Fader>());
}

// Without a screen the game screens are laid out and played through, and no sprite is painted
// nor kept in memory: every picture waits for a renderer to upload it. Drawing them paints them.
TEST_F(ShellPrefabTest, WithoutAScreenNoSpriteIsPaintedUntilTheListIsDrawn) {
    Engine::Ui::SpriteFactory::ClearCache();
    Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
    auto* ui = world->Find<Game::UIManager>();
    ASSERT_NE(ui, nullptr);
    ui->Initialize();
    for (int panel = 0; panel < 3; ++panel) {
        if (panel == 0) ui->ShowInGameUI();
        if (panel == 1) ui->ShowWinCase();
        if (panel == 2) ui->ShowFailCase();
        Frames(30);
    }
    std::vector<Engine::ImagePtr> sprites;
    for (Engine::Ui::Image* image : ui->GetGameObject().GetComponentsInChildren<Engine::Ui::Image>(true))
        if (image->sprite) sprites.push_back(image->sprite);
    ASSERT_GT(sprites.size(), 10u);
    for (const Engine::ImagePtr& sprite : sprites) {
        SCOPED_TRACE(sprite->debugName);
        EXPECT_FALSE(sprite->Painted());
        EXPECT_TRUE(sprite->pixels.empty());
    }
    EXPECT_FALSE(Ui().DrawListRead());
    // The draw list names the sprites a renderer would then paint, and they paint to their size.
    size_t painted = 0;
    for (const Engine::UiQuad& q : Ui().DrawList().quads) {
        if (!q.texture || q.texture->Painted()) continue;  // text pages are drawn as glyphs arrive
        q.texture->Paint();
        EXPECT_TRUE(q.texture->HasPixels());
        ++painted;
    }
    EXPECT_GT(painted, 5u);
}

// The vibration switch of the layout without a settings panel looks like the gear beside it: a
// white icon on the HUD disc, the icon being what the start-up wiring greys out. With a settings
// panel in the build the switch is the panel's, and the HUD has none.
TEST_F(ShellPrefabTest, TheHapticButtonIsAnIconOnTheHudDiscOrAbsentBesideASettingsPanel) {
    Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
    auto* ui = world->Find<Game::UIManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->hapticButton && ui->settingsButton);
    auto* disc = ui->hapticButton->GetComponent<Engine::Ui::Image>();
    auto* gearDisc = ui->settingsButton->GetComponent<Engine::Ui::Image>();
    ASSERT_TRUE(disc && gearDisc);
    EXPECT_EQ(disc->color, gearDisc->color);
    EXPECT_EQ(disc->sprite, gearDisc->sprite) << "the same disc";
    Engine::Ui::Image* icon = ui->HapticButtonImage();
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon, disc);
    EXPECT_TRUE(icon->GetTransform().IsChildOf(ui->hapticButton->GetTransform()));
    EXPECT_EQ(icon->sprite,
              Engine::Ui::SpriteFactory::Icon(
                  Engine::Ui::IconKind::Vibration,
                  static_cast<int>(icon->GetComponent<Engine::Ui::RectTransform>()->sizeDelta.x)));
    EXPECT_EQ(icon->color, Engine::Colors::White);
    Engine::Destroy(&ui->GetGameObject());
    world->RunFrames(1);

    Engine::Prefabs::Register(Game::ShellPrefabs::SettingsPanel, [](Engine::GameObject& root) {
        root.AddComponent<Engine::Ui::RectTransform>()->Stretch();
    });
    struct Unregister {
        ~Unregister() { Engine::Prefabs::Unregister(Game::ShellPrefabs::SettingsPanel); }
    } unregister;
    Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
    ui = world->Find<Game::UIManager>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->HapticButton(), nullptr);
    EXPECT_EQ(ui->HapticButtonImage(), nullptr);
    EXPECT_EQ(ui->InGameUI->GetTransform().Find("HapticButton"), nullptr);
    EXPECT_NE(ui->settingsButton.Get(), nullptr) << "the gear opens the panel";
}

// The screens must fit and stay readable on a small phone and in a landscape window.
TEST_F(ShellPrefabTest, ScreensFitSmallPortraitAndLandscapeWindows) {
    struct Screen {
        int w, h;
    };
    const Screen screens[] = {{540, 1170}, {1080, 1920}, {1280, 720}};
    Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
    Ui().DrawList();  // drawn, as in a window: text is laid out where it is drawn
    auto* ui = world->Find<Game::UIManager>();
    ui->Initialize();
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Ui().SetScreenSize(s.w, s.h);
        for (int panel = 0; panel < 3; ++panel) {
            if (panel == 0) ui->ShowInGameUI();
            if (panel == 1) ui->ShowWinCase();
            if (panel == 2) ui->ShowFailCase();
            Frames(30);
            for (Engine::Ui::Label* label : ui->GetGameObject().GetComponentsInChildren<Engine::Ui::Label>()) {
                const auto* rt = label->GetComponent<Engine::Ui::RectTransform>();
                const Engine::Ui::UiRect r = rt->ScreenRect();
                SCOPED_TRACE(label->GetGameObject().Name() + " \"" + label->Text() + "\"");
                EXPECT_GE(r.min.x, -1.0f);
                EXPECT_GE(r.min.y, -1.0f);
                EXPECT_LE(r.Max().x, static_cast<float>(s.w) + 1.0f);
                EXPECT_LE(r.Max().y, static_cast<float>(s.h) + 1.0f);
                // At least 16 screen pixels tall text, whatever the window.
                const float px = label->ResolvedFontSize() * ui->GetComponent<Engine::Ui::Canvas>()->ScaleFactor();
                EXPECT_GE(px, 16.0f);
            }
        }
    }
}

TEST_F(ShellPrefabTest, OrientationPicksWhichSideTheCanvasMatches) {
    EXPECT_FLOAT_EQ(Game::CanvasOrientationMatch::MatchFor(540, 1170), 0.0f);
    EXPECT_FLOAT_EQ(Game::CanvasOrientationMatch::MatchFor(1280, 720), 1.0f);
}

}  // namespace
}  // namespace PresentationTests
