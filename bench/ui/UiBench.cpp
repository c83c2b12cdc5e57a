// Rebuilding the interface every frame: a full-screen popup over the in-game panel, the way the
// game shows an offer (backdrop, panel, cards, buttons, icons, labels).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiObject.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace Engine::Ui;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

// Owns a fresh World for each benchmark call and fills it with the popup. The world member must
// stay declared before ui, because members are initialised in that order and ui refers to a system
// held by the world. The two counts are raised by Widget and Text, steer the top-up loops at the
// end of the constructor and are reported as benchmark counters.
struct PopupScene {
    Engine::World world;
    UiSystem& ui;
    int widgets = 0;
    int labels = 0;

    PopupScene() : ui(world.System<UiSystem>()) {
        ui.SetScreenSize(1080, 2340);
        ui.LoadFonts(VANTOR_FONTS_DIR);
        GameObject* canvas = CreateUiObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;

        GameObject* backdrop = Widget(canvas, Vec2(0), Vec2(1), Vec2(0), Color(0, 0, 0, 0.6f));
        backdrop->AddComponent<CanvasGroup>()->alpha = 0.95f;
        GameObject* panel =
            Widget(backdrop, Vec2(0.08f, 0.2f), Vec2(0.92f, 0.8f), Vec2(0), Color(1, 1, 1, 1), true);
        Text(panel, "<b>Special offer</b>", Vec2(0.05f, 0.02f), Vec2(0.95f, 0.1f), 64);
        GameObject* grid =
            Widget(panel, Vec2(0.05f, 0.12f), Vec2(0.95f, 0.8f), Vec2(0), Color(0.9f, 0.9f, 0.95f, 1), true);
        // Three columns of 250 with gaps of 20 take 790 units across, and the nine cards make
        // three rows, 820 units high.
        auto* layout = grid->AddComponent<GridLayoutGroup>();
        layout->cellSize = Vec2(250, 260);
        layout->spacing = Vec2(20);
        layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        layout->constraintCount = 3;
        for (int i = 0; i < 9; ++i) {
            // The size handed over repeats cellSize above, so change the two together.
            GameObject* card = Widget(grid, Vec2(0), Vec2(0), Vec2(250, 260), Color(1, 0.95f, 0.8f, 1), true);
            card->AddComponent<Button>();
            // Both anchors are the same point, so the icon's extent comes from the size of 120
            // alone. Even cards get a star and odd ones a coin: five stars and four coins.
            GameObject* icon =
                Widget(card, Vec2(0.5f, 0.35f), Vec2(0.5f, 0.35f), Vec2(120), Color(1, 1, 1, 1));
            icon->GetComponent<Image>()->sprite =
                SpriteFactory::Icon(i % 2 ? IconKind::Coin : IconKind::Star, 128);
            Text(card, "<color=#3a7a30>+" + std::to_string(100 * (i + 1)) + "</color> coins",
                 Vec2(0.05f, 0.65f), Vec2(0.95f, 0.95f), 34, true);
        }
        for (int i = 0; i < 3; ++i) {
            // Each button is 0.28 of the panel wide with 0.03 between neighbours: 0.05 to 0.33,
            // 0.36 to 0.64 and 0.67 to 0.95.
            GameObject* button = Widget(panel, Vec2(0.05f + 0.31f * static_cast<float>(i), 0.84f),
                                        Vec2(0.33f + 0.31f * static_cast<float>(i), 0.97f), Vec2(0),
                                        Color(0.3f, 0.7f, 0.3f, 1), true);
            button->AddComponent<Button>();
            Text(button,
                 i == 0   ? "No thanks"
                 : i == 1 ? "Claim"
                          : "Watch an advert to get three times more",
                 Vec2(0.05f), Vec2(0.95f), 40, true);
        }
        // The in-game panel under the popup: level, money, settings.
        for (int i = 0; i < 6; ++i) {
            // Chips are 0.14 wide and start every 0.16, so the sixth ends at 0.96 and the row
            // stays inside the canvas.
            GameObject* chip = Widget(canvas, Vec2(0.02f + 0.16f * static_cast<float>(i), 0.02f),
                                      Vec2(0.16f + 0.16f * static_cast<float>(i), 0.06f), Vec2(0),
                                      Color(0, 0, 0, 0.4f), true);
            Text(chip, "Level " + std::to_string(i + 12), Vec2(0), Vec2(1), 30);
        }
        // By now there are 19 labels (1 title, 9 cards, 3 buttons, 6 chips), so this loop adds
        // one. The widgets already number 30 (backdrop, panel, grid, 9 cards, 9 icons, 3 buttons,
        // 6 chips), so the next loop adds one only if the scene above shrinks. Both loops end
        // because Text and Widget raise the counts.
        while (labels < 20)
            Text(panel, "Limited time " + std::to_string(labels), Vec2(0.1f, 0.1f), Vec2(0.4f, 0.12f), 24);
        while (widgets < 30) Widget(panel, Vec2(0.9f, 0.0f), Vec2(0.98f, 0.05f), Vec2(0), Color(1, 0, 0, 1));
    }

