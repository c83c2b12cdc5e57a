/*
 * Builds small canvases, rebuilds the UI and checks the list of quads that comes out: their order,
 * corners, uvs, colours and clip boxes. Later quads lie on top of earlier ones, and two tests
 * check that Raycast agrees with what is drawn. Screen y grows downwards; corner 0 of a box is its
 * top left and corner 2 its bottom right. Changes are followed by Rebuild() before the quads are
 * read, and several tests hold one reference to the quads across rebuilds, which needs the list to
 * stay the same object.
 */
#include <numeric>

#include "UiTestSupport.h"
#include "engine/ui/RectMask.h"

namespace UiTest {
namespace {

class DrawList : public UiFixture {
protected:
    static float QuadArea(const UiQuad& q) {
        // Shoelace over the four corners (a triangle repeats its last corner).
        float a = 0;
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = q.corners[i], n = q.corners[(i + 1) % 4];
            // The winding decides the sign of this sum, which the absolute value below removes.
            // The edge between two equal corners adds zero, so a triangle comes out right.
            a += p.x * n.y - n.x * p.y;
        }
        return std::fabs(a) * 0.5f;
    }
    // This is a plain sum, so it equals the area of a shape only while its quads do not overlap.
    float TotalArea() const {
        float a = 0;
        for (const auto& q : ui.DrawList().quads) a += QuadArea(q);
        return a;
    }
};

TEST_F(DrawList, OrderFollowsHierarchyThenCanvasSortOrder) {
    GameObject* front = MakeCanvas(10, 0, "Front");
    GameObject* back = MakeCanvas(-1, 0, "Back");
    // Each image has a colour of its own, which is how the quads are told apart below.
    Image* parent = MakeImage(front, Vec2(0), Vec2(100), Color(1, 0, 0, 1));
    MakeImage(&parent->GetGameObject(), Vec2(0), Vec2(10), Color(0, 1, 0, 1));
    MakeImage(front, Vec2(0), Vec2(100), Color(0, 0, 1, 1));
    MakeImage(back, Vec2(0), Vec2(100), Color(0.5f, 0.5f, 0.5f, 1));
    ui.Rebuild();
    const auto& q = ui.DrawList().quads;
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].color, Color(0.5f, 0.5f, 0.5f, 1));  // the back canvas first
    EXPECT_EQ(q[1].color, Color(1, 0, 0, 1));           // then parent before child before sibling
    EXPECT_EQ(q[2].color, Color(0, 1, 0, 1));
    EXPECT_EQ(q[3].color, Color(0, 0, 1, 1));

    // Moving a sibling to the front changes the order; raising the back canvas puts it on top.
    parent->GetTransform().SetAsLastSibling();
    back->GetComponent<Canvas>()->sortOrder = 20;
    ui.Rebuild();
    EXPECT_EQ(q[0].color, Color(0, 0, 1, 1));
    EXPECT_EQ(q[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(q[3].color, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(DrawList, NestedCanvasWithOverrideSortingDrawsInItsOwnPlace) {
    GameObject* main = MakeCanvas(0);
    GameObject* popup = MakeRect(main, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0), "Popup");
    auto* nested = popup->AddComponent<Canvas>();
    // By hierarchy the popup would lie under the green image that follows it. Sort order 5 against
    // the main canvas's 0 lifts it above, for drawing and for hits alike.
    nested->overrideSorting = true;
    nested->sortOrder = 5;
    Image* inPopup = MakeImage(popup, Vec2(0), Vec2(100), Color(1, 0, 0, 1));
    MakeImage(main, Vec2(0), Vec2(100), Color(0, 1, 0, 1));  // after the popup in the hierarchy
    ui.Rebuild();
    const auto& q = ui.DrawList().quads;
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(ui.Raycast(Vec2(50, 50)), inPopup);
    nested->overrideSorting = false;
    ui.Rebuild();
    EXPECT_EQ(q[0].color, Color(1, 0, 0, 1));
}

TEST_F(DrawList, SimpleImageQuadHasCornersUvsAndTexture) {
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, Vec2(10, 20), Vec2(300, 100), Color(1, 1, 1, 0.5f));
    // Engine::Image holds the pixels; the unqualified Image is the UI component that shows them.
    img->sprite = std::make_shared<Engine::Image>(4, 4);
    // This screen gives a scale of 0.5, so the box from (10, 20) to (310, 120) becomes (5, 10) to
    // (155, 60).
    ui.SetScreenSize(540, 960);
    ui.Rebuild();
    const auto& q = ui.DrawList().quads.at(0);
    EXPECT_EQ(q.corners[0], Vec2(5, 10));
    EXPECT_EQ(q.corners[2], Vec2(155, 60));
    EXPECT_EQ(q.uv[0], Vec2(0, 0));
    EXPECT_EQ(q.uv[2], Vec2(1, 1));
    EXPECT_EQ(q.texture, img->sprite);
    EXPECT_EQ(q.color.w, 0.5f);
    // clip.z is the width of the clip box, and an image under no mask has none above zero.
    EXPECT_LE(q.clip.z, 0.0f);
}

TEST_F(DrawList, FilledImagesCoverTheirFillAmount) {
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, Vec2(100, 200), Vec2(400, 200));
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float x0, y0, x1, y1;  // expected screen box
        float u0, v0, u1, v1;  // expected uv box
    };
    // The full box runs from x 100 to 500 and y 200 to 400, so a quarter of the width is 100. The
    // uvs are cut by the same share: the picture is cropped, not squeezed.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, 100, 200, 200, 400, 0, 0, 0.25f, 1},
        {Image::FillMethod::Horizontal, 1, 0.25f, 400, 200, 500, 400, 0.75f, 0, 1, 1},
        {Image::FillMethod::Vertical, 0, 0.5f, 100, 300, 500, 400, 0, 0.5f, 1, 1},  // from the bottom
        {Image::FillMethod::Vertical, 1, 0.5f, 100, 200, 500, 300, 0, 0, 1, 0.5f},  // from the top
    };
    for (const auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        ui.Rebuild();
        ASSERT_EQ(ui.DrawList().quads.size(), 1u);
        const auto& q = ui.DrawList().quads[0];
        EXPECT_EQ(q.corners[0], Vec2(c.x0, c.y0));
        EXPECT_EQ(q.corners[2], Vec2(c.x1, c.y1));
        EXPECT_NEAR(q.uv[0].x, c.u0, 1e-6f);
        EXPECT_NEAR(q.uv[0].y, c.v0, 1e-6f);
        EXPECT_NEAR(q.uv[2].x, c.u1, 1e-6f);
        EXPECT_NEAR(q.uv[2].y, c.v1, 1e-6f);
    }

    img->fillMethod = Image::FillMethod::Radial360;
    // An eighth has to cover 10000, half of a 200 by 100 quadrant. The edge of the fill therefore
    // points at the corner of the box then, and not at 45 degrees on the screen.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        img->fillAmount = amount;
        ui.Rebuild();
        EXPECT_NEAR(TotalArea(), 400 * 200 * amount, 1.0f) << amount;
    }
    // A quarter from the bottom, clockwise on screen, covers the bottom-left quadrant.
    img->fillOrigin = 0;
    img->fillAmount = 0.25f;
    ui.Rebuild();
    // (300, 300) is the centre of the box, so the bottom-left quadrant has x up to 300 and y from
    // 300.
    for (const auto& q : ui.DrawList().quads)
        for (const Vec2& p : q.corners) {
            EXPECT_LE(p.x, 300.001f);
            EXPECT_GE(p.y, 299.999f);
        }
    img->fillAmount = 0;
    ui.Rebuild();
    EXPECT_TRUE(ui.DrawList().quads.empty());
}

