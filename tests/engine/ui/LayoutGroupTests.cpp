/*
 * Lays out small panels with row, column and grid groups, size fitters and labels, and checks the
 * resulting rects against sums done by hand. Most tests get a panel and its children from Panel(),
 * add a group to it, set its fields and call ui.Rebuild(), which writes the child rects that are
 * then read. Expected rects are x, y, width and height on the screen, with y growing downwards.
 */
#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace UiTest {
namespace {

class LayoutGroups : public UiFixture {
protected:
    // A 400 x 300 panel at the canvas's top-left, with n children of the given size.
    GameObject* Panel(std::vector<Vec2> childSizes, std::vector<RectTransform*>& children) {
        // Every call makes a canvas of its own, the root above the returned panel. Children are
        // appended and the vector is not cleared, so pass an empty one for indices to match
        // childSizes.
        GameObject* canvas = MakeCanvas();
        GameObject* panel = MakeRect(canvas, Vec2(0), Vec2(0), Vec2(0), Vec2(400, 300), Vec2(0), "Panel");
        for (size_t i = 0; i < childSizes.size(); ++i) {
            // Anchors the group will override, to show it takes over.
            GameObject* c =
                MakeRect(panel, Vec2(0.5f), Vec2(1.0f), Vec2(0.5f), childSizes[i], Vec2(77, 77), "Child");
            children.push_back(c->GetComponent<RectTransform>());
        }
        return panel;
    }
};

TEST_F(LayoutGroups, HorizontalPlacesChildrenWithSpacingPaddingAndAlignment) {
    struct Case {
        TextAnchor align;
        float firstX, y1, y2;
    };
    // Children 100x50 and 80x70, spacing 10, padding l5 r15 t7 b13: inner 380 x 280, used 190 wide.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 5, 7, 7},
        {TextAnchor::MiddleCenter, 5 + 95, 7 + 115, 7 + 105},
        {TextAnchor::LowerRight, 5 + 190, 7 + 230, 7 + 210},
    };
    // The spare width is 380 - 190 = 190, so centring adds 95 and right alignment all 190. Across
    // the row each child is aligned by itself: the 50-high one has 230 spare, the 70-high one 210,
    // which gives 115 and 105 in the middle.
    for (const auto& c : cases) {
        std::vector<RectTransform*> ch;
        GameObject* panel = Panel({{100, 50}, {80, 70}}, ch);
        auto* g = panel->AddComponent<HorizontalLayoutGroup>();
        g->spacing = 10;
        g->padding = Padding{5, 15, 7, 13};
        g->childAlignment = c.align;
        ui.Rebuild();
        ExpectRect(ch[0]->ScreenRect(), c.firstX, c.y1, 100, 50);
        // The second child starts after the first one's width and the spacing, 100 + 10.
        ExpectRect(ch[1]->ScreenRect(), c.firstX + 110, c.y2, 80, 70);
        // Removes the whole canvas at once, so the next case does not lay out or draw beside the
        // last.
        Destroy(&panel->GetTransform().Root()->GetGameObject());
        world.FlushDestroys();
    }
}

TEST_F(LayoutGroups, ControlledSizesExpandToFillTheRow) {
    std::vector<RectTransform*> ch;
    GameObject* panel = Panel({{100, 50}, {100, 50}, {100, 50}}, ch);
    auto* g = panel->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 20;
    g->controlChildWidth = g->controlChildHeight = true;
    g->childForceExpandWidth = g->childForceExpandHeight = true;
    for (auto* c : ch) c->GetGameObject().AddComponent<LayoutElement>()->preferredWidth = 100;
    ui.Rebuild();
    ui.Rebuild();  // a second pass must not feed the sizes it wrote back into the preferences
    // The preferred widths and gaps take 340 of 400; the 60 left over is shared as 20 each, so
    // every child is 120 wide and they start at 0, 140 and 280.
    const float w = (400 - 40) / 3.0f;
    for (int i = 0; i < 3; ++i)
        ExpectRect(ch[static_cast<size_t>(i)]->ScreenRect(), static_cast<float>(i) * (w + 20), 0, w, 300);

    // A flexible child takes all the spare room when the others are not forced.
    g->childForceExpandWidth = false;
    ch[1]->GetGameObject().GetComponent<LayoutElement>()->flexibleWidth = 1;
    ui.Rebuild();
    // Now the middle child gets all 60: it starts at 100 + 20 and is 160 wide, which puts the last
    // one at 300.
    ExpectRect(ch[0]->ScreenRect(), 0, 0, 100, 300);
    ExpectRect(ch[1]->ScreenRect(), 120, 0, 400 - 40 - 200, 300);
    ExpectRect(ch[2]->ScreenRect(), 400 - 100, 0, 100, 300);
}

