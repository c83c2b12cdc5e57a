/*
 * Checks that keeping layouts between frames gives the same result as laying everything out every
 * frame, and that it saves the work it should. Play() builds the same Screen in a fresh world,
 * applies one change from the table after some settled frames, and records what Look() sees after
 * each rebuild. The test plays each change twice, once with kept layouts and once in full, and
 * Difference() must find nothing between the two runs at any frame. The layout counters of the
 * kept run are then held against the Reach the table gives for that change.
 */
#include <algorithm>
#include <functional>
#include <memory>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteFactory.h"

namespace UiTest {
namespace {

// A screen with every part layout reads: a scaled canvas, a row that sizes labels to their text, a
// wrapping label that sizes itself, a column holding a grid, a fading group, a clipped view, a
// canvas that sorts on its own inside the first, a second canvas on top and a button.
struct Screen {
    // Filled in the order the objects are made, which is the same in every world, so an index
    // names the same object in both runs and is the number Difference() reports.
    std::vector<RectTransform*> rects;
    GameObject* main = nullptr;
    GameObject* top = nullptr;
    GameObject* row = nullptr;
    GameObject* column = nullptr;
    GameObject* view = nullptr;
    Label* rowLabel = nullptr;
    Label* freeLabel = nullptr;
    Label* fitted = nullptr;
    CanvasGroup* fade = nullptr;
    Engine::Ui::Image* panel = nullptr;
    Engine::Ui::Image* cell = nullptr;
    Engine::Ui::Image* viewContent = nullptr;
    LayoutElement* element = nullptr;
    HorizontalLayoutGroup* rowGroup = nullptr;
    Canvas* inner = nullptr;
    UiSystem* ui = nullptr;

    // Objects under a canvas are to be made through this, so that their rects are recorded and
    // compared; one made another way would go unchecked.
    GameObject* Rect(GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 pos, const char* name) {
        GameObject* go = CreateUiObject(name, parent);
        RectTransform* rt = RectOf(go);
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->sizeDelta = size;
        rt->anchoredPosition = pos;
        rects.push_back(rt);
        return go;
    }
    Label* Text(GameObject* parent, const char* text, const char* name) {
        GameObject* go = Rect(parent, Vec2(0), Vec2(0), Vec2(200, 60), Vec2(0), name);
        auto* l = go->AddComponent<Label>();
        l->text = text;
        l->fontSize = 36;
        return l;
    }