TEST_F(DrawList, SlicedImageKeepsItsBorders) {
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, Vec2(0), Vec2(300, 100));
    // The borders are left, top, right and bottom in sprite pixels. The nine pieces come row by
    // row, so 0 is the top left, 4 the middle and 8 the bottom right.
    img->SetSprite(std::make_shared<Engine::Image>(40, 40), Vec4(10, 12, 14, 16));
    ui.Rebuild();
    const auto& q = ui.DrawList().quads;
    ASSERT_EQ(q.size(), 9u);
    EXPECT_EQ(q[0].corners[2], Vec2(10, 12));  // top-left corner piece keeps its size
    EXPECT_EQ(q[0].uv[2], Vec2(10 / 40.0f, 12 / 40.0f));
    EXPECT_EQ(q[8].corners[0], Vec2(300 - 14, 100 - 16));
    EXPECT_EQ(q[4].corners[0], Vec2(10, 12));  // the middle stretches
    EXPECT_EQ(q[4].corners[2], Vec2(300 - 14, 100 - 16));
    EXPECT_NEAR(TotalArea(), 300 * 100, 1e-2f);

    // Too small for its borders: they shrink in proportion.
    img->GetComponent<RectTransform>()->sizeDelta = Vec2(12, 100);
    ui.Rebuild();
    // The side borders want 10 + 14 = 24 but have 12, so they are halved and the left one becomes
    // 5.
    EXPECT_NEAR(q[0].corners[2].x, 12 * 10 / 24.0f, 1e-4f);
    img->fillCenter = false;
    img->GetComponent<RectTransform>()->sizeDelta = Vec2(300, 100);
    ui.Rebuild();
    EXPECT_EQ(q.size(), 8u);
}

