/*
 * Checks that drawn quads are kept from frame to frame and made again only for the graphics a
 * change reaches. The fixture builds one small screen; Frame() rebuilds and returns a copy of the
 * draw list, and FromScratch() does the same after marking each graphic dirty, which gives the
 * list to compare with. The table of changes runs through one parameterised test, and the mesh
 * counters tell how many graphics were populated. Reading the draw list is what starts mesh
 * building, so the last test stays away from Frame().
 */
#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/SpriteFactory.h"

namespace UiTest {
namespace {

// A small screen of every kind of drawn thing: a panel with a sliced sprite, a fading group with a
// label and a filled bar, and a second canvas on top.
class MeshCache : public UiFixture {
public:
    // Four graphics are made: panel, label, bar and badge. The label and bar sit in the fading
    // group inside the panel, and the badge is alone on the top canvas. The counts in the change
    // table rest on this arrangement.
    MeshCache() {
        main = MakeCanvas(0, 0, "Main");
        top = MakeCanvas(5, 0, "Top");
        panel = MakeImage(main, Vec2(40, 60), Vec2(600, 400), Colors::White, "Panel");
        panel->SetSprite(SpriteFactory::RoundedRect(20));
        GameObject* fading = MakeRect(&panel->GetGameObject(), Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0), "Fade");
        group = fading->AddComponent<CanvasGroup>();
        GameObject* labelGo = MakeRect(fading, Vec2(0), Vec2(1, 0.5f), Vec2(0.5f), Vec2(0), Vec2(0), "Title");
        label = labelGo->AddComponent<Label>();
        label->text = "Level 12";
        label->color = Color(0.1f, 0.2f, 0.3f, 1);
        bar = MakeImage(fading, Vec2(20, 300), Vec2(400, 40), Color(0, 0.8f, 0, 1), "Bar");
        bar->type = Engine::Ui::Image::Type::Filled;
        bar->fillAmount = 0.5f;
        badge = MakeImage(top, Vec2(900, 100), Vec2(120, 120), Colors::Red, "Badge");
        badge->sprite = SpriteFactory::Circle(120);
    }

    void Resize(int w, int h) { ui.SetScreenSize(w, h); }

    // The copy matters: tests hold on to one frame's quads while later rebuilds change the
    // system's own list.
    std::vector<UiQuad> Frame() {
        ui.Rebuild();
        return ui.DrawList().quads;
    }

    // The list every graphic makes from scratch for the current state.
    std::vector<UiQuad> FromScratch() {
        // A graphic added to the fixture has to be listed here too, or its kept quads would be
        // compared with themselves.
        for (Graphic* g : {static_cast<Graphic*>(panel), static_cast<Graphic*>(label), static_cast<Graphic*>(bar),
                           static_cast<Graphic*>(badge)})
            g->SetMeshDirty();
        return Frame();
    }

    // Compares exactly and in draw order. Texture pointers can be compared here because both lists
    // come from the same world.
    static bool Same(const std::vector<UiQuad>& a, const std::vector<UiQuad>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            for (int k = 0; k < 4; ++k)
                if (a[i].corners[k] != b[i].corners[k] || a[i].uv[k] != b[i].uv[k]) return false;
            if (a[i].color != b[i].color || a[i].texture != b[i].texture || a[i].clip != b[i].clip) return false;
        }
        return true;
    }

    GameObject* main = nullptr;
    GameObject* top = nullptr;
    Engine::Ui::Image* panel = nullptr;
    CanvasGroup* group = nullptr;
    Label* label = nullptr;
    Engine::Ui::Image* bar = nullptr;
    Engine::Ui::Image* badge = nullptr;
};

TEST_F(MeshCache, AnUnchangedFrameRebuildsNothingAndKeepsTheList) {
    const std::vector<UiQuad> first = Frame();
    ASSERT_GT(first.size(), 9u + 8u);  // nine slices, the text, the bar, the badge
    // Nothing has read the list before, so the first frame populates all four.
    EXPECT_EQ(ui.LastMeshStats().rebuilt, 4);
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<UiQuad> again = Frame();
        EXPECT_EQ(ui.LastMeshStats().graphics, 4);
        EXPECT_EQ(ui.LastMeshStats().rebuilt, 0);
        EXPECT_FALSE(ui.LastMeshStats().listRebuilt);
        EXPECT_TRUE(Same(again, first));
    }
}