    void Build(UiSystem& system) {
        ui = &system;
        main = CreateUiObject("Main");
        // The two canvas roots have no parent rect to be placed in and are made without Rect(), so
        // they are recorded by hand.
        rects.push_back(RectOf(main));
        main->AddComponent<Canvas>();
        // A blend of width and height, so the ScreenSize change, which takes the width to 0.667
        // and the height to 0.833 of what they were, works on the scale through both.
        main->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.3f;

        GameObject* panelGo = Rect(main, Vec2(0.1f, 0.05f), Vec2(0.9f, 0.6f), Vec2(0), Vec2(0, 20), "Panel");
        panel = panelGo->AddComponent<Engine::Ui::Image>();
        panel->SetSprite(SpriteFactory::RoundedRect(16));

        row = Rect(panelGo, Vec2(0), Vec2(1, 0), Vec2(-40, 90), Vec2(0, 60), "Row");
        rowGroup = row->AddComponent<HorizontalLayoutGroup>();
        rowGroup->spacing = 12;
        rowGroup->controlChildWidth = true;
        rowGroup->controlChildHeight = true;
        rowGroup->padding = Padding{10, 10, 5, 5};
        rowLabel = Text(row, "Coins 120", "RowLabel");
        Text(row, "x2", "RowTail");
        // The only child of the row with a flexible width: it takes the spare room until the
        // LayoutElement change sets that to 0.
        GameObject* spacer = Rect(row, Vec2(0), Vec2(0), Vec2(10), Vec2(0), "Spacer");
        element = spacer->AddComponent<LayoutElement>();
        element->preferredWidth = 80;
        element->flexibleWidth = 1;

        // Both anchors are one point, so the width stays 400 while the fitter replaces the height
        // of 10 with that of the wrapped text. Longer text therefore changes the rect.
        GameObject* fittedGo = Rect(panelGo, Vec2(0.5f, 0.3f), Vec2(0.5f, 0.3f), Vec2(400, 10), Vec2(0), "Fitted");
        fitted = fittedGo->AddComponent<Label>();
        fitted->text = "A long line that wraps over the width it is given";
        fitted->fontSize = 30;
        auto* fitter = fittedGo->AddComponent<ContentSizeFitter>();
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

        column = Rect(panelGo, Vec2(0, 0.5f), Vec2(0.5f, 1), Vec2(0), Vec2(0), "Column");
        auto* columnGroup = column->AddComponent<VerticalLayoutGroup>();
        columnGroup->spacing = 8;
        columnGroup->controlChildHeight = true;
        columnGroup->controlChildWidth = true;
        Text(column, "Best 42", "ColumnLabel");
        GameObject* grid = Rect(column, Vec2(0), Vec2(0), Vec2(100), Vec2(0), "Grid");
        auto* gridGroup = grid->AddComponent<GridLayoutGroup>();
        gridGroup->cellSize = Vec2(60, 40);
        gridGroup->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        gridGroup->constraintCount = 3;
        // Five cells in three columns leave the last row part filled. The red channel runs 0, 0.2,
        // 0.4, 0.6, 0.8, so cells that swapped places would show in the quads, and the 1 x 1 size
        // gives way to the grid's cell size.
        for (int i = 0; i < 5; ++i) {
            GameObject* c = Rect(grid, Vec2(0), Vec2(0), Vec2(1), Vec2(0), "Cell");
            Engine::Ui::Image* img = c->AddComponent<Engine::Ui::Image>();
            img->color = Color(0.2f * static_cast<float>(i), 0.5f, 0.5f, 1);
            if (i == 1) cell = img;
        }

        GameObject* fadeGo = Rect(main, Vec2(0, 0.65f), Vec2(1, 0.8f), Vec2(0), Vec2(0), "Fade");
        fade = fadeGo->AddComponent<CanvasGroup>();
        fade->alpha = 0.8f;
        // No layout group or fitter sits above or on this label, so its rect does not depend on
        // its text. That is why FreeText reaches nothing while RowText lays out a part.
        freeLabel = Text(fadeGo, "Distance 10 m", "Free");
        RectOf(&freeLabel->GetGameObject())->sizeDelta = Vec2(500, 80);

        view = Rect(main, Vec2(0.1f, 0.82f), Vec2(0.9f, 0.95f), Vec2(0), Vec2(0), "View");
        view->AddComponent<RectMask>();
        view->AddComponent<Engine::Ui::Image>()->color = Color(0, 0, 0, 0.3f);
        // Shifted past the view's left edge, so the mask has something to cut. The Position and
        // ThreePlaces changes slide it, and MaskClosed shrinks the view to no height by bringing
        // both y anchors to 0.82.
        GameObject* content = Rect(view, Vec2(0), Vec2(0, 1), Vec2(1600, 0), Vec2(-200, 0), "Content");
        viewContent = content->AddComponent<Engine::Ui::Image>();
        viewContent->sprite = SpriteFactory::Circle(64);

        GameObject* innerGo = Rect(main, Vec2(0.6f, 0.6f), Vec2(0.6f, 0.6f), Vec2(300, 200), Vec2(0), "Inner");
        inner = innerGo->AddComponent<Canvas>();
        // Order 3 puts this canvas above Top, which has order 1; the SortOrder change to -2 drops
        // it below.
        inner->overrideSorting = true;
        inner->sortOrder = 3;
        innerGo->AddComponent<Engine::Ui::Image>()->color = Colors::Green;

        top = CreateUiObject("Top");
        rects.push_back(RectOf(top));
        top->AddComponent<Canvas>()->sortOrder = 1;
        top->AddComponent<CanvasScaler>();
        GameObject* buttonGo = Rect(top, Vec2(0.5f, 0.9f), Vec2(0.5f, 0.9f), Vec2(300, 120), Vec2(0), "Button");
        buttonGo->AddComponent<Engine::Ui::Image>();
        buttonGo->AddComponent<Button>()->colors.fadeDuration = 0.5f;
    }
};

// Everything a reader of layout sees after a frame: every rect, the quads drawn and what a finger
// hits across the screen.
struct Seen {
    // Compared with the default ==, so the floats must be equal bit for bit in effect: a kept rect
    // may not drift even slightly from a full layout.
    struct Rect {
        UiRect local, inParent;
        glm::mat3 toScreen;
        Vec2 sizeDelta, anchoredPosition;
        bool laidOut;
        bool operator==(const Rect&) const = default;
    };
    std::vector<Rect> rects;
    std::vector<UiQuad> quads;
    // Each world makes its own pictures: a quad's texture is told by the order it first appears in.
    std::vector<int> textures;
    std::vector<std::string> hits;
    std::vector<float> scales;
};

Seen Look(Screen& s) {
    Seen out;
    for (RectTransform* rt : s.rects)
        out.rects.push_back(Seen::Rect{rt->LocalRect(), rt->RectInParent(), rt->LocalToScreen().m, rt->sizeDelta,
                                       rt->anchoredPosition, rt->LaidOut()});
    out.quads = s.ui->DrawList().quads;
    std::vector<const Engine::Image*> distinct;
    // The index is taken before the push, so a new texture gets the count of those seen so far:
    // textures P, Q, P give 0, 1, 0. Comparing pointers would fail, as the two runs live in
    // different worlds.
    for (const UiQuad& q : out.quads) {
        const auto at = std::find(distinct.begin(), distinct.end(), q.texture.get());
        out.textures.push_back(static_cast<int>(at - distinct.begin()));
        if (at == distinct.end()) distinct.push_back(q.texture.get());
    }
    const Vec2 screen = s.ui->ScreenSize();
    // Probes the centres of a 24 x 40 grid. At 1080 x 1920 a step is 45 by 48, so the first probe
    // is (22.5, 24); the grid follows the screen when its size changes. Hits are kept by name
    // because the objects differ between worlds.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 24; ++x) {
            const Graphic* g = s.ui->Raycast(Vec2((static_cast<float>(x) + 0.5f) * screen.x / 24.0f,
                                                  (static_cast<float>(y) + 0.5f) * screen.y / 40.0f));
            out.hits.push_back(g ? g->GetGameObject().Name() : std::string("-"));
        }
    }
    out.scales = {s.main->GetComponent<Canvas>()->ScaleFactor(), s.top->GetComponent<Canvas>()->ScaleFactor()};
    return out;
}