TEST_F(DrawList, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* canvas = MakeCanvas();
    GameObject* outer = MakeRect(canvas, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0), "Outer");
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = MakeRect(outer, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0), "Inner");
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    MakeImage(inner, Vec2(0), Vec2(10), Color(1, 1, 1, 0.8f));
    ui.Rebuild();
    ASSERT_EQ(ui.DrawList().quads.size(), 1u);
    // Both groups apply: 0.8 * 0.5 * 0.5 = 0.2. Ignoring the parent groups below drops the outer
    // half and gives 0.4.
    EXPECT_NEAR(ui.DrawList().quads[0].color.w, 0.8f * 0.25f, 1e-6f);
    innerGroup->ignoreParentGroups = true;
    ui.Rebuild();
    EXPECT_NEAR(ui.DrawList().quads[0].color.w, 0.8f * 0.5f, 1e-6f);
    // At zero alpha the image yields no quad at all, rather than an invisible one.
    innerGroup->alpha = 0;
    ui.Rebuild();
    EXPECT_TRUE(ui.DrawList().quads.empty());
}

TEST_F(DrawList, RectMaskClipsDrawingAndHits) {
    GameObject* canvas = MakeCanvas();
    Image* viewport = MakeImage(canvas, Vec2(100, 100), Vec2(200, 100));
    viewport->GetGameObject().AddComponent<RectMask>();
    // On the screen this spans x 250 to 350 and the mask ends at 300, so it is kept and carries
    // the mask's box as its clip. The next one begins at 500, wholly outside.
    Image* inside = MakeImage(&viewport->GetGameObject(), Vec2(150, 0), Vec2(100, 50), Colors::Red);
    Image* outside = MakeImage(&viewport->GetGameObject(), Vec2(400, 0), Vec2(100, 50), Colors::Blue);
    ui.Rebuild();
    const auto& q = ui.DrawList().quads;
    ASSERT_EQ(q.size(), 2u);  // the viewport and the straddling child; the far child is dropped
    EXPECT_EQ(q[1].color, Colors::Red);
    EXPECT_EQ(q[1].clip, Vec4(100, 100, 200, 100));
    EXPECT_EQ(ui.Raycast(Vec2(270, 120)), inside);
    EXPECT_EQ(ui.Raycast(Vec2(320, 120)), nullptr);  // part of `inside` beyond the mask
    EXPECT_EQ(ui.Raycast(Vec2(520, 120)), nullptr);
    (void)outside;
}

TEST_F(DrawList, LabelsDrawGlyphsFromTheAtlas) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect(canvas, Vec2(0), Vec2(0), Vec2(0), Vec2(600, 100), Vec2(0), "Label");
    auto* label = go->AddComponent<Label>();
    label->text = "<color=#ff0000>Lv</color> 12";
    label->color = Color(0, 0, 1, 1);
    ui.SetScreenSize(540, 960);  // scale 0.5: text is laid out at 20 px
    ui.Rebuild();
    const auto& q = ui.DrawList().quads;
    // The quads are L, v, 1 and 2: neither the space nor the tag draws anything. The tag's red
    // replaces the label's blue up to the closing tag.
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(q[3].color, Color(0, 0, 1, 1));
    EXPECT_EQ(q[0].texture, ui.Atlas().Pages().at(0));
    EXPECT_EQ(label->LastLayout().fontSize, 20.0f);
    // At scale 0.5 the 600 by 100 label is 300 by 50 on the screen, and the glyphs must stay
    // inside that.
    for (const auto& g : q) {
        EXPECT_GE(g.corners[0].x, 0.0f);
        EXPECT_LE(g.corners[2].x, 300.0f);
        EXPECT_LE(g.corners[2].y, 50.0f);
    }
    // Fading keeps the layout and only changes colours.
    const size_t glyphs = ui.Atlas().GlyphCount();
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    ui.Rebuild();
    EXPECT_EQ(q[3].color.w, 0.5f);
    EXPECT_EQ(ui.Atlas().GlyphCount(), glyphs);

    label->bestFit = true;
    label->maxSize = 200;
    label->minSize = 10;
    ui.Rebuild();
    // Best fit must grow the text, yet the label's height of 100 has to stop it well before
    // maxSize.
    EXPECT_GT(label->ResolvedFontSize(), 40.0f);
    EXPECT_LE(label->ResolvedFontSize(), 100.0f);
}

}  // namespace
}  // namespace UiTest