// Whatever changes, the next frame's list is the one made from scratch, and only the graphics the
// change reaches populate again.
struct Change {
    const char* name;
    std::function<void(MeshCache&)> apply;
    int rebuilt;  // graphics that must populate again
};
// Moving or scaling the panel takes its label and bar along, which makes 3; the group holds just
// those two, which makes 2; a new screen size reaches all 4. Rows with 0 only drop or reorder
// quads that are already made, so the list changes while no graphic populates.
const Change Changes[] = {
    {"LabelText", [](MeshCache& t) { t.label->SetText("Level 13"); }, 1},
    {"LabelColour", [](MeshCache& t) { t.label->color = Colors::Black; }, 1},
    {"LabelSize", [](MeshCache& t) { t.label->fontSize = 60; }, 1},
    {"ImageColour", [](MeshCache& t) { t.badge->color = Colors::Blue; }, 1},
    {"Tint", [](MeshCache& t) { t.panel->SetTint(Color(0.5f, 0.5f, 0.5f, 1)); }, 1},
    {"Fill", [](MeshCache& t) { t.bar->fillAmount = 0.75f; }, 1},
    {"Sprite", [](MeshCache& t) { t.badge->sprite = SpriteFactory::Ring(120, 10); }, 1},
    {"SliceBorder", [](MeshCache& t) { t.panel->border = Vec4(4); }, 1},
    {"ImageSize", [](MeshCache& t) { RectOf(&t.bar->GetGameObject())->sizeDelta.x = 300; }, 1},
    {"ParentMoved", [](MeshCache& t) { RectOf(&t.panel->GetGameObject())->anchoredPosition += Vec2(10, 30); }, 3},
    {"ParentScaled", [](MeshCache& t) { t.panel->GetTransform().SetLocalScale(Vec3(0.5f, 0.5f, 1)); }, 3},
    {"GroupFade", [](MeshCache& t) { t.group->alpha = 0.4f; }, 2},
    {"GroupHidden", [](MeshCache& t) { t.group->alpha = 0.0f; }, 2},
    {"Deactivated", [](MeshCache& t) { t.bar->GetGameObject().SetActive(false); }, 0},
    {"Disabled", [](MeshCache& t) { t.label->SetEnabled(false); }, 0},
    {"Reparented", [](MeshCache& t) { t.bar->GetTransform().SetParent(&t.top->GetTransform(), false); }, 1},
    {"SiblingOrder", [](MeshCache& t) { t.label->GetTransform().SetAsLastSibling(); }, 0},
    {"CanvasOrder", [](MeshCache& t) { t.top->GetComponent<Canvas>()->sortOrder = -5; }, 0},
    {"ScreenSize", [](MeshCache& t) { t.Resize(720, 1280); }, 4},
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture with the parameter, so that the test body is itself the MeshCache handed to
// apply().
class MeshCacheChange : public MeshCache, public ::testing::WithParamInterface<Change> {};

TEST_P(MeshCacheChange, ShowsInTheNextFrameAndRebuildsOnlyWhatItReaches) {
    const std::vector<UiQuad> before = Frame();
    // A second frame with no change, to start from a state where everything is kept.
    Frame();
    ASSERT_EQ(ui.LastMeshStats().rebuilt, 0);

    GetParam().apply(*this);
    const std::vector<UiQuad> next = Frame();
    // The counters have to be read before FromScratch() below, whose own rebuild replaces them.
    EXPECT_EQ(ui.LastMeshStats().rebuilt, GetParam().rebuilt);
    EXPECT_TRUE(ui.LastMeshStats().listRebuilt);
    EXPECT_FALSE(Same(next, before)) << "the change does not show";
    EXPECT_TRUE(Same(next, FromScratch())) << "the kept quads are stale";
    // And settles again at once.
    Frame();
    // FromScratch() has just populated everything, so this frame must find nothing left to do.
    EXPECT_EQ(ui.LastMeshStats().rebuilt, 0);
    EXPECT_FALSE(ui.LastMeshStats().listRebuilt);
}

// Each row becomes a test of its own, named after the row, so a failure points at the change.
INSTANTIATE_TEST_SUITE_P(Changes, MeshCacheChange, ::testing::ValuesIn(Changes),
                         [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

TEST_F(MeshCache, WithoutAReaderNoMeshIsBuiltAndHitsStillFollowTheLayout) {
    int clicks = 0;
    Button* button = MakeButton(main, Vec2(100, 1500), Vec2(300, 120), &clicks);
    // Rebuild() and not Frame(), since Frame() would read the draw list and start the mesh
    // building.
    for (int frame = 0; frame < 3; ++frame) ui.Rebuild();
    EXPECT_FALSE(ui.DrawListRead());
    EXPECT_EQ(ui.LastMeshStats().passes, 0u);
    EXPECT_TRUE(button->GetGameObject().GetComponent<Engine::Ui::Image>()->KeptMesh().empty());

    // The layout still runs: the moved button is hit where it now is, and its rect reads so.
    RectOf(&button->GetGameObject())->anchoredPosition = Vec2(500, 1000);
    ui.Rebuild();
    EXPECT_EQ(ui.LastMeshStats().passes, 0u);
    ExpectRect(RectOf(&button->GetGameObject())->ScreenRect(), 500, 1000, 300, 120);
    // Inside the old rect, x 100 to 400 and y 1500 to 1620, and outside the new one; the second
    // tap is the centre of the new rect, (500 + 150, 1000 + 60).
    Tap(Vec2(150, 1550));
    EXPECT_EQ(clicks, 0);
    Tap(Vec2(650, 1060));
    EXPECT_EQ(clicks, 1);

    // Asked for, the list of the last layout is built then, and from then on every frame.
    const size_t quads = ui.DrawList().quads.size();
    EXPECT_TRUE(ui.DrawListRead());
    // The read above made this pass itself, with no Rebuild() between.
    EXPECT_EQ(ui.LastMeshStats().passes, 1u);
    EXPECT_GT(quads, 0u);
    ui.Rebuild();
    // This pass came from Rebuild() alone: one read is enough to keep the list up to date from
    // then on.
    EXPECT_EQ(ui.LastMeshStats().passes, 2u);
}

}  // namespace
}  // namespace UiTest
