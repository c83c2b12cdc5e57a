/*
 * Plays taps and pointer events at screen points and checks which graphic, button or toggle
 * answers. A test builds a small canvas, has it laid out so there are rects to hit, then raycasts
 * or sends down, move and up for a numbered pointer. Flags such as raycastTarget and interactable
 * are often changed with no new layout in between, so the tests also pin that input reads them at
 * once. Counters captured by reference record what the handlers were told.
 */
#include "UiTestSupport.h"

namespace UiTest {
namespace {

class HitTest : public UiFixture {};

TEST_F(HitTest, OverAndNotOverRaycastTargets) {
    GameObject* canvas = MakeCanvas();
    Image* a = MakeImage(canvas, Vec2(100, 100), Vec2(200, 100), Colors::White, "A");
    Image* b =
        MakeImage(canvas, Vec2(250, 150), Vec2(200, 100), Colors::White, "B");  // overlaps A, drawn later
    ui.Rebuild();
    // A covers x 100 to 300 and y 100 to 200, B covers x 250 to 450 and y 150 to 250, so (275,
    // 175) lies in both and (150, 150) in A alone.
    EXPECT_TRUE(ui.IsPointerOverUi(Vec2(150, 150)));
    EXPECT_EQ(ui.Raycast(Vec2(150, 150)), a);
    EXPECT_EQ(ui.Raycast(Vec2(275, 175)), b);  // the later sibling is on top
    EXPECT_EQ(ui.RaycastAll(Vec2(275, 175)), (std::vector<Graphic*>{b, a}));
    EXPECT_FALSE(ui.IsPointerOverUi(Vec2(50, 50)));
    EXPECT_FALSE(ui.IsPointerOverUi(Vec2(1000, 1800)));

    // No Rebuild() follows this or the SetActive() below: the hit test has to read both when
    // asked, not from the last layout.
    b->raycastTarget = false;
    EXPECT_EQ(ui.Raycast(Vec2(275, 175)), a);
    a->GetGameObject().SetActive(false);
    EXPECT_FALSE(ui.IsPointerOverUi(Vec2(275, 175)));
}

TEST_F(HitTest, CanvasGroupsAndCanvasesGateHits) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect(canvas, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0), "Panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    MakeImage(panel, Vec2(0), Vec2(100));
    ui.Rebuild();
    EXPECT_TRUE(ui.IsPointerOverUi(Vec2(50, 50)));
    group->blocksRaycasts = false;
    EXPECT_FALSE(ui.IsPointerOverUi(Vec2(50, 50)));
    group->blocksRaycasts = true;
    group->alpha = 0;  // invisible but still catching, as a fading popup does
    ui.Rebuild();
    EXPECT_TRUE(ui.IsPointerOverUi(Vec2(50, 50)));
    canvas->GetComponent<Canvas>()->raycastEnabled = false;
    ui.Rebuild();
    EXPECT_FALSE(ui.IsPointerOverUi(Vec2(50, 50)));
    canvas->GetComponent<Canvas>()->raycastEnabled = true;
    canvas->SetActive(false);
    ui.Rebuild();
    EXPECT_FALSE(ui.IsPointerOverUi(Vec2(50, 50)));
}

TEST_F(HitTest, HigherSortOrderCanvasIsOnTop) {
    GameObject* top = MakeCanvas(5, 0, "Top");
    GameObject* bottom = MakeCanvas(0, 0, "Bottom");  // made later, drawn below
    Image* upper = MakeImage(top, Vec2(0), Vec2(100));
    Image* lower = MakeImage(bottom, Vec2(0), Vec2(200));
    ui.Rebuild();
    // Both images cover (50, 50), but only the 200-wide lower one reaches (150, 150): the top
    // canvas must let through points its graphics miss.
    EXPECT_EQ(ui.Raycast(Vec2(50, 50)), upper);
    EXPECT_EQ(ui.Raycast(Vec2(150, 150)), lower);
}

TEST_F(HitTest, RotatedAndScaledElementsHitTheirShape) {
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, Vec2(500, 500), Vec2(200, 20));
    auto* rt = img->GetComponent<RectTransform>();
    // With a central pivot the position becomes (500 + 200 / 2, 500 + 20 / 2) to keep the same
    // rect. Turned by 90 degrees it covers about x 590 to 610 and y 410 to 610.
    rt->pivot = Vec2(0.5f);
    rt->anchoredPosition = Vec2(600, 510);  // centred at (600, 510)
    img->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 90));
    ui.Rebuild();
    EXPECT_TRUE(ui.IsPointerOverUi(Vec2(600, 590)));   // along the turned length
    EXPECT_FALSE(ui.IsPointerOverUi(Vec2(690, 510)));  // where it was before turning
    // A zero scale has no inverse, so a screen point cannot be mapped back into the rect; the
    // answer must still be a plain no.
    img->GetTransform().SetLocalScale(Vec3(0, 0, 1));
    ui.Rebuild();
    EXPECT_FALSE(ui.IsPointerOverUi(Vec2(600, 510)));  // scaled to nothing catches nothing
}