// Compares two looks, naming the first difference.
std::string Difference(const Seen& a, const Seen& b) {
    // An empty string means no difference. Counts are compared before the elements, as the loops
    // index b with the size of a.
    if (a.rects.size() != b.rects.size()) return "rect count";
    for (size_t i = 0; i < a.rects.size(); ++i)
        if (!(a.rects[i] == b.rects[i])) return "rect " + std::to_string(i);
    if (a.quads.size() != b.quads.size()) return "quad count";
    for (size_t i = 0; i < a.quads.size(); ++i) {
        const UiQuad &p = a.quads[i], &q = b.quads[i];
        for (int k = 0; k < 4; ++k)
            if (p.corners[k] != q.corners[k] || p.uv[k] != q.uv[k]) return "quad " + std::to_string(i);
        if (p.color != q.color || p.clip != q.clip) return "quad " + std::to_string(i);
    }
    if (a.textures != b.textures) return "textures";
    if (a.hits != b.hits) return "hits";
    if (a.scales != b.scales) return "scale factors";
    return "";
}

// How much of the screen a change must lay out again: nothing, some subtrees, or a whole canvas.
enum class Reach { None, Part, Canvas };

struct LayoutChange {
    // Also becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    std::function<void(Screen&)> apply;
    Reach reach;
};
// Switching things on or off, moving them in the tree, adding a component, the sort order and the
// screen size reach a whole canvas. Values edited in place on a rect, label, group or layout
// element reach a part, or nothing where no rect depends on them, as with FreeText and FreeColour.
// A new row needs the reach the counters are to show.
const LayoutChange LayoutChanges[] = {
    {"RowText", [](Screen& s) { s.rowLabel->text = "Coins 120000"; }, Reach::Part},
    {"RowFontSize", [](Screen& s) { s.rowLabel->fontSize = 50; }, Reach::Part},
    {"FittedText", [](Screen& s) { s.fitted->text += " and then some more words to wrap"; }, Reach::Part},
    {"FreeText", [](Screen& s) { s.freeLabel->text = "Distance 11 m"; }, Reach::None},
    {"FreeColour", [](Screen& s) { s.freeLabel->color = Colors::Red; }, Reach::None},
    {"Deactivated", [](Screen& s) { s.rowLabel->GetGameObject().SetActive(false); }, Reach::Canvas},
    {"ParentDeactivated", [](Screen& s) { s.column->SetActive(false); }, Reach::Canvas},
    {"Disabled", [](Screen& s) { s.panel->SetEnabled(false); }, Reach::Canvas},
    {"Anchor", [](Screen& s) { RectOf(&s.panel->GetGameObject())->anchorMax.x = 0.7f; }, Reach::Part},
    {"Pivot", [](Screen& s) { RectOf(&s.freeLabel->GetGameObject())->pivot = Vec2(0); }, Reach::Part},
    {"Size", [](Screen& s) { RectOf(&s.freeLabel->GetGameObject())->sizeDelta.x = 320; }, Reach::Part},
    {"Position", [](Screen& s) { RectOf(&s.viewContent->GetGameObject())->anchoredPosition.x = -260; }, Reach::Part},
    {"Scale", [](Screen& s) { s.panel->GetTransform().SetLocalScale(Vec3(0.8f, 0.8f, 1)); }, Reach::Part},
    {"Alpha", [](Screen& s) { s.fade->alpha = 0.25f; }, Reach::Part},
    {"Parent", [](Screen& s) { s.freeLabel->GetTransform().SetParent(&s.row->GetTransform(), false); }, Reach::Canvas},
    {"SiblingOrder", [](Screen& s) { s.rowLabel->GetTransform().SetAsLastSibling(); }, Reach::Canvas},
    {"ScreenSize", [](Screen& s) { s.ui->SetScreenSize(720, 1600); }, Reach::Canvas},
    {"LayoutElement", [](Screen& s) { s.element->flexibleWidth = 0; }, Reach::Part},
    {"LayoutSpacing", [](Screen& s) { s.rowGroup->spacing = 30; }, Reach::Part},
    {"RaycastTarget", [](Screen& s) { s.panel->raycastTarget = false; }, Reach::Part},
    {"SortOrder", [](Screen& s) { s.inner->sortOrder = -2; }, Reach::Canvas},
    {"SpriteInGroup", [](Screen& s) { s.cell->sprite = SpriteFactory::Circle(30); }, Reach::Part},
    {"ComponentAdded", [](Screen& s) { s.row->AddComponent<CanvasGroup>()->alpha = 0.5f; }, Reach::Canvas},
    {"MaskClosed", [](Screen& s) { RectOf(s.view)->anchorMax.y = 0.82f; }, Reach::Part},
    {"ThreePlaces",
     [](Screen& s) {
         // Three separate subtrees of the same canvas, under Panel, Fade and View: still one
         // canvas, laid out in part.
         s.rowLabel->text = "Coins 9";
         RectOf(&s.freeLabel->GetGameObject())->sizeDelta.y = 30;
         RectOf(&s.viewContent->GetGameObject())->anchoredPosition.x = 0;
     },
     Reach::Part},
};

