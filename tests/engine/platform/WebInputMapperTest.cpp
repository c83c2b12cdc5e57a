/*
 * Checks how browser input turns into the engine's pointer events and key names, and how the
 * canvas is placed on the page, all with plain numbers and no browser. A mapper is told where the
 * canvas lies, then fed touches or mouse actions in page pixels, and its answers are compared in
 * drawable pixels. It remembers which fingers and button are held, so the calls within a test
 * depend on the ones before them. Key naming and canvas fitting keep no such state and are checked
 * from tables.
 */
#include "engine/platform/web/WebInputMapper.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/web/WebCanvasLayout.h"

namespace Engine {
namespace {

using Phase = PointerEvent::Phase;

// A canvas 100 CSS pixels from the left, 200 x 400 CSS pixels drawn at twice that.
WebInputMapper Mapper() {
    WebInputMapper m;
    // In order: left, top, CSS width and height, drawable width and height. Page x 150 becomes
    // (150 - 100) * 400 / 200 = 100.
    m.SetCanvas({100, 0, 200, 400, 400, 800});
    return m;
}

// The parts of a pointer event the touch table compares. Exact float equality works because the
// offsets are whole and the scale is 2.
struct Seen {
    int finger;
    Phase phase;
    float x;
    float y;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Flatten(const std::vector<PointerEvent>& events) {
    std::vector<Seen> out;
    for (const auto& e : events) {
        EXPECT_FALSE(e.isMouse);
        out.push_back({e.fingerId, e.phase, e.position.x, e.position.y});
    }
    return out;
}

TEST(WebInputMapperTest, PagePixelsBecomeDrawablePixelsOfTheCanvas) {
    const WebInputMapper m = Mapper();
    EXPECT_EQ(m.ToDrawable(100, 0), Vec2(0, 0));
    EXPECT_EQ(m.ToDrawable(300, 400), Vec2(400, 800));
    EXPECT_EQ(m.ToDrawable(150, 100), Vec2(100, 200));
}

// Each step is one browser touch event: every finger on the glass, the ones it is about flagged.
TEST(WebInputMapperTest, TouchesGetSmallFingerNumbersInLandingOrderAndFreeThemOnLift) {
    // One mapper lives through all the steps, so each row builds on the fingers left by the rows
    // before it and their order matters.
    WebInputMapper m = Mapper();
    struct Step {
        WebTouchKind kind;
        std::vector<WebTouchPoint> points;
        std::vector<Seen> expected;
    };
    // A point is the browser's id, page x and y, and whether it changed. Touch 71 gets number 0
    // and touch 9 gets 1; when 71 lifts, 33 takes 0 while 9 keeps 1. The cancel then reports them
    // in the order listed, 1 before 0.
    const std::vector<Step> steps{
        {WebTouchKind::Start, {{71, 150, 100, true}}, {{0, Phase::Began, 100, 200}}},
        {WebTouchKind::Start, {{71, 150, 100, false}, {9, 200, 50, true}}, {{1, Phase::Began, 200, 100}}},
        // Only the changed finger moves, whatever else is listed.
        {WebTouchKind::Move, {{71, 150, 100, false}, {9, 210, 60, true}}, {{1, Phase::Moved, 220, 120}}},
        {WebTouchKind::End, {{71, 160, 100, true}, {9, 210, 60, false}}, {{0, Phase::Ended, 120, 200}}},
        // Number 0 is free again; the next finger takes it.
        {WebTouchKind::Start, {{9, 210, 60, false}, {33, 100, 0, true}}, {{0, Phase::Began, 0, 0}}},
        {WebTouchKind::Cancel,
         {{9, 210, 60, true}, {33, 100, 0, true}},
         {{1, Phase::Canceled, 220, 120}, {0, Phase::Canceled, 0, 0}}},
        // A finger the canvas never saw land, and a repeated start, add nothing.
        {WebTouchKind::Move, {{5, 150, 100, true}}, {}},
        {WebTouchKind::End, {{5, 150, 100, true}}, {}},
        {WebTouchKind::Start, {{8, 150, 100, true}}, {{0, Phase::Began, 100, 200}}},
        {WebTouchKind::Start, {{8, 150, 100, true}}, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(Flatten(m.Touch(steps[i].kind, steps[i].points)), steps[i].expected) << "step " << i;
    // Touch 8 from the last two steps is still down, and its repeated start did not count it
    // twice.
    EXPECT_EQ(m.HeldTouches(), 1);
}

TEST(WebInputMapperTest, TheMainMouseButtonIsFingerMinusOneAndMovesOnlyWhileHeld) {
    WebInputMapper m = Mapper();
    EXPECT_FALSE(m.MouseMove(150, 100));
    // Browsers number the buttons 0 for main, 1 for middle and 2 for right.
    EXPECT_FALSE(m.MouseDown(2, 150, 100)) << "the right button does not steer";
    const auto down = m.MouseDown(0, 150, 100);
    ASSERT_TRUE(down);
    EXPECT_TRUE(down->isMouse);
    EXPECT_EQ(down->fingerId, -1);
    EXPECT_EQ(down->phase, Phase::Began);
    EXPECT_EQ(down->position, Vec2(100, 200));
    EXPECT_FALSE(m.MouseDown(0, 150, 100)) << "a second press while held";
    const auto move = m.MouseMove(400, 500);  // outside the canvas: the drag goes on
    ASSERT_TRUE(move);
    EXPECT_EQ(move->phase, Phase::Moved);
    // (400 - 100) * 2 = 600 and 500 * 2 = 1000, beyond the 400 x 800 drawable: positions are not
    // clamped.
    EXPECT_EQ(move->position, Vec2(600, 1000));
    // Letting go of another button does not end the drag; the main button's release below still
    // does.
    EXPECT_FALSE(m.MouseUp(1, 400, 500));
    const auto up = m.MouseUp(0, 200, 100);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->phase, Phase::Ended);
    EXPECT_FALSE(m.MouseMove(150, 100));
}

TEST(WebInputMapperTest, MouseCopiesOfTouchesAreIgnoredAndHidingCancelsEverythingHeld) {
    WebInputMapper m = Mapper();
    const WebTouchPoint finger{4, 150, 100, true};
    ASSERT_EQ(m.Touch(WebTouchKind::Start, std::vector{finger}).size(), 1u);
    EXPECT_FALSE(m.MouseDown(0, 150, 100)) << "the browser's copy of the touch";
    const auto canceled = m.CancelAll();
    ASSERT_EQ(canceled.size(), 1u);
    EXPECT_EQ(canceled[0].fingerId, 0);
    EXPECT_EQ(canceled[0].phase, Phase::Canceled);
    EXPECT_EQ(m.HeldTouches(), 0);

    // The press refused above is accepted now, so it was the held touch that blocked the mouse.
    ASSERT_TRUE(m.MouseDown(0, 150, 100));
    const auto mouse = m.CancelAll();
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_TRUE(mouse[0].isMouse);
    EXPECT_EQ(mouse[0].phase, Phase::Canceled);
    EXPECT_FALSE(m.MouseHeld());
    // Cancelling also forgets what was held, so a second call has nothing to report.
    EXPECT_TRUE(m.CancelAll().empty());
}

TEST(WebInputMapperTest, KeysAreNamedAsTheDesktopNamesThem) {
    struct Case {
        const char* key;
        const char* code;
        const char* name;
    };
    // The code, meaning the key's place, decides letters and digits, so "!" on Digit1 is still
    // "1". Keys without a known name give an empty string.
    const Case cases[] = {
        {"a", "KeyA", "a"},
        {"A", "KeyA", "a"},
        {"q", "KeyA", "a"},  // by place, not layout
        {"1", "Digit1", "1"},
        {"!", "Digit1", "1"},
        {" ", "Space", "space"},
        {"Enter", "Enter", "return"},
        {"Escape", "Escape", "escape"},
        {"ArrowLeft", "ArrowLeft", "left"},
        {"F11", "F11", "f11"},
        {"Shift", "ShiftLeft", "left shift"},
        {"Dead", "BracketLeft", ""},
        {"Unidentified", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WebKeyName(c.key, c.code), c.name) << c.key << " / " << c.code;
}

TEST(WebCanvasLayoutTest, PortraitPagesAreFilledAndWidePagesGetACentredUprightStrip) {
    struct Case {
        double width, height, ratio;
        WebCanvasBox expected;
    };
    // Boxes list left, top, CSS size, then drawable size. For 1920 x 1080 the strip is 1080 * 9 /
    // 16 = 607.5, cut to 607, and starts at (1920 - 607) / 2 = 656.5, cut to 656. Drawable sizes
    // round to nearest instead: 405 * 1.5 = 607.5 gives 608. An empty page still gets one pixel
    // each way.
    const Case cases[] = {
        {390, 844, 3, {0, 0, 390, 844, 780, 1688}},  // a phone: full page, ratio held to 2
        {390, 844, 1, {0, 0, 390, 844, 390, 844}},
        {1920, 1080, 1, {656, 0, 607, 1080, 607, 1080}},  // a desktop window: 9:16 strip
        {1280, 720, 1.5, {437, 0, 405, 720, 608, 1080}},
        {0, 0, 0, {0, 0, 1, 1, 1, 1}},  // a page not laid out yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPortraitCanvas(c.width, c.height, c.ratio), c.expected) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace Engine
