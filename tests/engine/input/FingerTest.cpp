/*
 * Feeds pointer events to the input system and checks the finger events, the lists that can be
 * polled, and the primary pointer. Events are queued in platform pixels, with y growing downwards,
 * and handled in the next Step; handlers run event by event, while the polled touches sum up the
 * whole frame. The fixture keeps a copy of each finger event with its kind and frame number. Tests
 * written in bottom-left coordinates go through Platform or the synthesizer to queue them.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/input/ScreenSpace.h"

namespace Engine::Testing {
namespace {

using FingerEvents = InputFixture;

TEST(ScreenSpaceTest, PlatformPixelsFlipToBottomLeftAndBack) {
    // Flipping means y becomes height minus y, for example 2000 - 500 = 1500, and x is untouched.
    // The same step undoes itself. The fractions used here are exact in binary floating point, so
    // the results can be compared without a tolerance.
    const Vec2 size(1000, 2000);
    struct Case {
        Vec2 platform;
        Vec2 game;
    } cases[] = {
        {{0, 0}, {0, 2000}},        // top-left corner
        {{0, 2000}, {0, 0}},        // bottom-left corner
        {{1000, 2000}, {1000, 0}},  // bottom-right
        {{250, 500}, {250, 1500}}, {{999.5f, 0.25f}, {999.5f, 1999.75f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenSpace::FromPlatform(c.platform, size), c.game);
        EXPECT_EQ(ScreenSpace::ToPlatform(c.game, size), c.platform);
    }
    // A delta has no origin, so only the sign of y changes and the screen size is not needed.
    EXPECT_EQ(ScreenSpace::DeltaFromPlatform(Vec2(3, 4)), Vec2(3, -4));
}

TEST_F(FingerEvents, RawPlatformEventsArriveInBottomLeftConvention) {
    // Moving the finger down the screen: platform y grows, game y shrinks.
    input->QueuePointer(7, Vec2(100, 500), RawPhase::Down, false);
    Step();
    input->QueuePointer(7, Vec2(130, 560), RawPhase::Move, false);
    Step();
    ASSERT_EQ(records.size(), 2u);
    // Raw pixels are used here instead of the Platform helper, to pin the flip down independently:
    // on a screen 2000 high, 500 becomes 1500 and 560 becomes 1440, which makes the delta -60.
    EXPECT_EQ(records[0].finger.screenPosition, Vec2(100, 1500));
    EXPECT_EQ(records[1].finger.screenPosition, Vec2(130, 1440));
    EXPECT_EQ(records[1].finger.delta, Vec2(30, -60));
    // The start position stays where the finger went down and does not follow the moves.
    EXPECT_EQ(records[1].finger.startScreenPosition, Vec2(100, 1500));
    EXPECT_EQ(records[1].finger.fingerId, 7);
}

TEST_F(FingerEvents, ScriptedDragIsBeganMovesThenEndedWithPerFrameDeltas) {
    synth->Drag(Vec2(100, 300), Vec2(400, 900), 3);
    EXPECT_EQ(synth->PendingFrames(), 5);  // press, three moves, release
    Step(synth->PendingFrames());

    ASSERT_EQ(records.size(), 5u);
    // The drag covers (300, 600) in three equal moves, so each has a delta of (100, 200). The
    // release happens where the last move ended and so has no delta.
    const struct {
        const char* kind;
        TouchPhase phase;
        Vec2 position;
        Vec2 delta;
    } expected[] = {
        {"down", TouchPhase::Began, {100, 300}, {0, 0}},
        {"move", TouchPhase::Moved, {200, 500}, {100, 200}},
        {"move", TouchPhase::Moved, {300, 700}, {100, 200}},
        {"move", TouchPhase::Moved, {400, 900}, {100, 200}},
        {"up", TouchPhase::Ended, {400, 900}, {0, 0}},
    };
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_EQ(records[i].finger.phase, expected[i].phase);
        EXPECT_NEAR(records[i].finger.screenPosition.x, expected[i].position.x, 1e-3);
        EXPECT_NEAR(records[i].finger.screenPosition.y, expected[i].position.y, 1e-3);
        EXPECT_NEAR(records[i].finger.delta.x, expected[i].delta.x, 1e-3);
        EXPECT_NEAR(records[i].finger.delta.y, expected[i].delta.y, 1e-3);
        EXPECT_EQ(records[i].finger.index, 0);
        // Frame numbers count from 0, so the record's position in the list is also its frame.
        EXPECT_EQ(records[i].frame, static_cast<int64_t>(i));  // one event per frame
        EXPECT_EQ(records[i].finger.startScreenPosition, Vec2(100, 300));
    }
    EXPECT_TRUE(input->ActiveFingers().empty());
    // The start time is set at the press and must lie before the time of the release, four frames
    // later.
    EXPECT_LT(records[0].finger.startTime, records[4].finger.time);
}

TEST_F(FingerEvents, SecondFingerGetsIndexOneAndKeepsItWhenTheFirstLifts) {
    input->QueuePointer(11, Platform(100, 100), RawPhase::Down, false);
    input->QueuePointer(22, Platform(500, 500), RawPhase::Down, false);
    Step();
    ASSERT_EQ(input->ActiveFingers().size(), 2u);
    EXPECT_EQ(input->ActiveFingers()[0].fingerId, 11);
    EXPECT_EQ(input->ActiveFingers()[0].index, 0);
    EXPECT_EQ(input->ActiveFingers()[1].fingerId, 22);
    EXPECT_EQ(input->ActiveFingers()[1].index, 1);

    input->QueuePointer(11, Platform(100, 100), RawPhase::Up, false);
    input->QueuePointer(22, Platform(520, 500), RawPhase::Move, false);
    Step();
    ASSERT_EQ(input->ActiveFingers().size(), 1u);
    // The remaining finger is now first in the list but still has index 1. The place in the list
    // and the slot index are different things, so a finger must be looked up by slot with
    // FingerByIndex, which gives null for the free slot 0.
    EXPECT_EQ(input->ActiveFingers()[0].fingerId, 22);
    EXPECT_EQ(input->ActiveFingers()[0].index, 1);
    EXPECT_EQ(input->FingerByIndex(0), nullptr);
    ASSERT_NE(input->FingerByIndex(1), nullptr);
    EXPECT_EQ(input->FingerByIndex(1)->screenPosition, Vec2(520, 500));

    // A new finger fills the lowest free slot.
    input->QueuePointer(33, Platform(50, 50), RawPhase::Down, false);
    Step();
    ASSERT_EQ(input->ActiveFingers().size(), 2u);
    // The list is ordered by slot and not by arrival: the newest finger took slot 0, so it comes
    // before finger 22.
    EXPECT_EQ(input->ActiveFingers()[0].fingerId, 33);
    EXPECT_EQ(input->ActiveFingers()[0].index, 0);
    EXPECT_EQ(input->ActiveFingers()[1].index, 1);
}

TEST_F(FingerEvents, HandlersSeeTheStateAfterTheEventsSoFar) {
    std::vector<size_t> activeAtEvent;
    subs += input->OnFingerDown.Connect(
        [&](const Finger&) { activeAtEvent.push_back(input->ActiveFingers().size()); });
    subs += input->OnFingerUp.Connect(
        [&](const Finger&) { activeAtEvent.push_back(input->ActiveFingers().size()); });
    input->QueuePointer(1, Platform(10, 10), RawPhase::Down, false);
    input->QueuePointer(2, Platform(20, 20), RawPhase::Down, false);
    input->QueuePointer(1, Platform(10, 10), RawPhase::Up, false);
    Step();
    // The state is updated before each handler runs: the first press already counts itself, and at
    // the release finger 1 is already gone, leaving only finger 2.
    EXPECT_EQ(activeAtEvent, (std::vector<size_t>{1, 2, 1}));
}

TEST_F(FingerEvents, FingerHeldStillReportsStationaryWithItsLastPositionAndTime) {
    synth->Press(Vec2(200, 200));
    synth->Move(Vec2(260, 200), 0, 1);
    Step(2);
    // Time of the last real movement. The idle frames below must repeat this value and not put the
    // current time in its place.
    const double movedAt = input->ActiveFingers()[0].time;
    records.clear();
    Step(3);
    // A finger at rest still reports once per frame, as a move event with the Stationary phase, so
    // three idle frames give three records.
    ASSERT_EQ(records.size(), 3u);
    for (const auto& r : records) {
        EXPECT_EQ(r.kind, "move");
        EXPECT_EQ(r.finger.phase, TouchPhase::Stationary);
        EXPECT_EQ(r.finger.delta, Vec2(0, 0));
        EXPECT_EQ(r.finger.screenPosition, Vec2(260, 200));
        EXPECT_EQ(r.finger.time, movedAt);
    }
    EXPECT_EQ(input->ActiveTouches()[0].phase, TouchPhase::Stationary);
    // Reporting the same spot again is not a movement.
    input->QueuePointer(0, Platform(260, 200), RawPhase::Move, false);
    Step();
    EXPECT_EQ(records.back().finger.phase, TouchPhase::Stationary);
}

TEST_F(FingerEvents, SeveralEventsInOneFrameKeepArrivalOrderAndSumTheDelta) {
    input->QueuePointer(5, Platform(0, 0), RawPhase::Down, false);
    Step();
    records.clear();
    input->QueuePointer(5, Platform(10, 0), RawPhase::Move, false);
    input->QueuePointer(6, Platform(300, 300), RawPhase::Down, false);
    input->QueuePointer(5, Platform(10, 30), RawPhase::Move, false);
    Step();
    // finger 5 twice, then the new finger 6; no stationary event for anyone that changed
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].finger.fingerId, 5);
    EXPECT_EQ(records[0].finger.delta, Vec2(10, 0));
    EXPECT_EQ(records[1].kind, "down");
    EXPECT_EQ(records[1].finger.fingerId, 6);
    // The delta is summed since the start of the frame: the second move alone is (0, 30), but with
    // the first one the record reads (10, 30). Adding up the deltas of several records from one
    // frame would count movement twice.
    EXPECT_EQ(records[2].finger.delta, Vec2(10, 30));
    // Polling after the frame gives the same total as the last event.
    EXPECT_EQ(input->FingerByIndex(0)->delta, Vec2(10, 30));
}

TEST_F(FingerEvents, TouchThatBeginsAndEndsInOneFrameIsSeenByPollingThatFrame) {
    // Press, move and release all fall into one frame, as they can when a quick tap meets a slow
    // frame.
    input->QueuePointer(3, Platform(40, 40), RawPhase::Down, false);
    input->QueuePointer(3, Platform(45, 40), RawPhase::Move, false);
    input->QueuePointer(3, Platform(45, 40), RawPhase::Up, false);
    Step();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].finger.phase, TouchPhase::Began);
    EXPECT_EQ(records[2].finger.phase, TouchPhase::Ended);
    // The finger is no longer active, but its touch stays in the polled list for this one frame.
    // Without that, code that only polls would miss the tap altogether.
    EXPECT_TRUE(input->ActiveFingers().empty());
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->ActiveTouches()[0].phase, TouchPhase::Ended);
    // Both flags are set in the same frame, so a reader must not treat pressed and released as
    // excluding each other.
    EXPECT_TRUE(input->Pointer().pressedThisFrame);
    EXPECT_TRUE(input->Pointer().releasedThisFrame);
    Step();
    // The ended touch and the release flag last exactly one frame.
    EXPECT_EQ(input->TouchCount(), 0);
    EXPECT_FALSE(input->Pointer().releasedThisFrame);
}

TEST_F(FingerEvents, BeganStaysTheFramePhaseWhenTheFingerAlsoMoved) {
    input->QueuePointer(3, Platform(40, 40), RawPhase::Down, false);
    input->QueuePointer(3, Platform(50, 40), RawPhase::Move, false);
    Step();
    // Began wins over Moved for the frame as a whole, so polling code still sees the start of the
    // touch; the movement is not lost, since the delta carries it.
    EXPECT_EQ(input->ActiveTouches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input->ActiveTouches()[0].delta, Vec2(10, 0));
    input->QueuePointer(3, Platform(60, 40), RawPhase::Move, false);
    Step();
    EXPECT_EQ(input->ActiveTouches()[0].phase, TouchPhase::Moved);
}

TEST_F(FingerEvents, MouseIsAFingerOnlyWhileTheButtonIsHeld) {
    // The last argument marks the event as coming from the mouse. With no button down it moves the
    // pointer but creates no finger.
    input->QueuePointer(0, Platform(10, 10), RawPhase::Move, true);  // hover
    Step();
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(input->Pointer().position, Vec2(10, 10));
    EXPECT_FALSE(input->Pointer().pressed);

    input->QueuePointer(0, Platform(20, 10), RawPhase::Down, true);
    Step();
    input->QueuePointer(0, Platform(25, 15), RawPhase::Move, true);
    Step();
    input->QueuePointer(0, Platform(25, 15), RawPhase::Up, true);
    // Comes after the release in the same frame, so it belongs to no finger: the up record stays
    // the last one, and only the pointer moves on to (90, 90).
    input->QueuePointer(0, Platform(90, 90), RawPhase::Move, true);  // hover again
    Step();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].finger.isMouse);
    EXPECT_EQ(records[0].finger.index, 0);
    EXPECT_EQ(records[1].finger.delta, Vec2(5, 5));
    EXPECT_EQ(records[2].kind, "up");
    // One more frame, to show that the released mouse does not go on reporting as a stationary
    // finger.
    Step();
    EXPECT_EQ(input->Pointer().position, Vec2(90, 90));
    EXPECT_EQ(records.size(), 3u);
}

TEST_F(FingerEvents, MouseTakesTheNextSlotWhenATouchHoldsSlotZero) {
    input->QueuePointer(0, Platform(10, 10), RawPhase::Down, false);
    // Same id as the touch, but flagged as the mouse. The two are told apart by the flag, so the
    // id alone does not identify a finger.
    input->QueuePointer(0, Platform(20, 20), RawPhase::Down, true);
    Step();
    ASSERT_EQ(input->ActiveFingers().size(), 2u);
    EXPECT_FALSE(input->ActiveFingers()[0].isMouse);
    EXPECT_TRUE(input->ActiveFingers()[1].isMouse);
    EXPECT_EQ(input->ActiveFingers()[1].index, 1);
    EXPECT_EQ(input->Pointer().position, Vec2(10, 10));  // the primary pointer is finger 0
}

TEST_F(FingerEvents, CancelAllCancelsEveryFingerDown) {
    input->QueuePointer(1, Platform(10, 10), RawPhase::Down, false);
    input->QueuePointer(2, Platform(20, 20), RawPhase::Down, false);
    Step();
    records.clear();
    input->QueueCancelAll();
    Step();
    // Each finger gets its own up event. A handler learns that it was cancelled and not lifted
    // only from the phase.
    ASSERT_EQ(records.size(), 2u);
    for (const auto& r : records) {
        EXPECT_EQ(r.kind, "up");
        EXPECT_EQ(r.finger.phase, TouchPhase::Canceled);
    }
    EXPECT_TRUE(input->ActiveFingers().empty());
}

TEST_F(FingerEvents, StrayEventsForUnknownFingersAreIgnored) {
    // No finger with this id is down, so the move and the release after it leave no record and
    // create no finger.
    input->QueuePointer(9, Platform(10, 10), RawPhase::Move, false);
    input->QueuePointer(9, Platform(10, 10), RawPhase::Up, false);
    input->QueuePointer(8, Platform(10, 10), RawPhase::Down, false);
    input->QueuePointer(8, Platform(30, 10), RawPhase::Down, false);  // repeated down: a move
    Step();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, "down");
    EXPECT_EQ(records[1].kind, "move");
    EXPECT_EQ(input->ActiveFingers().size(), 1u);
}

TEST_F(FingerEvents, InputQueuedByAHandlerBelongsToTheNextFrame) {
    subs += input->OnFingerDown.Connect([&](const Finger& f) {
        // Queued while the frame's events are being handled, so it waits for the next Step. If it
        // were taken in the same frame, the finger would already be gone at the first check below,
        // and handlers that queue input could keep one frame going without end.
        if (f.fingerId == 1) input->QueuePointer(1, Platform(10, 10), RawPhase::Up, false);
    });
    input->QueuePointer(1, Platform(10, 10), RawPhase::Down, false);
    Step();
    EXPECT_EQ(input->ActiveFingers().size(), 1u);
    Step();
    EXPECT_TRUE(input->ActiveFingers().empty());
    EXPECT_EQ(records.back().kind, "up");
    // Frame 1 is the second Step, one later than the press.
    EXPECT_EQ(records.back().frame, 1);
}

TEST_F(FingerEvents, InputIsProcessedBeforeUpdate) {
    struct Reader : Component {
        InputSystem* in = nullptr;
        size_t seen = 0;
        void Update() override { seen = in->ActiveFingers().size(); }
    };
    auto* reader = world.CreateObject("reader")->AddComponent<Reader>();
    // Set before the first Step, because Update uses the pointer without checking it.
    reader->in = input;
    input->QueuePointer(1, Platform(10, 10), RawPhase::Down, false);
    Step();
    // Update ran in the same frame in which the press was handled and already saw the finger. With
    // the opposite order it would have read 0 and lagged a frame behind.
    EXPECT_EQ(reader->seen, 1u);
}

}  // namespace
}  // namespace Engine::Testing
