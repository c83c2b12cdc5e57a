#include "InputTestSupport.h"
#include "game/input/UiHitTest.h"

#include "engine/time/Time.h"

namespace InputTests {
namespace {

using Kind = TouchRecord::Kind;

class InputManagerTest : public InputFixture {};

// A drag of `moves` equal steps of (dx, 0) from `from`, released where it ends.
void ScriptDrag(Engine::SyntheticInput& synth, Vec2 from, float dx, int moves, int64_t finger = 0,
                int startFrame = 0) {
    synth.Press(from, finger, startFrame);
    for (int i = 1; i <= moves; ++i)
        synth.Move(from + Vec2(dx * static_cast<float>(i), 0.0f), finger, startFrame + i);
    synth.Release(from + Vec2(dx * static_cast<float>(moves), 0.0f), finger, startFrame + moves + 1);
}

TEST_F(InputManagerTest, AcceptedDragRaisesStartPerformingAndEndWithPositionAndGameTime) {
    auto* manager = MakeInputManager();
    TouchRecorder rec(*manager);
    ScriptDrag(*synth, Vec2(100, 500), 10, 3);
    RunScript();
    ASSERT_EQ(rec.records.size(), 5u);
    const Kind kinds[] = {Kind::Start, Kind::Perform, Kind::Perform, Kind::Perform, Kind::End};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rec.records[i].kind, kinds[i]) << i;
        EXPECT_EQ(rec.records[i].position.y, 500.0f) << i;
    }
    EXPECT_EQ(rec.records[1].position.x, 110.0f);
    EXPECT_EQ(rec.records[4].position.x, 130.0f);
    // Each sample is stamped with the game clock of its frame, one frame apart.
    for (size_t i = 1; i < 5; ++i)
        EXPECT_NEAR(rec.records[i].time - rec.records[i - 1].time, Frame, 1e-4f) << i;
    EXPECT_TRUE(manager->TouchStarted());
    EXPECT_EQ(manager->GetTouchEventArgs().Position(), Vec2(130, 500));
}

// Filter 1: disabled input drops everything, and steering comes back when it is switched on.
TEST_F(InputManagerTest, DisabledInputDropsEveryTouch) {
    auto* manager = MakeInputManager();
    TouchRecorder rec(*manager);
    manager->ListenInputStatus(true);
    ScriptDrag(*synth, Vec2(100, 500), 10, 3);
    RunScript();
    EXPECT_TRUE(rec.records.empty());
    EXPECT_FALSE(manager->TouchStarted());

    manager->ListenInputStatus(false);
    ScriptDrag(*synth, Vec2(100, 500), 10, 3);
    RunScript();
    EXPECT_EQ(rec.Count(Kind::Start), 1);
    EXPECT_EQ(rec.Count(Kind::End), 1);
}

// Filter 2: while two fingers are down, the second finger's events and the first one's moves are
// all dropped.
TEST_F(InputManagerTest, SecondFingerIsIgnoredAndFreezesTheFirst) {
    auto* manager = MakeInputManager();
    TouchRecorder rec(*manager);
    synth->Press(Vec2(100, 500), 0, 0);
    synth->Move(Vec2(110, 500), 0, 1);
    synth->Press(Vec2(800, 500), 1, 2);  // second finger
    synth->Move(Vec2(120, 500), 0, 3);
    synth->Move(Vec2(820, 500), 1, 3);
    synth->Release(Vec2(820, 500), 1, 4);
    synth->Move(Vec2(130, 500), 0, 5);  // alone again
    RunScript();
    std::vector<float> performedX;
    for (const auto& r : rec.records)
        if (r.kind == Kind::Perform) performedX.push_back(r.position.x);
    EXPECT_EQ(rec.Count(Kind::Start), 1);
    EXPECT_EQ(rec.Count(Kind::End), 0);
    // Frame 1 moves; frames 2-3 have two fingers down: nothing (not even the stationary reports);
    // frame 4 the second finger lifts (index 1: dropped) while the first stays still.
    ASSERT_FALSE(performedX.empty());
    EXPECT_EQ(performedX.front(), 110.0f);
    EXPECT_EQ(performedX.back(), 130.0f);
    for (float x : performedX) {
        EXPECT_NE(x, 120.0f) << "a move made while two fingers were down was raised";
        EXPECT_LT(x, 800.0f) << "the second finger's position was raised";
    }
}

