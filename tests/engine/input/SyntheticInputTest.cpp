/*
 * Checks that scripted drags and keys reach the input system on the expected frames. Scripts are
 * handed to synth first, then Step advances the world, and the results are read from the fixture's
 * recorded events or from the live finger list. PendingFrames tells how many steps the remaining
 * script needs.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"

namespace Engine::Testing {
namespace {

using Synthetic = InputFixture;

TEST(SyntheticPathTest, PointAlongFollowsArcLength) {
    const std::vector<Vec2> path{{0, 0}, {10, 0}, {10, 30}};  // 40 long
    // t is a fraction of the whole length: 0.25 of 40 is 10, exactly the corner, and 0.5 is 20,
    // which lies 10 up the second leg. Values outside 0 to 1 clamp to the ends.
    const struct {
        float t;
        Vec2 at;
    } cases[] = {{0, {0, 0}}, {0.25f, {10, 0}}, {0.5f, {10, 10}}, {1, {10, 30}}, {2, {10, 30}}, {-1, {0, 0}}};
    for (const auto& c : cases) {
        const Vec2 p = SyntheticInput::PointAlong(path, c.t);
        EXPECT_NEAR(p.x, c.at.x, 1e-4) << c.t;
        EXPECT_NEAR(p.y, c.at.y, 1e-4) << c.t;
    }
    EXPECT_EQ(SyntheticInput::PointAlong({{3, 4}}, 0.5f), Vec2(3, 4));
}

TEST_F(Synthetic, PolylineDragWithHoldAndDelayedStart) {
    DragScript s;
    s.fingerId = 4;
    s.path = {{0, 0}, {100, 0}, {100, 100}};
    s.moveFrames = 4;
    s.holdFrames = 2;
    s.startFrame = 1;
    synth->Drag(s);
    // One frame of delay, one for the press, 4 moves, 2 holds and one for the release: 9 frames,
    // numbered 0 to 8.
    EXPECT_EQ(synth->PendingFrames(), 1 + 1 + 4 + 2 + 1);
    Step(synth->PendingFrames());
    EXPECT_TRUE(synth->Idle());
    const auto ev = EventsOf(4);
    // down, 4 moves, 2 stationary frames, up
    ASSERT_EQ(ev.size(), 8u);
    EXPECT_EQ(ev[0].frame, 1);
    EXPECT_EQ(ev[0].kind, "down");
    // The second of 4 moves is halfway along the 200 long path, so it lands on the corner.
    EXPECT_EQ(ev[2].finger.screenPosition, Vec2(100, 0));
    EXPECT_EQ(ev[4].finger.screenPosition, Vec2(100, 100));
    EXPECT_EQ(ev[5].finger.phase, TouchPhase::Stationary);
    EXPECT_EQ(ev[6].finger.phase, TouchPhase::Stationary);
    EXPECT_EQ(ev[7].kind, "up");
    EXPECT_EQ(ev[7].frame, 8);
}

TEST_F(Synthetic, TwoScriptedFingersOverlap) {
    synth->Drag(Vec2(0, 0), Vec2(0, 100), 4, /*fingerId*/ 1);
    synth->Drag(Vec2(500, 0), Vec2(500, 100), 1, /*fingerId*/ 2, /*startFrame*/ 1);
    Step(2);
    ASSERT_EQ(input->ActiveFingers().size(), 2u);
    EXPECT_EQ(input->ActiveFingers()[1].fingerId, 2);
    EXPECT_EQ(input->ActiveFingers()[1].index, 1);
    Step(synth->PendingFrames());
    EXPECT_TRUE(input->ActiveFingers().empty());
}

TEST_F(Synthetic, ScriptedKeysAndBadScripts) {
    synth->Key("Space", true, 0);
    synth->Key("Space", false, 2);
    Step();
    EXPECT_TRUE(input->GetKeyDown("Space"));
    Step(2);
    EXPECT_TRUE(input->GetKeyUp("Space"));
    EXPECT_THROW(synth->Drag(DragScript{}), std::invalid_argument);
    EXPECT_THROW(synth->Press(Vec2(0, 0), 0, -1), std::invalid_argument);
}

}  // namespace
}  // namespace Engine::Testing
