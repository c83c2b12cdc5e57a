/*
 * Checks how anchors, pivots, offsets and a canvas scale turn into rectangles on screen, with y
 * growing downwards. The scale arithmetic is tested alone first; the layout tests then build a
 * small tree under a canvas, call Rebuild and compare screen rectangles with numbers worked out by
 * hand. A layout result is read only after a Rebuild that follows the last change to the tree, its
 * transforms or the screen size.
 */
#include "UiTestSupport.h"

namespace UiTest {
namespace {

// The scale is the width ratio and the height ratio blended by match on their logarithms. For 2160
// x 960 the ratios are 2 and 0.5, so a match of 0.5 gives exactly 1, where a plain average would
// give 1.25. When both ratios are equal, as for 720 x 1280, match makes no difference.
TEST(CanvasScaler, BlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},      {{1080, 1920}, 1.0f, 1.0f},  {{540, 960}, 0.5f, 0.5f},
        {{1080, 2400}, 0.0f, 1.0f},      {{1080, 2400}, 1.0f, 1.25f}, {{1080, 2400}, 0.5f, 1.1180340f},
        {{2160, 960}, 0.5f, 1.0f},       {{2160, 960}, 0.0f, 2.0f},   {{2160, 960}, 1.0f, 0.5f},
        {{720, 1280}, 0.3f, 0.6666667f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(c.screen, Vec2(1080, 1920), c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // A screen with no size has no usable ratio or logarithm, so the scale falls back to 1.
    EXPECT_EQ(CanvasScaler::ComputeScaleFactor(Vec2(0, 0), Vec2(1080, 1920), 0.5f), 1.0f);
    CanvasScaler constant;
    constant.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    constant.scaleFactor = 2.0f;
    EXPECT_EQ(constant.ScaleFactorFor(Vec2(123, 456)), 2.0f);
}

class AnchorLayout : public UiFixture {};

TEST_F(AnchorLayout, StretchCornerAndCentreAtSeveralScreens) {
    struct Screen {
        int w, h;
        float match;
        // Expected screen rects: stretch, bottom-right corner, centre.
        float stretch[4], corner[4], centre[4];
    };
    // Sizes and offsets are in canvas units and are multiplied by the scale. At scale 1 the corner
    // rect ends at 1080 - 10 and 1920 - 20, so it starts at 870, 1800. At scale 1.25 the canvas is
    // 864 units wide, and (864 - 10 - 200) * 1.25 gives 817.5.
    const Screen screens[] = {
        {1080, 1920, 0.0f, {10, 20, 1040, 1860}, {870, 1800, 200, 100}, {390, 935, 300, 150}},
        {540, 960, 0.0f, {5, 10, 520, 930}, {435, 900, 100, 50}, {195, 467.5f, 150, 75}},
        // A taller phone matched on width: the canvas grows to 1080 x 2400 units.
        {1080, 2400, 0.0f, {10, 20, 1040, 2340}, {870, 2280, 200, 100}, {390, 1175, 300, 150}},
        // The same phone matched on height: scale 1.25, the canvas is 864 x 1920 units.
        {1080,
         2400,
         1.0f,
         {12.5f, 25, 1030, 2325},
         {817.5f, 2250, 250, 125},
         {352.5f, 1168.75f, 375, 187.5f}},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " match " + std::to_string(s.match));
        GameObject* canvas = MakeCanvas(0, s.match);
        auto* stretch =
            MakeRect(canvas, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0))->GetComponent<RectTransform>();
        // The margins run left, top, right, bottom: 1080 - 10 - 30 leaves a width of 1040, and
        // 1920 - 20 - 40 a height of 1860. They replace the zero size and position passed above.
        stretch->Stretch(Vec4(10, 20, 30, 40));
        auto* corner = MakeRect(canvas, Vec2(1), Vec2(1), Vec2(1), Vec2(200, 100), Vec2(-10, -20))
                           ->GetComponent<RectTransform>();
        auto* centre = MakeRect(canvas, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(300, 150), Vec2(0, 50))
                           ->GetComponent<RectTransform>();
        ui.SetScreenSize(s.w, s.h);
        ui.Rebuild();
        ExpectRect(stretch->ScreenRect(), s.stretch[0], s.stretch[1], s.stretch[2], s.stretch[3]);
        ExpectRect(corner->ScreenRect(), s.corner[0], s.corner[1], s.corner[2], s.corner[3]);
        ExpectRect(centre->ScreenRect(), s.centre[0], s.centre[1], s.centre[2], s.centre[3]);
        Destroy(canvas);
        // No world frame runs in this loop, so the destroyed canvas is flushed by hand before the
        // next one is built.
        world.FlushDestroys();
    }
}

TEST_F(AnchorLayout, MatchHalfUsesTheGeometricMeanScale) {
    GameObject* canvas = MakeCanvas(0, 0.5f);
    auto* rt = MakeRect(canvas, Vec2(0), Vec2(0), Vec2(0), Vec2(100, 100), Vec2(10, 10))
                   ->GetComponent<RectTransform>();
    ui.SetScreenSize(1080, 2400);
    ui.Rebuild();
    const float sf = std::sqrt(1.25f);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), sf, 1e-5f);
    ExpectRect(rt->ScreenRect(), 10 * sf, 10 * sf, 100 * sf, 100 * sf);
    // Whatever the scale, the canvas itself covers the whole screen. Dividing by an irrational
    // scale and multiplying back costs some precision, hence the wider tolerance.
    ExpectRect(canvas->GetComponent<RectTransform>()->ScreenRect(), 0, 0, 1080, 2400, 1e-2f);
}