class Buttons : public UiFixture {};

TEST_F(Buttons, ClickNeedsDownAndUpOverTheSameButton) {
    GameObject* canvas = MakeCanvas();
    int clicksA = 0, clicksB = 0, downs = 0, ups = 0;
    Button* a = MakeButton(canvas, Vec2(0), Vec2(100), &clicksA, "A");
    MakeButton(canvas, Vec2(200, 0), Vec2(100), &clicksB, "B");
    a->onPointerDown.Connect([&] { ++downs; });
    a->onPointerUp.Connect([&] { ++ups; });
    ui.Rebuild();

    // A spans x 0 to 100 and B 200 to 300, so x = 150 is the empty gap used below.
    Tap(Vec2(50, 50));
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    ui.PointerDown(0, Vec2(50, 50));  // down on A, up outside
    ui.PointerMove(0, Vec2(150, 50));
    ui.PointerUp(0, Vec2(150, 50));
    EXPECT_EQ(clicksA, 1);
    // The release is reported to the button that was pressed, wherever the finger lifts; only the
    // click depends on the place.
    EXPECT_EQ(ups, 2);

    ui.PointerDown(0, Vec2(50, 50));  // down on A, up on B
    ui.PointerUp(0, Vec2(250, 50));
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    ui.PointerDown(0, Vec2(150, 50));  // down on nothing, up on A
    ui.PointerUp(0, Vec2(50, 50));
    EXPECT_EQ(clicksA, 1);

    ui.PointerDown(0, Vec2(50, 50));  // leaving and coming back still clicks
    ui.PointerMove(0, Vec2(150, 50));
    ui.PointerMove(0, Vec2(60, 60));
    ui.PointerUp(0, Vec2(60, 60));
    EXPECT_EQ(clicksA, 2);

    // Two fingers: each press is its own.
    ui.PointerDown(1, Vec2(50, 50));
    ui.PointerDown(2, Vec2(250, 50));
    // Finger 2 lifts while finger 1 is still down. With one pressed button shared by all pointers,
    // the second press would replace the first and A would lose its click.
    ui.PointerUp(2, Vec2(250, 50));
    ui.PointerUp(1, Vec2(50, 50));
    EXPECT_EQ(clicksA, 3);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(Buttons, NotInteractableButtonsNeverClick) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, Vec2(0), Vec2(100), &clicks);
    ui.Rebuild();
    b->interactable = false;
    Tap(Vec2(50, 50));
    EXPECT_EQ(clicks, 0);
    // Still in the way: a disabled button blocks what lies below.
    EXPECT_TRUE(ui.IsPointerOverUi(Vec2(50, 50)));

    b->interactable = true;
    // The group sits on the canvas, above the button, whose own flag is true again:
    // IsInteractable() has to join both.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(Vec2(50, 50));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsInteractable());
    group->interactable = true;
    Tap(Vec2(50, 50));
    EXPECT_EQ(clicks, 1);

    // Going inactive between down and up cancels the click.
    ui.PointerDown(0, Vec2(50, 50));
    b->SetEnabled(false);
    ui.PointerUp(0, Vec2(50, 50));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, TintFollowsTheStateOverUnscaledTime) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton(canvas, Vec2(0), Vec2(100), nullptr);
    b->colors.fadeDuration = 0.1f;
    auto* img = b->GetComponent<Image>();
    Time::SetTimeScale(0);  // a paused game still animates its buttons
    world.Frame(1 / 60.0f);
    EXPECT_EQ(img->Tint(), b->colors.normal);
    ui.PointerDown(0, Vec2(50, 50));
    EXPECT_EQ(b->CurrentState(), Selectable::State::Pressed);
    // Enough frames for the 0.1 s fade to run out, so the tint is compared with its end colour.
    world.RunFrames(12);
    EXPECT_NEAR(img->Tint().x, b->colors.pressed.x, 1e-4f);
    ASSERT_FALSE(ui.DrawList().quads.empty());
    EXPECT_NEAR(ui.DrawList().quads[0].color.x, b->colors.pressed.x, 1e-4f);
    ui.PointerUp(0, Vec2(50, 50));
    b->interactable = false;
    world.RunFrames(12);
    EXPECT_NEAR(img->Tint().w, b->colors.disabled.w, 1e-4f);
    Time::SetTimeScale(1);
}