// Filter 3: a finger other than the first never steers, even when it is the only one down.
TEST_F(InputManagerTest, OnlyTheFirstFingerIndexSteers) {
    auto* manager = MakeInputManager();
    TouchRecorder rec(*manager);
    synth->Press(Vec2(100, 500), 0, 0);
    synth->Press(Vec2(800, 500), 1, 1);    // index 1
    synth->Release(Vec2(100, 500), 0, 2);  // the first lifts: its end is raised (one finger left)
    synth->Move(Vec2(850, 500), 1, 3);     // index 1 alone: dropped
    synth->Move(Vec2(900, 500), 1, 4);
    synth->Release(Vec2(900, 500), 1, 5);
    RunScript();
    EXPECT_EQ(rec.Count(Kind::Start), 1);
    EXPECT_EQ(rec.Count(Kind::End), 1);
    for (const auto& r : rec.records) EXPECT_LT(r.position.x, 800.0f);
    EXPECT_EQ(input->FingerByIndex(1), nullptr);
}

// Filter 4: moves and ends before any accepted start are dropped.
TEST_F(InputManagerTest, MovesBeforeAnyAcceptedStartAreDropped) {
    auto* manager = MakeInputManager();
    MakeBottomButton(200);
    TouchRecorder rec(*manager);
    synth->Press(Vec2(500, 100), 0, 0);  // on the button: the start is dropped
    synth->Move(Vec2(500, 600), 0, 1);   // off the button, but no start was ever accepted
    synth->Move(Vec2(520, 600), 0, 2);
    synth->Release(Vec2(520, 600), 0, 3);
    RunScript();
    EXPECT_TRUE(rec.records.empty());
    EXPECT_FALSE(manager->TouchStarted());
}

// Filter 5: the interface. A touch that starts on a button raises nothing; a drag that ends over a
// button raises start and performing but no end.
TEST_F(InputManagerTest, TouchesOverTheInterfaceAreDropped) {
    auto* manager = MakeInputManager();
    MakeBottomButton(200);
    TouchRecorder rec(*manager);
    EXPECT_TRUE(manager->IsRaycastHittingUIObject(Vec2(500, 100)));
    EXPECT_FALSE(manager->IsRaycastHittingUIObject(Vec2(500, 1800)));  // the top, in the interface's terms

    ScriptDrag(*synth, Vec2(300, 100), 20, 3);  // all on the button
    RunScript();
    EXPECT_TRUE(rec.records.empty());

    synth->Press(Vec2(300, 600), 0, 0);
    synth->Move(Vec2(300, 400), 0, 1);
    synth->Move(Vec2(300, 150), 0, 2);  // onto the button
    synth->Release(Vec2(300, 150), 0, 3);
    RunScript();
    EXPECT_EQ(rec.Count(Kind::Start), 1);
    EXPECT_GE(rec.Count(Kind::Perform), 1);
    EXPECT_EQ(rec.Count(Kind::End), 0);
    for (const auto& r : rec.records) EXPECT_GE(r.position.y, 200.0f);
}