TEST_F(AnchorLayout, OffsetsAndSizeDeltaAgree) {
    RectTransform rt;
    rt.anchorMin = Vec2(0.2f, 0.1f);
    rt.anchorMax = Vec2(0.8f, 0.9f);
    rt.pivot = Vec2(0.25f, 0.75f);
    // The two offsets are set one after the other, and setting the second must leave the first
    // where it was. The size delta is their difference: -7 - 5 = -12 and -8 - 6 = -14. The pivot
    // differs on each axis, so mixing up x and y would show.
    rt.SetOffsetMin(Vec2(5, 6));
    rt.SetOffsetMax(Vec2(-7, -8));
    EXPECT_NEAR(rt.OffsetMin().x, 5, 1e-5f);
    EXPECT_NEAR(rt.OffsetMin().y, 6, 1e-5f);
    EXPECT_NEAR(rt.OffsetMax().x, -7, 1e-5f);
    EXPECT_NEAR(rt.OffsetMax().y, -8, 1e-5f);
    EXPECT_NEAR(rt.sizeDelta.x, -12, 1e-5f);
    EXPECT_NEAR(rt.sizeDelta.y, -14, 1e-5f);
}

TEST_F(AnchorLayout, NestedRectsFollowTheirParentAndTransformScaleAndRotation) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel =
        MakeRect(canvas, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(600, 400), Vec2(0), "Panel");
    // Child stretched inside the panel with a 50-unit margin.
    auto* inner = MakeRect(panel, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(-100, -100), Vec2(0), "Inner")
                      ->GetComponent<RectTransform>();
    ui.Rebuild();
    // The 600 x 400 panel is centred on the screen, so its top-left corner is at 540 - 300 = 240
    // and 960 - 200 = 760.
    ExpectRect(inner->ScreenRect(), 240 + 50, 760 + 50, 500, 300);

    // Scaling the panel's Transform scales its subtree about the panel's pivot (the screen centre).
    panel->GetTransform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
    ui.Rebuild();
    ExpectRect(inner->ScreenRect(), 540 - 125, 960 - 75, 250, 150);

    // A quarter turn swaps width and height of the screen bounds; positive is counter-clockwise.
    panel->GetTransform().SetLocalScale(Vec3(1));
    panel->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 90));
    ui.Rebuild();
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), 540 - 200, 960 - 300, 400, 600, 1e-2f);
    Vec2 corners[4];
    panel->GetComponent<RectTransform>()->ScreenCorners(corners);
    // The top-left corner turns counter-clockwise on screen: to the bottom-left.
    EXPECT_NEAR(corners[0].x, 540 - 200, 1e-2f);
    EXPECT_NEAR(corners[0].y, 960 + 300, 1e-2f);
}

TEST_F(AnchorLayout, InactiveObjectsAreNotLaidOutOrDrawn) {
    GameObject* canvas = MakeCanvas();
    // The image is switched off before the first Rebuild, so it has never been laid out when the
    // checks below run.
    Image* img = MakeImage(canvas, Vec2(0), Vec2(10));
    img->GetGameObject().SetActive(false);
    ui.Rebuild();
    EXPECT_FALSE(img->GetComponent<RectTransform>()->LaidOut());
    EXPECT_TRUE(ui.DrawList().quads.empty());
    img->GetGameObject().SetActive(true);
    ui.Rebuild();
    // The one quad is the image's; the canvas object adds none of its own.
    EXPECT_EQ(ui.DrawList().quads.size(), 1u);
    EXPECT_EQ(ui.DrawList().screenWidth, 1080);
    EXPECT_EQ(ui.DrawList().screenHeight, 1920);
}

}  // namespace
}  // namespace UiTest
