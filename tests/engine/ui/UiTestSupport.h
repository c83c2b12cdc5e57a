/*
 * Gives the interface tests a world with its UI system, builders for canvases, rects, images and
 * buttons, and a rectangle check. The builders only create objects and fill in their fields;
 * screen rectangles follow once a test calls ui.Rebuild or runs a world frame.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/text/TextLayout.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiObject.h"
#include "engine/ui/UiSystem.h"

namespace UiTest {

// Engine::Image (a picture) and Engine::Ui::Image (the component) share a name: these tests mean
// the component, and say Engine::Image for pictures.
using namespace Engine::Ui;
using Engine::Color;
using Engine::Destroy;
using Engine::GameObject;
using Engine::MeasureText;
using Engine::TextSettings;
using Engine::Time;
using Engine::UiQuad;
using Engine::Vec2;
using Engine::Vec3;
using Engine::Vec4;
using Engine::World;
namespace Colors = Engine::Colors;

// A world with the interface system and a portrait screen, and helpers to build canvases.
class UiFixture : public ::testing::Test {
protected:
    // The font check is non-fatal because a constructor cannot use the fatal kind, so a test still
    // runs after fonts fail to load.
    UiFixture() : ui(world.System<UiSystem>()) {
        ui.SetScreenSize(1080, 1920);
        std::string error;
        EXPECT_TRUE(ui.LoadFonts(VANTOR_FONTS_DIR, &error)) << error;
    }

    // The reference resolution equals the fixture's screen, so the scale is 1 and canvas units are
    // pixels until a test changes the screen size.
    GameObject* MakeCanvas(int sortOrder = 0, float match = 0.0f, const char* name = "Canvas") {
        GameObject* go = CreateUiObject(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortOrder = sortOrder;
        auto* s = go->AddComponent<CanvasScaler>();
        s->referenceResolution = Vec2(1080, 1920);
        s->matchWidthOrHeight = match;
        return go;
    }

    // The size delta is added to the span between the anchors. With equal anchors it is the size
    // itself; with anchors 0 and 1 in a 600-wide parent, -100 gives 500.
    GameObject* MakeRect(GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta,
                         Vec2 pos, const char* name = "Rect") {
        GameObject* go = CreateUiObject(name, parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = sizeDelta;
        rt->anchoredPosition = pos;
        return go;
    }

    // A point-anchored image with its top-left corner at `topLeft` in the parent (canvas units).
    Image* MakeImage(GameObject* parent, Vec2 topLeft, Vec2 size, Color color = Colors::White,
                     const char* name = "Image") {
        GameObject* go = MakeRect(parent, Vec2(0), Vec2(0), Vec2(0), size, topLeft, name);
        auto* img = go->AddComponent<Image>();
        img->color = color;
        return img;
    }

    Button* MakeButton(GameObject* parent, Vec2 topLeft, Vec2 size, int* clicks,
                       const char* name = "Button") {
        Image* img = MakeImage(parent, topLeft, size, Colors::White, name);
        auto* b = img->GetGameObject().AddComponent<Button>();
        b->colors.fadeDuration = 0;
        // The handler keeps the raw pointer, so the counter must live as long as the button can be
        // clicked. Null means no counting.
        if (clicks) b->onClick.Connect([clicks] { ++*clicks; });
        return b;
    }

    void Tap(Vec2 p, int finger = 0) {
        ui.PointerDown(finger, p);
        ui.PointerUp(finger, p);
    }

    // Must stay declared before ui, which is a reference obtained from it during construction.
    World world;
    UiSystem& ui;
};

// The tolerance is absolute, in pixels. Failures are reported at these lines, not at the caller,
// so tests that loop over cases add a SCOPED_TRACE.
inline void ExpectRect(const UiRect& r, float x, float y, float w, float h, float tol = 1e-3f) {
    EXPECT_NEAR(r.min.x, x, tol);
    EXPECT_NEAR(r.min.y, y, tol);
    EXPECT_NEAR(r.size.x, w, tol);
    EXPECT_NEAR(r.size.y, h, tol);
}

}  // namespace UiTest