TEST_F(LayoutGroups, VerticalStacksAndSkipsIgnoredAndInactiveChildren) {
    std::vector<RectTransform*> ch;
    GameObject* panel = Panel({{100, 40}, {120, 60}, {50, 50}, {90, 30}}, ch);
    auto* g = panel->AddComponent<VerticalLayoutGroup>();
    g->spacing = 5;
    g->childAlignment = TextAnchor::UpperCenter;
    // Two ways out of the stack: this child stays active but is left where it is, the next is
    // switched off. Neither may leave a gap or an extra spacing.
    ch[1]->GetGameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    ch[2]->GetGameObject().SetActive(false);
    ui.Rebuild();
    // Centred in 400, the children start at (400 - 100) / 2 = 150 and (400 - 90) / 2 = 155; the
    // second follows at 40 + 5.
    ExpectRect(ch[0]->ScreenRect(), 150, 0, 100, 40);
    ExpectRect(ch[3]->ScreenRect(), 155, 45, 90, 30);
    // The ignored child keeps its own anchors and position (centre-bottom anchors, offset 77).
    EXPECT_EQ(ch[1]->anchoredPosition, Vec2(77, 77));
}

TEST_F(LayoutGroups, GridFillsRowsOfCells) {
    std::vector<RectTransform*> ch;
    GameObject* panel = Panel(std::vector<Vec2>(7, Vec2(1, 1)), ch);
    auto* g = panel->AddComponent<GridLayoutGroup>();
    g->cellSize = Vec2(100, 80);
    g->spacing = Vec2(10, 20);
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    ui.Rebuild();
    // A step is cell plus spacing, 110 by 100, so child 5 is in column 2 of row 1, at (220, 100).
    for (int i = 0; i < 7; ++i) {
        const float x = static_cast<float>(i % 3) * 110, y = static_cast<float>(i / 3) * 100;
        ExpectRect(ch[static_cast<size_t>(i)]->ScreenRect(), x, y, 100, 80);
    }
    // Flexible columns: as many 100-wide cells as fit in 400 with 10 spacing is 3.
    g->constraint = GridLayoutGroup::Constraint::Flexible;
    // GridShape() returns columns, then rows. Four columns need 4 * 100 + 3 * 10 = 430, so 429
    // still gives three, and seven cells then take three rows, or two with four columns.
    EXPECT_EQ(g->GridShape(7, Vec2(400, 300)), glm::ivec2(3, 3));
    EXPECT_EQ(g->GridShape(7, Vec2(429, 300)), glm::ivec2(3, 3));
    EXPECT_EQ(g->GridShape(7, Vec2(430, 300)), glm::ivec2(4, 2));
}

TEST_F(LayoutGroups, ContentSizeFitterSizesARowToItsChildren) {
    std::vector<RectTransform*> ch;
    GameObject* panel = Panel({{100, 50}, {150, 60}, {120, 40}}, ch);
    auto* g = panel->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    g->padding = Padding{20, 30, 5, 5};
    auto* fit = panel->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    ui.Rebuild();
    // The fitter replaces the panel's 400 x 300 with what the group on the same object asks for:
    // 440 wide, and the tallest child plus padding high, 60 + 5 + 5.
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), 0, 0, 20 + 100 + 150 + 120 + 20 + 30, 70);
    ExpectRect(ch[2]->ScreenRect(), 20 + 100 + 150 + 20, 5, 120, 40);
}

TEST_F(LayoutGroups, LabelsReportTheirTextSize) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect(canvas, Vec2(0), Vec2(0), Vec2(0), Vec2(10, 10), Vec2(0), "Label");
    auto* label = go->AddComponent<Label>();
    label->text = "Level 12";
    // Without this the 10-wide starting rect could break the text, and the width would no longer
    // be that of one line.
    label->wrap = false;
    auto* fit = go->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    ui.Rebuild();
    TextSettings s;
    s.fontSize = label->fontSize;
    const float expected = MeasureText(ui.Fonts(), "Level 12", s).x;
    EXPECT_NEAR(go->GetComponent<RectTransform>()->Size().x, expected, 0.01f);
}

}  // namespace
}  // namespace UiTest
