/*
 * Checks the timed sequences in which the camera goes to another state or target, waits there and
 * comes back. A test starts a sequence on the manager, runs a counted number of frames, and then
 * compares the recorded events, their frame numbers and the state left behind. Timing is counted
 * from the frame at which the sequence was started, so frames must be run through the counting
 * helper. The default blend time is part of the checks, because follow and aim sequences borrow it
 * and give it back when they finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CameraTestSupport.h"

namespace Game::Testing {
namespace {

using Engine::Vec3;

// Records the sequence events with the frame they came in.
class SequenceTest : public CameraRigFixture {
protected:
    void SetUp() override {
        CameraRigFixture::SetUp();
        ball = MakeTarget("Ball", Vec3(0));
        other = MakeTarget("Other", Vec3(10, 0, 30));
        manager->SetAllFollowTarget(ball);
        manager->SetAllLookAtTarget(ball);
        Step();
        // Differs from the ease times used by the tests, so a restored blend time can be told from
        // one a sequence set.
        manager->ChangeEaseInOutTime(0.8f);
        // The handler reads the frame counter when the event is raised, not when it is connected.
        // Keeping the bare name pointer works because the names are string literals, which live as
        // long as the program.
        auto record = [this](const char* name) {
            return [this, name](CameraManager&) { events.push_back({name, frame}); };
        };
        subs += manager->OnCameraAtNewFollowTarget.Connect(record("NewFollow"));
        subs += manager->OnCameraAtOldFollowTarget.Connect(record("OldFollow"));
        subs += manager->OnCameraAtNewAimTarget.Connect(record("NewAim"));
        subs += manager->OnCameraAtOldAimTarget.Connect(record("OldAim"));
        subs += manager->OnCameraAtNewState.Connect(record("NewState"));
        subs += manager->OnCameraAtOldState.Connect(record("OldState"));
    }
    // Counts before stepping, so an event raised during the first step is recorded as frame 1.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            Step();
        }
    }
    // Steps until `name` has been raised; the frame it came in, or -1.
    int FrameOf(const std::string& name) const {
        for (const auto& e : events)
            if (e.name == name) return e.frame;
        return -1;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.name);
        return out;
    }
    static int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / Dt)); }

    struct Event {
        std::string name;
        int frame;
    };
    std::vector<Event> events;
    int frame = 0;
    // Destroyed before events, being declared after it, and both go before the base fixture's
    // world that holds the manager.
    Engine::Subscriptions subs;
    Engine::Transform* ball = nullptr;
    Engine::Transform* other = nullptr;
};

TEST_F(SequenceTest, FollowAndAimForAWhileGoThereWaitComeBackAndRestoreTheBlend) {
    // The two kinds raise their pairs in opposite order: a follow sequence reports the target and
    // then the state, an aim sequence the state and then the target.
    struct Case {
        bool aim;
        std::vector<std::string> order;
    } cases[] = {{false, {"NewFollow", "NewState", "OldFollow", "OldState"}},
                 {true, {"NewState", "NewAim", "OldState", "OldAim"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aim ? "aim" : "follow");
        // Both cases share one fixture, so the log and the counter restart to make frame numbers
        // count from this case's call.
        events.clear();
        frame = 0;
        const float ease = 0.5f, between = 1.0f;
        if (c.aim)
            manager->ChangeCameraAimForAWhile(CameraStateHelper::Special1, other, between, ease,
                                              CameraStateHelper::Game);
        else
            manager->ChangeCameraFollowForAWhile(CameraStateHelper::Special1, other, between, ease,
                                                 CameraStateHelper::Game);
        Engine::VirtualCamera* special = manager->GetCameraByState(CameraStateHelper::Special1);
        EXPECT_EQ(c.aim ? special->OwnLookAt() : special->OwnFollow(), other);
        EXPECT_FLOAT_EQ(manager->StateDrivenCamera()->DefaultBlend().time, ease);
        EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Special1);
        Frames(1);
        EXPECT_EQ(manager->StateDrivenCamera()->LiveChild(), special);

        // Ease, wait and ease make 2 s, or 120 frames. The 3 extra, with the one already run,
        // leave room for the last events to arrive.
        Frames(FramesFor(ease + between + ease) + 3);
        EXPECT_EQ(Names(), c.order);
        // The first pair is due at frame 30 and the second at frame 120; one frame of slack allows
        // for rounding in the summed frame times.
        EXPECT_NEAR(FrameOf(c.order[0]), FramesFor(ease), 1);
        EXPECT_EQ(FrameOf(c.order[0]), FrameOf(c.order[1]));
        EXPECT_NEAR(FrameOf(c.order[2]), FramesFor(ease + between + ease), 1);
        EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Game);
        EXPECT_EQ(manager->StateDrivenCamera()->LiveChild(),
                  manager->GetCameraByState(CameraStateHelper::Game));
        EXPECT_FLOAT_EQ(manager->StateDrivenCamera()->DefaultBlend().time, 0.8f)
            << "the blend time is given back";
        // Takes the borrowed target off again so that Special1 enters the next case without one.
        if (c.aim)
            special->SetLookAt(nullptr);
        else
            special->SetFollow(nullptr);
    }
}

TEST_F(SequenceTest, TheStateGoesBackAfterTheWaitInBetween) {
    manager->ChangeCameraFollowForAWhile(CameraStateHelper::Bonus, other, 1.0f, 0.5f,
                                         CameraStateHelper::Start);
    // Ease plus wait is 1.5 s, or 90 frames, so the state is checked at frames 88 and 92. This is
    // earlier than the arrival events of the way back, which come after another ease.
    Frames(FramesFor(1.5f) - 2);
    EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Bonus);
    Frames(4);
    EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Start);
}

TEST_F(SequenceTest, ANewFollowOrAimSequenceStopsTheRunningOne) {
    manager->ChangeCameraFollowForAWhile(CameraStateHelper::Special1, other, 1.0f, 0.5f,
                                         CameraStateHelper::Game);
    // Frame 45 lies after the arrival at 30 and before the return at 90, so the first sequence is
    // stopped during its wait.
    Frames(FramesFor(0.75f));
    EXPECT_EQ(Names(), (std::vector<std::string>{"NewFollow", "NewState"}));
    manager->ChangeCameraAimForAWhile(CameraStateHelper::Special3, other, 0.2f, 0.3f,
                                      CameraStateHelper::Finish);
    // Long enough for the 0.8 s aim sequence and for what remained of the follow one, so an
    // OldFollow event would show up if the latter were still running.
    Frames(FramesFor(3.0f));
    EXPECT_EQ(Names(), (std::vector<std::string>{"NewFollow", "NewState", "NewState", "NewAim", "OldState",
                                                 "OldAim"}));
    EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Finish);
    // the stopped sequence never restored its blend: the aim one gives back what it found (0.5)
    EXPECT_FLOAT_EQ(manager->StateDrivenCamera()->DefaultBlend().time, 0.5f);
}

TEST_F(SequenceTest, StateInTimeWaitsSwitchesTwiceAndReportsTheReturn) {
    const float wait = 0.25f, ease = 0.5f, between = 1.0f;
    manager->ChangeCameraStateInTime(CameraStateHelper::Bonus, CameraStateHelper::Finish, between, other,
                                     ease, wait);
    Engine::VirtualCamera* bonus = manager->GetCameraByState(CameraStateHelper::Bonus);
    EXPECT_EQ(bonus->OwnFollow(), other);
    EXPECT_EQ(bonus->OwnLookAt(), other);
    // The ease time is in force from the call on, before the initial wait has passed.
    EXPECT_FLOAT_EQ(manager->StateDrivenCamera()->DefaultBlend().time, ease);
    // The wait is 15 frames; the state is checked at frames 13 and 17, on either side of it.
    Frames(FramesFor(wait) - 2);
    EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Preparing) << "still waiting";
    Frames(4);
    EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Bonus);
    Frames(FramesFor(ease + between + ease + 0.5f + 0.25f));
    EXPECT_EQ(Names(), (std::vector<std::string>{"NewState", "OldState"}));
    // Arrival is due after wait and ease, at 0.75 s or frame 45. The return is reported half a
    // second after its own ease ends, at 2.75 s or frame 165.
    EXPECT_NEAR(FrameOf("NewState"), FramesFor(wait + ease), 1);
    EXPECT_NEAR(FrameOf("OldState"), FramesFor(wait + ease + between + ease + 0.5f), 1);
    EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Finish);
    EXPECT_EQ(manager->GetCameraByState(CameraStateHelper::Finish)->OwnFollow(), nullptr)
        << "the second state's targets are left alone";
}

}  // namespace
}  // namespace Game::Testing