TEST_F(Buttons, ClickHandlerMayDestroyTheButton) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton(canvas, Vec2(0), Vec2(100), nullptr);
    int clicks = 0;
    // The handler runs from inside the button's own click signal, so the button must stay usable
    // until that call returns.
    b->onClick.Connect([&] {
        ++clicks;
        Destroy(&b->GetGameObject());
    });
    ui.Rebuild();
    Tap(Vec2(50, 50));
    // The destroy has taken effect after this frame, so the second tap finds nothing to click.
    world.Frame(1 / 60.0f);
    Tap(Vec2(50, 50));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.IsPointerOverUi(Vec2(50, 50)));
}

class Toggles : public UiFixture {};

TEST_F(Toggles, TapFlipsAndShowsTheGraphic) {
    GameObject* canvas = MakeCanvas();
    Image* bg = MakeImage(canvas, Vec2(0), Vec2(100));
    Image* tick = MakeImage(&bg->GetGameObject(), Vec2(10), Vec2(80));
    // Otherwise the tick, drawn over the background, would be the topmost graphic at the tapped
    // point.
    tick->raycastTarget = false;
    auto* t = bg->GetGameObject().AddComponent<Toggle>();
    t->graphic = tick;
    // Set before the handler is connected, so the recorded values come from the taps alone.
    t->SetIsOn(false);
    std::vector<bool> seen;
    t->onValueChanged.Connect([&](bool on) { seen.push_back(on); });
    ui.Rebuild();
    EXPECT_FALSE(tick->Enabled());
    Tap(Vec2(50, 50));
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(tick->Enabled());
    Tap(Vec2(50, 50));
    EXPECT_FALSE(t->IsOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    t->SetIsOn(true, false);  // quietly
    // False as the second argument skips onValueChanged, yet the tick must still follow the value.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(tick->Enabled());
}

TEST_F(Toggles, GroupKeepsOneOn) {
    GameObject* canvas = MakeCanvas();
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        Image* img = MakeImage(canvas, Vec2(static_cast<float>(i) * 200, 0), Vec2(100));
        t[i] = img->GetGameObject().AddComponent<Toggle>();
        t[i]->SetGroup(group);
    }
    t[0]->SetIsOn(true);
    ui.Rebuild();
    // The toggles start at x 0, 200 and 400, so this hits t[1], and turning it on must turn t[0]
    // off.
    Tap(Vec2(250, 50));
    EXPECT_FALSE(t[0]->IsOn());
    EXPECT_TRUE(t[1]->IsOn());
    EXPECT_EQ(group->ActiveToggle(), t[1]);
    Tap(Vec2(250, 50));  // the last one on stays on
    EXPECT_TRUE(t[1]->IsOn());
    group->allowSwitchOff = true;
    Tap(Vec2(250, 50));
    EXPECT_FALSE(t[1]->IsOn());
    EXPECT_EQ(group->ActiveToggle(), nullptr);
}

}  // namespace
}  // namespace UiTest