// The manager hands a move on with its point known to be clear of the interface, so the steering
// does not hit-test it again; only that point, only while the hand-over lasts.
TEST_F(InputManagerTest, APointKnownClearOfTheInterfaceIsTakenAsClearOnlyWhileKnown) {
    MakeBottomButton(200);
    const Vec2 onButton(500, 100), alsoOnButton(500, 150), above(500, 900);
    auto over = [](Vec2 p) { return Game::IsScreenPointOverUi(p); };
    ASSERT_TRUE(over(onButton));
    {
        const Game::UiClearPointScope outer(onButton);
        EXPECT_FALSE(over(onButton));
        EXPECT_TRUE(over(alsoOnButton)) << "another point is still asked";
        {
            const Game::UiClearPointScope inner(alsoOnButton);
            EXPECT_FALSE(over(alsoOnButton));
            EXPECT_TRUE(over(onButton)) << "the innermost point counts";
        }
        EXPECT_FALSE(over(onButton)) << "the outer point is known again";
        EXPECT_TRUE(over(alsoOnButton));
        EXPECT_FALSE(over(above));
    }
    EXPECT_TRUE(over(onButton)) << "known only while the scope lasts";
}

TEST_F(InputManagerTest, RestingFingerRepeatsTheLastMovementsSample) {
    auto* manager = MakeInputManager();
    TouchRecorder rec(*manager);
    synth->Press(Vec2(100, 500), 0, 0);
    synth->Move(Vec2(140, 500), 0, 1);
    synth->Release(Vec2(140, 500), 0, 6);  // held still for frames 2-5
    RunScript();
    std::vector<TouchRecord> performs;
    for (const auto& r : rec.records)
        if (r.kind == Kind::Perform) performs.push_back(r);
    ASSERT_EQ(performs.size(), 5u);
    for (const auto& p : performs) {
        EXPECT_EQ(p.position, performs.front().position);
        EXPECT_EQ(p.time, performs.front().time);
    }
    EXPECT_GT(rec.records.back().time, performs.front().time);  // the end is stamped afresh
}

TEST_F(InputManagerTest, DisabledManagerStopsListeningAndResumesWhenEnabled) {
    auto* manager = MakeInputManager();
    TouchRecorder rec(*manager);
    manager->SetEnabled(false);
    ScriptDrag(*synth, Vec2(100, 500), 10, 2);
    RunScript();
    EXPECT_TRUE(rec.records.empty());
    manager->SetEnabled(true);
    ScriptDrag(*synth, Vec2(100, 500), 10, 2);
    RunScript();
    EXPECT_EQ(rec.Count(Kind::Start), 1);
    manager->Initialize();  // a second call changes nothing
    ScriptDrag(*synth, Vec2(100, 500), 10, 2);
    RunScript();
    EXPECT_EQ(rec.Count(Kind::Start), 2);
}

TEST_F(InputManagerTest, ActionMapPathRaisesTheSameEventsAndHonoursDisableAndInterface) {
    auto* manager = MakeInputManager(false);
    manager->InitializeAndSubscribeInputActionEvents();
    ASSERT_NE(manager->GetTouchControls(), nullptr);
    MakeBottomButton(200);
    TouchRecorder rec(*manager);
    ScriptDrag(*synth, Vec2(100, 500), 10, 3);
    RunScript();
    EXPECT_EQ(rec.Count(Kind::Start), 1);
    EXPECT_EQ(rec.Count(Kind::End), 1);
    EXPECT_GE(rec.Count(Kind::Perform), 3);
    EXPECT_EQ(rec.records.back().position, Vec2(130, 500));

    rec.records.clear();
    manager->ListenInputStatus(true);
    ScriptDrag(*synth, Vec2(100, 500), 10, 3);
    RunScript();
    EXPECT_TRUE(rec.records.empty());

    manager->ListenInputStatus(false);
    ScriptDrag(*synth, Vec2(100, 100), 10, 3);  // on the button
    RunScript();
    EXPECT_TRUE(rec.records.empty());

    manager->DisableInputAction();
    ScriptDrag(*synth, Vec2(100, 500), 10, 3);
    RunScript();
    EXPECT_TRUE(rec.records.empty());
}

}  // namespace
}  // namespace InputTests
