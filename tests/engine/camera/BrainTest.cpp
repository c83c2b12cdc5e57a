/*
 * Drives the brain frame by frame and compares the picture it writes to its own object with
 * hand-computed positions. Cameras compete by priority, the winner is picked during a step, and a
 * change of winner starts a blend or a cut. The frame that starts a blend still shows its starting
 * picture, so N further frames are needed to cover N * Dt seconds. Tests therefore settle one step
 * first, change a priority or an enabled flag, and then step again.
 */
#include <gtest/gtest.h>

#include "CameraFixture.h"

namespace Engine::Testing {
namespace {

using Brain = CameraFixture;

TEST_F(Brain, EaseInOutBlendFollowsTheCurveOverItsDuration) {
    VirtualCamera* a = MakeCamera("A", Vec3(0, 0, 0), 10);
    VirtualCamera* b = MakeCamera("B", Vec3(10, 0, 0), 5);
    a->EditLens().fieldOfView = 40;
    b->EditLens().fieldOfView = 80;
    const BlendDefinition blend{BlendStyle::EaseInOut, 1.0f};
    brain->SetDefaultBlend(blend);
    Step();
    ExpectNear(View(), Vec3(0));
    EXPECT_FALSE(brain->IsBlending());

    // The new priority acts in the next step, which is k = 0 and shows weight 0; that is why the
    // loop runs 21 frames for a blend of 20. At k = 5, t is 0.25 and w is 0.15625, giving x =
    // 1.5625 and a field of view of 46.25.
    b->SetPriority(20);
    const int frames = static_cast<int>(std::lround(blend.time / Dt));  // 20
    for (int k = 0; k <= frames; ++k) {
        SCOPED_TRACE(k);
        Step();
        const float t = static_cast<float>(k) / static_cast<float>(frames);
        const float w = t * t * (3 - 2 * t);
        EXPECT_NEAR(View().x, 10 * w, 1e-3);
        EXPECT_NEAR(brain->CurrentLens().fieldOfView, 40 + 40 * w, 1e-3);
        if (k < frames) {
            // Asserted rather than expected, because the lines below dereference the active blend.
            // On the last frame the blend is already gone, not left at progress 1.
            ASSERT_TRUE(brain->IsBlending());
            EXPECT_NEAR(brain->ActiveBlend()->Progress(), t, 1e-4);
            EXPECT_EQ(brain->ActiveBlend()->From(), a);
            EXPECT_EQ(brain->ActiveBlend()->To(), b);
        } else {
            EXPECT_FALSE(brain->IsBlending());
            EXPECT_EQ(brain->ActiveBlend(), nullptr);
        }
    }
    // the spot points of the curve, by name
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

TEST_F(Brain, CutSwitchesAtOnce) {
    // Two ways to say cut: the style with a duration that must be ignored, and another style with
    // no duration.
    const BlendDefinition cuts[] = {{BlendStyle::Cut, 2.0f}, {BlendStyle::Linear, 0.0f}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.time);
        VirtualCamera* a = MakeCamera("A", Vec3(0), 100);
        VirtualCamera* b = MakeCamera("B", Vec3(0, 0, 30), 50);
        brain->SetDefaultBlend(cut);
        Step();
        ExpectNear(View(), Vec3(0));
        a->SetEnabled(false);
        Step();
        ExpectNear(View(), Vec3(0, 0, 30));
        EXPECT_FALSE(brain->IsBlending());
        // Each round builds its own pair, so the old cameras are removed and a step is run before
        // the next pair competes.
        Destroy(&a->GetGameObject());
        Destroy(&b->GetGameObject());
        Step();
    }
}

TEST_F(Brain, HighestPriorityWinsAndTheLaterOneBreaksTies) {
    const BlendDefinition cut{BlendStyle::Cut, 0};
    brain->SetDefaultBlend(cut);
    std::vector<std::pair<std::string, std::string>> switches;
    Subscriptions subs;
    // There is no previous camera at the first activation, so null is recorded as "-".
    subs += brain->CameraActivated.Connect([&](VirtualCameraBase* now, VirtualCameraBase* before) {
        switches.emplace_back(now->Name(), before ? before->Name() : "-");
    });
    VirtualCamera* low = MakeCamera("Low", Vec3(1, 0, 0), 1);
    VirtualCamera* high = MakeCamera("High", Vec3(2, 0, 0), 9);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    VirtualCamera* tie = MakeCamera("Tie", Vec3(3, 0, 0), 9);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), tie);
    // Both calls fall between two steps, so the brain sees only the outcome: the list below has a
    // single switch back to High.
    high->SetEnabled(false);
    high->SetEnabled(true);  // re-enabled: now the latest of the two
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    high->GetGameObject().SetActive(false);
    tie->SetEnabled(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    ExpectNear(View(), Vec3(1, 0, 0));
    EXPECT_EQ(switches, (std::vector<std::pair<std::string, std::string>>{
                            {"High", "-"}, {"Tie", "High"}, {"High", "Tie"}, {"Low", "High"}}));
}

TEST_F(Brain, CustomBlendByCameraNameBeatsTheDefault) {
    MakeCamera("Wide", Vec3(0), 10);
    VirtualCamera* close = MakeCamera("Close", Vec3(8, 0, 0), 0);
    brain->SetDefaultBlend({BlendStyle::EaseInOut, 3});
    brain->AddCustomBlend("Wide", "Close", {BlendStyle::Linear, 0.5f});
    Step();
    close->SetPriority(20);
    Step();
    ASSERT_NE(brain->ActiveBlend(), nullptr);
    EXPECT_EQ(brain->ActiveBlend()->Definition().style, BlendStyle::Linear);
    // The step above showed progress 0, so these five frames reach the middle of the 0 to 8 path.
    // The default blend would be at only about x = 0.16 here.
    Step(5);  // 0.25 s of 0.5 s, linear
    EXPECT_NEAR(View().x, 4, 1e-3);
}

TEST_F(Brain, BlendInterruptedMidwayStartsFromThePictureOfThatMoment) {
    MakeCamera("A", Vec3(0), 10);
    VirtualCamera* b = MakeCamera("B", Vec3(10, 0, 0), 0);
    VirtualCamera* c = MakeCamera("C", Vec3(10, 10, 0), 0);
    brain->SetDefaultBlend({BlendStyle::Linear, 1});
    Step();
    b->SetPriority(20);
    Step(11);  // half way: x = 5
    EXPECT_NEAR(View().x, 5, 1e-3);
    c->SetPriority(30);
    Step();
    EXPECT_NEAR(View().x, 5, 1e-3);  // no jump
    EXPECT_NEAR(View().y, 0, 1e-3);
    // Half way from the frozen picture (5, 0) to C at (10, 10) is (7.5, 5). Had the first blend
    // kept running underneath, its x would have reached 10 by now.
    Step(10);
    EXPECT_NEAR(View().x, 7.5f, 1e-3);
    EXPECT_NEAR(View().y, 5, 1e-3);
}

TEST_F(Brain, UpdatesAfterTargetsMovedInUpdate) {
    struct Mover : Component {
        void Update() override { GetTransform().Translate(Vec3(0, 0, 1), Space::World); }
    };
    Transform* ball = MakeTarget("Ball", Vec3(0));
    ball->GetGameObject().AddComponent<Mover>();
    VirtualCamera* cam = MakeCamera("Follow", Vec3(0), 10);
    cam->SetFollow(ball);
    cam->SetFollowOffset(Vec3(0, 2, -4));
    Step(3);
    // The ball moves one unit per Update, so a camera placed before Update ran would trail this
    // position by one unit in z.
    ExpectNear(View(), ball->Position() + Vec3(0, 2, -4));
}

TEST_F(Brain, ManualModeMovesOnlyWhenAsked) {
    MakeCamera("A", Vec3(3, 0, 0), 10);
    brain->SetMode(CameraBrain::UpdateMode::Manual);
    // Frames still run in manual mode, but the view stays at the origin where the brain's object
    // was created.
    Step();
    ExpectNear(View(), Vec3(0));
    brain->ManualUpdate(Dt);
    ExpectNear(View(), Vec3(3, 0, 0));
}

TEST_F(Brain, NoCameraLeavesTheViewWhereItIs) {
    brainObject->GetTransform().SetPosition(Vec3(1, 2, 3));
    Step(2);
    ExpectNear(View(), Vec3(1, 2, 3));
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_FALSE(brain->IsBlending());
}

}  // namespace
}  // namespace Engine::Testing