void PrintTo(const LayoutChange& c, std::ostream* os) {
    *os << c.name;
}

class KeptLayout : public ::testing::TestWithParam<LayoutChange> {};

// Frames 0 to 3 play the untouched screen, the change comes just before the rebuild of frame 4,
// and frames 5 to 9 give it time to settle again.
constexpr int SettleFrames = 4;
constexpr int Frames = SettleFrames + 6;

// Plays the frames in a world of its own: with kept layouts, or laid out in full every frame.
std::vector<Seen> Play(const LayoutChange& change, bool always, std::vector<UiSystem::LayoutStats>* stats) {
    // A world for each run, so no layout kept by one can reach the other.
    World world;
    UiSystem& ui = world.System<UiSystem>();
    ui.SetScreenSize(1080, 1920);
    std::string error;
    // EXPECT and not ASSERT, which returns without a value and so cannot be used in a function
    // that returns one.
    EXPECT_TRUE(ui.LoadFonts(VANTOR_FONTS_DIR, &error)) << error;
    // Set before the screen is built, so the full run never uses a kept layout, not even in its
    // first frames.
    ui.SetAlwaysLayOut(always);
    Screen s;
    s.Build(ui);
    std::vector<Seen> seen;
    for (int frame = 0; frame < Frames; ++frame) {
        // Applied ahead of Rebuild(), so the entry at index SettleFrames is the first to show the
        // change in both the looks and the stats.
        if (frame == SettleFrames) change.apply(s);
        ui.Rebuild();
        if (stats) stats->push_back(ui.LastLayoutStats());
        seen.push_back(Look(s));
    }
    return seen;
}

