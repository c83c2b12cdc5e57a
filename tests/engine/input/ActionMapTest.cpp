/*
 * Binds actions to touch, pointer and keyboard controls, feeds in scripted or raw input, and
 * checks the phases the actions report. Input is queued first and takes effect when Step runs a
 * frame; the actions then call their Started, Performed and Canceled handlers, which the fixture
 * records in one list in order of arrival. Enabling and disabling a map can also call handlers at
 * once, without a frame. The last tests cover lifetime: actions, maps and the input system going
 * away in awkward orders.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "InputFixture.h"
#include "engine/input/InputActionMap.h"

namespace Engine::Testing {
namespace {

struct Call {
    std::string action;
    InputActionPhase phase;
    Vec2 vector;
    float scalar;
};

// Adds a call log to the shared input fixture. Connections are gathered in subs, so a test that
// watches several actions gets their calls interleaved in one list, and PhasesOf picks out a
// single action by name.
class ActionMaps : public InputFixture {
protected:
    void Watch(InputAction& a) {
        subs += a.Started.Connect([this](const InputActionContext& c) { Note(c); });
        subs += a.Performed.Connect([this](const InputActionContext& c) { Note(c); });
        subs += a.Canceled.Connect([this](const InputActionContext& c) { Note(c); });
    }
    // Copies the values out of the context, including the name, so that a record can still be read
    // after the callback has returned and the action is gone.
    void Note(const InputActionContext& c) {
        calls.push_back({c.action->Name(), c.phase, c.vector, c.scalar});
    }
    std::vector<InputActionPhase> PhasesOf(const std::string& name) const {
        std::vector<InputActionPhase> out;
        for (const auto& c : calls)
            if (c.action == name) out.push_back(c.phase);
        return out;
    }
    std::vector<Call> calls;
};

using P = InputActionPhase;

TEST_F(ActionMaps, PressStartsAndPerformsThenReleaseCancels) {
    InputActionMap map("Touch", *input);
    InputAction& press =
        map.AddAction("TouchPress", InputActionType::Button, "<Touchscreen>/primaryTouch/press");
    Watch(press);
    map.Enable();
    synth->Drag(Vec2(10, 10), Vec2(50, 10), 2);
    // The drag takes four frames: a press, two moves and a release. The count is read once, before
    // stepping begins to use up the script.
    Step(synth->PendingFrames());
    // The two moves add nothing, since a button reacts to the press and the release alone.
    EXPECT_EQ(PhasesOf("TouchPress"), (std::vector<P>{P::Started, P::Performed, P::Canceled}));
    EXPECT_EQ(calls.front().scalar, 1.0f);
    EXPECT_EQ(calls.back().scalar, 0.0f);
    EXPECT_EQ(press.Phase(), P::Waiting);
}

TEST_F(ActionMaps, PositionValuePerformsOnEveryMoveWithTheBottomLeftPosition) {
    InputActionMap map("Touch", *input);
    InputAction& pos =
        map.AddAction("TouchPosition", InputActionType::Value, "<Touchscreen>/primaryTouch/position");
    Watch(pos);
    map.Enable();
    synth->Drag(Vec2(100, 100), Vec2(100, 300), 2);
    Step(synth->PendingFrames());
    // Started and Performed both come from the press, then there is one Performed for each of the
    // two moves and Canceled on release. The release does not perform again.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].phase, P::Started);
    EXPECT_EQ(calls[1].phase, P::Performed);
    EXPECT_EQ(calls[1].vector, Vec2(100, 100));
    // The drag covers 200 units in two moves, so the first one stops halfway, at y = 200.
    EXPECT_EQ(calls[2].vector, Vec2(100, 200));
    EXPECT_EQ(calls[3].vector, Vec2(100, 300));
    EXPECT_EQ(calls[4].phase, P::Canceled);
}

TEST_F(ActionMaps, PassThroughPerformsOnPressMoveAndReleaseWithoutStarting) {
    InputActionMap map("Touch", *input);
    Watch(map.AddAction("TouchInput", InputActionType::PassThrough, "<Touchscreen>/primaryTouch"));
    Watch(map.AddAction("TouchDelta", InputActionType::PassThrough, "<Touchscreen>/delta"));
    map.Enable();
    synth->Drag(Vec2(0, 0), Vec2(30, 40), 1);
    Step(synth->PendingFrames());
    // One call each for the press, the single move and the release; a pass-through action has
    // neither Started nor Canceled.
    EXPECT_EQ(PhasesOf("TouchInput"), (std::vector<P>{P::Performed, P::Performed, P::Performed}));
    // Only the move has a delta. The press and the release happen in place, so they do not trigger
    // this action.
    ASSERT_EQ(PhasesOf("TouchDelta"), (std::vector<P>{P::Performed}));
    for (const auto& c : calls)
        if (c.action == "TouchDelta") {
            EXPECT_EQ(c.vector, Vec2(30, 40));
        }
}

TEST_F(ActionMaps, CallbacksInterleaveWithFingerEventsInArrivalOrder) {
    InputActionMap map("Touch", *input);
    InputAction& press = map.AddAction("TouchPress", InputActionType::Button, "<Pointer>/press");
    std::vector<std::string> order;
    subs += press.Started.Connect([&](const InputActionContext&) { order.push_back("started"); });
    subs += press.Canceled.Connect([&](const InputActionContext&) { order.push_back("canceled"); });
    subs += input->OnFingerDown.Connect([&](const Finger&) { order.push_back("down"); });
    subs += input->OnFingerUp.Connect([&](const Finger&) { order.push_back("up"); });
    map.Enable();
    // All three events go into the same frame. They must be handled one by one: merging them by
    // their final state would lose the first press and its release.
    input->QueuePointer(1, Platform(5, 5), RawPhase::Down, false);
    input->QueuePointer(1, Platform(5, 5), RawPhase::Up, false);
    input->QueuePointer(1, Platform(5, 5), RawPhase::Down, false);
    Step();
    // For each event the finger handler runs before the action's handler, so code listening to
    // both can rely on that order.
    EXPECT_EQ(order, (std::vector<std::string>{"down", "started", "up", "canceled", "down", "started"}));
}

TEST_F(ActionMaps, CallbackReadsTheLivePositionOfAnotherAction) {
    InputActionMap map("Touch", *input);
    InputAction& press = map.AddAction("TouchPress", InputActionType::Button,
                                       "<Touchscreen>/primaryTouch/press", "Press(behavior=2)");
    InputAction& pos =
        map.AddAction("TouchPosition", InputActionType::Value, "<Touchscreen>/primaryTouch/position");
    std::vector<Vec2> seen;
    // The position action was added after the press action, yet it must already hold the new point
    // when the press handler reads it.
    subs += press.Started.Connect([&](const InputActionContext&) { seen.push_back(pos.ReadVec2()); });
    subs += press.Canceled.Connect([&](const InputActionContext&) { seen.push_back(pos.ReadVec2()); });
    map.Enable();
    synth->Drag(Vec2(70, 80), Vec2(90, 100), 1);
    Step(synth->PendingFrames());
    // On release the position still reads (90, 100), the last point touched, and has not yet
    // fallen back to zero.
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(70, 80), Vec2(90, 100)}));
}

TEST_F(ActionMaps, PressBehaviours) {
    // No interaction and behavior 0 act alike. Behavior 1 performs on release and ends without
    // Canceled; behavior 2 performs on both press and release and then cancels.
    const struct {
        const char* interaction;
        std::vector<P> phases;
    } cases[] = {
        {"", {P::Started, P::Performed, P::Canceled}},
        {"Press(behavior=0)", {P::Started, P::Performed, P::Canceled}},
        {"Press(behavior=1)", {P::Started, P::Performed}},
        {"Press(behavior=2)", {P::Started, P::Performed, P::Performed, P::Canceled}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interaction);
        // The action has the same name in each round, so leftover calls would be counted again by
        // PhasesOf.
        calls.clear();
        InputActionMap map("Touch", *input);
        Watch(map.AddAction("TouchPress", InputActionType::Button, "<Pointer>/press", c.interaction));
        map.Enable();
        synth->Tap(Vec2(1, 1));
        Step(synth->PendingFrames());
        EXPECT_EQ(PhasesOf("TouchPress"), c.phases);
        // Drops the handlers while this round's map is still alive; the next round watches a fresh
        // action.
        subs.Clear();
    }
}

TEST_F(ActionMaps, KeyBindingsActLikeButtons) {
    InputActionMap map("Keys", *input);
    InputAction& jump = map.AddAction("Jump", InputActionType::Button, "<Keyboard>/Space");
    Watch(jump);
    map.Enable();
    // Key names match whatever their case: the binding says Space, while the events say space and
    // then SPACE.
    input->QueueKey("space", true);
    Step();
    EXPECT_TRUE(jump.IsPressed());
    input->QueueKey("SPACE", false);
    Step();
    EXPECT_FALSE(jump.IsPressed());
    EXPECT_EQ(PhasesOf("Jump"), (std::vector<P>{P::Started, P::Performed, P::Canceled}));
}

TEST_F(ActionMaps, DisabledActionsAreSilentAndDisablingCancelsWhatIsInProgress) {
    InputActionMap map("Touch", *input);
    InputAction& press = map.AddAction("TouchPress", InputActionType::Button, "<Pointer>/press");
    Watch(press);
    EXPECT_FALSE(map.Enabled());
    // The handlers are connected but the map was never enabled, so a whole tap passes unheard.
    synth->Tap(Vec2(1, 1));
    Step(synth->PendingFrames());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(press.Phase(), P::Disabled);

    map.Enable();
    EXPECT_TRUE(map.Enabled());
    synth->Press(Vec2(1, 1));
    Step();
    // The button is still held here. Disabling cancels it at once, with no further frame, so a
    // listener that saw Started also gets its ending.
    map.Disable();
    EXPECT_EQ(PhasesOf("TouchPress"), (std::vector<P>{P::Started, P::Performed, P::Canceled}));
    synth->Release(Vec2(1, 1));
    Step();
    EXPECT_EQ(calls.size(), 3u);  // the release is not heard
}

TEST_F(ActionMaps, EnablingAValueWhileThePointerIsDownStartsItAtOnce) {
    InputActionMap map("Touch", *input);
    InputAction& pos = map.AddAction("TouchPosition", InputActionType::Value, "<Pointer>/position");
    InputAction& press = map.AddAction("TouchPress", InputActionType::Button, "<Pointer>/press");
    Watch(pos);
    Watch(press);
    synth->Press(Vec2(40, 60));
    Step();
    // The press was handled in an earlier frame, so no new event will announce it. The value
    // action takes the current pointer state during Enable itself, which is why the checks follow
    // without a Step.
    map.Enable();
    EXPECT_EQ(PhasesOf("TouchPosition"), (std::vector<P>{P::Started, P::Performed}));
    EXPECT_EQ(calls[1].vector, Vec2(40, 60));
    EXPECT_TRUE(PhasesOf("TouchPress").empty());  // buttons wait for the next press
}

TEST_F(ActionMaps, ActionMayDisableItselfOrDestroyAnotherDuringACallback) {
    auto map = std::make_unique<InputActionMap>("Touch", *input);
    InputAction& a = map->AddAction("A", InputActionType::Button, "<Pointer>/press");
    auto other = std::make_unique<InputActionMap>("Other", *input);
    InputAction& b = other->AddAction("B", InputActionType::Button, "<Pointer>/press");
    int bCalls = 0;
    // Both actions are bound to the same press and this one is enabled first. Its handler destroys
    // the other map while the press is still being passed round, so the input system must not go
    // on to call the destroyed action.
    subs += a.Started.Connect([&](const InputActionContext&) {
        a.Disable();
        other.reset();
    });
    subs += b.Started.Connect([&](const InputActionContext&) { ++bCalls; });
    map->Enable();
    other->Enable();
    synth->Tap(Vec2(1, 1));
    Step(synth->PendingFrames());
    // Only the counter is checked, because b refers to an action that no longer exists.
    EXPECT_EQ(bCalls, 0);
    EXPECT_FALSE(a.Enabled());
}

TEST_F(ActionMaps, ActionMayDestroyItsOwnMapFromItsCallback) {
    auto map = std::make_unique<InputActionMap>("Touch", *input);
    InputAction& a = map->AddAction("A", InputActionType::Button, "<Pointer>/press", "Press(behavior=2)");
    a.AddBinding("<Keyboard>/space");
    int started = 0;
    // The map owns the action whose handler is running, so the reset destroys the action in the
    // middle of its own callback. The Performed that would follow, the release and the second
    // binding must all leave it alone; the reference a is dead from here on.
    subs += a.Started.Connect([&](const InputActionContext&) {
        ++started;
        map.reset();
    });
    map->Enable();
    synth->Tap(Vec2(1, 1));
    Step(synth->PendingFrames());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(map, nullptr);
}

TEST_F(ActionMaps, ReleaseOnlyPressIsReadyForTheNextPress) {
    InputActionMap map("Touch", *input);
    InputAction& a = map.AddAction("A", InputActionType::Button, "<Pointer>/press", "Press(behavior=1)");
    Watch(a);
    map.Enable();
    synth->Tap(Vec2(1, 1), 0, 0);
    synth->Tap(Vec2(1, 1), 0, 2);
    Step(synth->PendingFrames());
    // Behavior 1 never reports Canceled, so the action has to return to Waiting by itself after
    // performing. If it did not, the second tap would bring no Started.
    EXPECT_EQ(PhasesOf("A"), (std::vector<P>{P::Started, P::Performed, P::Started, P::Performed}));
    EXPECT_EQ(a.Phase(), P::Waiting);
}

TEST_F(ActionMaps, BadBindingsAndMissingActionsFailWithTheirNames) {
    InputActionMap map("Touch", *input);
    InputAction& a = map.AddAction("TouchPress", InputActionType::Button);
    // Refused in turn: a device that is not supported, an unknown interaction, a Press on a
    // control that is a position and not a button, and a name already used in this map, even with
    // another type.
    EXPECT_THROW(a.AddBinding("<Gamepad>/buttonSouth"), std::invalid_argument);
    EXPECT_THROW(a.AddBinding("<Pointer>/press", "Hold(duration=1)"), std::invalid_argument);
    EXPECT_THROW(a.AddBinding("<Pointer>/position", "Press"), std::invalid_argument);
    EXPECT_THROW(map.AddAction("TouchPress", InputActionType::Value), std::invalid_argument);
    try {
        // Passing true turns a missing name into an exception; without it the same lookup returns
        // null, as checked further down.
        map.FindAction("TouchDelta", true);
        FAIL() << "expected a throw";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("TouchDelta"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Touch"), std::string::npos);
    }
    EXPECT_EQ(map.FindAction("TouchDelta"), nullptr);
    // The failed calls above have left the first action in place, and the reference to it still
    // holds.
    EXPECT_EQ(map.FindAction("TouchPress"), &a);
    EXPECT_TRUE(map.Contains(a));
}

TEST_F(ActionMaps, ActionsOutliveTheirInputSystemSafely) {
    auto own = std::make_unique<InputSystem>();
    InputActionMap map("Touch", *own);
    InputAction& pos = map.AddAction("TouchPosition", InputActionType::Value, "<Pointer>/position");
    map.Enable();
    // The input system goes first while the map is still enabled. Afterwards reading gives zero,
    // disabling does no harm, and enabling leaves the action disabled.
    own.reset();
    EXPECT_EQ(pos.ReadVec2(), Vec2(0, 0));
    map.Disable();
    map.Enable();  // nothing to register with any more
    EXPECT_FALSE(pos.Enabled());
}

}  // namespace
}  // namespace Engine::Testing