    // The anchors are fractions of the parent and size goes into sizeDelta, so callers pass a size
    // of 0 when the anchors alone should span the rectangle. Without sliced no sprite is set here;
    // the icons set theirs afterwards.
    GameObject* Widget(GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 size, Color color,
                       bool sliced = false) {
        GameObject* go = CreateUiObject("Widget", parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->sizeDelta = size;
        auto* img = go->AddComponent<Image>();
        img->color = color;
        if (sliced)
            img->SetSprite(SpriteFactory::RoundedRect(24, 3, Color(1, 1, 1, 1), Color(0.2f, 0.2f, 0.2f, 1)));
        ++widgets;
        return go;
    }

    // sizeDelta is 0, so the label fills exactly the anchored part of its parent.
    void Text(GameObject* parent, std::string text, Vec2 aMin, Vec2 aMax, float size, bool bestFit = false) {
        GameObject* go = CreateUiObject("Label", parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->sizeDelta = Vec2(0);
        auto* label = go->AddComponent<Label>();
        label->text = std::move(text);
        label->fontSize = size;
        label->bestFit = bestFit;
        // The nominal size is also the upper bound, so best fit has room only to shrink the text.
        label->maxSize = size;
        label->color = Color(0.1f, 0.1f, 0.1f, 1);
        ++labels;
    }
};

// The steady state: nothing changed, the draw list is rebuilt from the retained tree.
void BM_RebuildPopupDrawList(benchmark::State& state) {
    PopupScene scene;
    // The first rebuild lays everything out from nothing, so it is done before timing starts.
    scene.ui.Rebuild();
    for (auto _ : state) {
        scene.ui.Rebuild();
        benchmark::DoNotOptimize(scene.ui.DrawList().quads.data());
    }
    state.counters["quads"] = static_cast<double>(scene.ui.DrawList().quads.size());
    state.counters["widgets"] = scene.widgets;
    state.counters["labels"] = scene.labels;
}
BENCHMARK(BM_RebuildPopupDrawList)->Unit(benchmark::kMicrosecond);

// A counter ticking every frame: one label's text changes, so it is laid out again.
void BM_RebuildWithChangingCounter(benchmark::State& state) {
    PopupScene scene;
    // The scene has 20 labels, so back() has an element to return.
    Label* counter = scene.world.FindAll<Label>().back();
    scene.ui.Rebuild();
    int n = 0;
    for (auto _ : state) {
        // Runs from "0:10" to "0:59" and starts over after 50 frames. The text differs from the
        // frame before yet keeps its four characters.
        counter->text = "0:" + std::to_string(10 + (n++ % 50));
        scene.ui.Rebuild();
        benchmark::DoNotOptimize(scene.ui.DrawList().quads.data());
    }
}
BENCHMARK(BM_RebuildWithChangingCounter)->Unit(benchmark::kMicrosecond);

// The popup fading in: every colour changes, layouts are kept.
void BM_RebuildWhileFading(benchmark::State& state) {
    PopupScene scene;
    // The scene has a single CanvasGroup, the one on the backdrop, and the whole popup hangs below
    // it.
    auto* group = scene.world.Find<CanvasGroup>();
    scene.ui.Rebuild();
    int n = 0;
    for (auto _ : state) {
        // Climbs from 0.01 to 1.00 in 100 frames and then starts again; it never reaches 0.
        group->alpha = static_cast<float>(n++ % 100) / 100.0f + 0.01f;
        scene.ui.Rebuild();
        benchmark::DoNotOptimize(scene.ui.DrawList().quads.data());
    }
}
BENCHMARK(BM_RebuildWhileFading)->Unit(benchmark::kMicrosecond);

// Layout alone, as in a run without a screen, of a popup that does not change: compared with what
// the last layout read (0), or laid out in full every frame (1).
void BM_LayOutSteadyPopup(benchmark::State& state) {
    PopupScene scene;
    // Chosen before the first rebuild, so the untimed pass already runs in the mode being
    // measured.
    scene.ui.SetAlwaysLayOut(state.range(0) != 0);
    scene.ui.Rebuild();
    for (auto _ : state) scene.ui.Rebuild();
    state.counters["objects"] = scene.ui.LastLayoutStats().objectsCompared;
    state.counters["laidOut"] = scene.ui.LastLayoutStats().objectsLaidOut;
}
BENCHMARK(BM_LayOutSteadyPopup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