TEST_P(KeptLayout, EveryFrameMatchesAFullLayout) {
    std::vector<UiSystem::LayoutStats> stats;
    const std::vector<Seen> kept = Play(GetParam(), false, &stats);
    std::vector<UiSystem::LayoutStats> fullStats;
    const std::vector<Seen> full = Play(GetParam(), true, &fullStats);
    ASSERT_EQ(kept.size(), full.size());
    for (size_t f = 0; f < kept.size(); ++f) EXPECT_EQ(Difference(kept[f], full[f]), "") << "frame " << f;

    // Settled before the change: the last frame before it compared both canvases and laid out none.
    const UiSystem::LayoutStats& settled = stats[SettleFrames - 1];
    // Screen has three Canvas components, but the nested one is counted with Main, which leaves
    // two.
    EXPECT_EQ(settled.canvases, 2);
    EXPECT_EQ(settled.canvasesLaidOut, 0);
    EXPECT_EQ(settled.objectsLaidOut, 0);
    // Screen makes 22 objects. This bound shows that the zeros above come from comparing them and
    // not from skipping the frame.
    EXPECT_GT(settled.objectsCompared, 20);
    // The change is laid out as far as it reaches, and no further.
    const UiSystem::LayoutStats& changed = stats[SettleFrames];
    const UiSystem::LayoutStats& whole = fullStats[SettleFrames];
    switch (GetParam().reach) {
        case Reach::None:
            EXPECT_EQ(changed.canvasesLaidOut, 0);
            break;
        case Reach::Part:
            EXPECT_EQ(changed.canvasesLaidOut, 1);
            EXPECT_EQ(changed.canvasesLaidOutInPart, 1);
            EXPECT_GT(changed.objectsLaidOut, 0);
            // The full run at the same frame is the measure: a part must cost less than
            // everything.
            EXPECT_LT(changed.objectsLaidOut, whole.objectsLaidOut);
            break;
        case Reach::Canvas:
            // At least one and not exactly one, as a new screen size reaches both canvases.
            EXPECT_GE(changed.canvasesLaidOut, 1);
            EXPECT_EQ(changed.canvasesLaidOutInPart, 0);
            break;
    }
    // And it settles again.
    EXPECT_EQ(stats.back().canvasesLaidOut, 0);
    if (GetParam().reach != Reach::None) {
        // Were the change invisible to Look(), the two runs would agree even if the kept layout
        // had missed it, and the match above would prove nothing.
        EXPECT_FALSE(Difference(kept[SettleFrames], kept[SettleFrames - 1]).empty()) << "the change does not show";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptLayout, ::testing::ValuesIn(LayoutChanges),
                         [](const ::testing::TestParamInfo<LayoutChange>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace UiTest
