/*
 * Drives a horizontal scroll view with simulated fingers and checks where its content ends up.
 * Pointer calls go to the interface system, world frames let the scroll view act on them, and the
 * tests then read the content's left edge on screen. That edge is at 100 when the row is at its
 * start and at 100 - 990 = -890 when it is at its end.
 */
#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace UiTest {
namespace {

// A 500 x 200 viewport at (100, 100) holding a row of ten 140-wide items with 10 spacing: the
// content is 1490 wide, so it scrolls by 990.
class ScrollRow : public UiFixture {
protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas();
        Image* view = MakeImage(canvas, Vec2(100, 100), Vec2(500, 200), Colors::White, "Viewport");
        view->GetGameObject().AddComponent<RectMask>();
        scroll = view->GetGameObject().AddComponent<ScrollRect>();
        // Anchored to the viewport's left edge and stretched over its height. With the pivot on
        // the left too, the width set by the fitter grows to the right and the left edge stays at
        // 100.
        GameObject* content =
            MakeRect(&view->GetGameObject(), Vec2(0), Vec2(0, 1), Vec2(0, 0.5f), Vec2(0), Vec2(0), "Content");
        auto* row = content->AddComponent<HorizontalLayoutGroup>();
        row->spacing = 10;
        content->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i)
            items.push_back(MakeButton(content, Vec2(0), Vec2(140, 200), &clicks, "Item"));
        scroll->content = content->GetComponent<RectTransform>();
        contentRect = scroll->content.Get();
        // The layout group and the fitter need a layout pass before the content has its 1490
        // width, so one frame runs before any test body.
        world.Frame(1 / 60.0f);
    }

    // Drags from the viewport's centre in equal moves with a frame after each, so the scroll view
    // sees motion spread over time. DragBy(-300, 5) moves 60 to the left per frame. The release is
    // at the last point and no frame follows it, so the caller decides how long to wait.
    void DragBy(float dx, int steps = 10) {
        const Vec2 start(350, 200);
        ui.PointerDown(0, start);
        for (int i = 1; i <= steps; ++i) {
            ui.PointerMove(0, start + Vec2(dx * static_cast<float>(i) / static_cast<float>(steps), 0));
            world.Frame(1 / 60.0f);
        }
        ui.PointerUp(0, start + Vec2(dx, 0));
    }

    float ContentLeft() const { return contentRect->ScreenRect().min.x; }

    ScrollRect* scroll = nullptr;
    RectTransform* contentRect = nullptr;
    std::vector<Button*> items;
    // Shared by all ten buttons: it tells that a click happened, not on which item.
    int clicks = 0;
};

TEST_F(ScrollRow, ContentIsSizedAndStartsAtTheLeft) {
    ExpectRect(contentRect->ScreenRect(), 100, 100, 1490, 200);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRow, ClampedNeverPassesTheEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    // Far more than the 990 there is to scroll, so the clamp decides where the row stops. Inertia
    // is off, so nothing moves it after the release.
    DragBy(-3000);
    world.RunFrames(5);
    EXPECT_NEAR(ContentLeft(), 100 - 990, 1e-3f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1.0f, 1e-5f);
    DragBy(4000);
    world.RunFrames(5);
    EXPECT_NEAR(ContentLeft(), 100, 1e-3f);
}

TEST_F(ScrollRow, ElasticStretchesPastTheEndAndSpringsBack) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    const Vec2 start(350, 200);
    ui.PointerDown(0, start);
    // Moved by hand instead of with DragBy, because the stretch has to be measured while the
    // finger is still down.
    ui.PointerMove(0, start + Vec2(200, 0));
    world.Frame(1 / 60.0f);
    const float stretched = ContentLeft() - 100;
    EXPECT_GT(stretched, 0.0f);
    EXPECT_LT(stretched, 200.0f);  // the rubber band gives less than the finger moved
    ui.PointerUp(0, start + Vec2(200, 0));
    world.RunFrames(120);
    EXPECT_NEAR(ContentLeft(), 100, 0.5f);
}

TEST_F(ScrollRow, InertiaCarriesOnAfterRelease) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    DragBy(-300, 5);
    const float atRelease = ContentLeft();
    EXPECT_LT(scroll->Velocity().x, 0.0f);
    world.RunFrames(10);
    EXPECT_LT(ContentLeft(), atRelease);
    world.RunFrames(600);
    // An exact zero: the slowing speed has to come to a full stop, not just become very small.
    EXPECT_EQ(scroll->Velocity().x, 0.0f);
    EXPECT_GE(ContentLeft(), 100 - 990 - 1e-3f);
}

TEST_F(ScrollRow, DraggingCancelsTheButtonPressAndTapsStillClick) {
    DragBy(-100);
    EXPECT_EQ(clicks, 0);
    // Ends any glide left over from the drag, so the row is at rest when its position is read for
    // the tap.
    scroll->StopMovement();
    world.RunFrames(60);
    Tap(Vec2(contentRect->ScreenRect().min.x + 570, 200));  // the fifth item, wherever it is now
    EXPECT_EQ(clicks, 1);
    // A tap on the part of the row hidden by the mask hits nothing.
    EXPECT_EQ(ui.Raycast(Vec2(650, 200)), nullptr);
}

TEST_F(ScrollRow, NormalizedPositionMovesTheContent) {
    scroll->SetHorizontalNormalizedPosition(0.5f);
    world.Frame(1 / 60.0f);
    EXPECT_NEAR(ContentLeft(), 100 - 495, 1e-3f);
    // Starts outside the 0 to 1 range, so a missing call would show. No frame runs before the
    // check: the setter itself has to notify.
    float seen = -1;
    scroll->onValueChanged.Connect([&](Vec2 v) { seen = v.x; });
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(seen, 1.0f, 1e-5f);
}

TEST_F(ScrollRow, SnappingCentresTheNearestItem) {
    scroll->snapping = true;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    DragBy(-200);
    world.RunFrames(120);
    // The index is asked for, not assumed: if the row followed the full 200, the centres of items
    // 2 and 3 would be at 270 and 420, almost equally far from the viewport's centre at 350.
    const int index = scroll->NearestChildIndex();
    ASSERT_GE(index, 0);
    const UiRect item = items[static_cast<size_t>(index)]->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(item.Center().x, 350, 0.5f);
}

TEST_F(ScrollRow, VerticalMovesDoNotDragAHorizontalRow) {
    const float before = ContentLeft();
    ui.PointerDown(0, Vec2(350, 200));
    // Only 2 sideways against 60 down: not even those 2 may reach the content.
    ui.PointerMove(0, Vec2(352, 260));
    world.Frame(1 / 60.0f);
    ui.PointerUp(0, Vec2(352, 260));
    EXPECT_EQ(ContentLeft(), before);
}

}  // namespace
}  // namespace UiTest
