/*
 * Runs the whole camera rig frame by frame and checks what a state request does to the picture. A
 * request first changes the manager's current state; the state machine takes it up on the next
 * stepped frame and makes the matching child of the state-driven camera live, and the brain then
 * blends or cuts the render camera to it. The checks therefore read the manager straight after a
 * call and the view after a Step. Other tests cover lookups of absent cameras, placement by aspect
 * ratio, and the orthographic size. Screen size and the manager's public fields are shared state
 * that several tests set by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "CameraTestSupport.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"

namespace Game::Testing {
namespace {

using Engine::Vec3;

class CameraManagerTest : public CameraRigFixture {
protected:
    // Makes a new target object per call and gives it to the cameras for both following and
    // aiming, so their positions follow from where the target stands.
    void Follow(const Vec3& at) {
        target = MakeTarget("Target", at);
        manager->SetAllFollowTarget(target);
        manager->SetAllLookAtTarget(target);
    }
    Engine::Transform* target = nullptr;
};

TEST_F(CameraManagerTest, RigHasOneChildPerStateAndStartsInPreparing) {
    Step();
    EXPECT_TRUE(manager->IsInitialized());
    const auto list = manager->VirtualCameraList();
    // Fatal on purpose: the loop below indexes the list up to CameraStateCount and would read past
    // the end of a shorter one.
    ASSERT_EQ(list.size(), static_cast<size_t>(CameraStateCount));
    for (int i = 0; i < CameraStateCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[static_cast<size_t>(i)]->Name(), CameraStateName(static_cast<CameraStateHelper>(i)));
        EXPECT_EQ(manager->GetCameraByState(i), list[static_cast<size_t>(i)]);
    }
    // One index past the last state gives null rather than an exception, unlike FindCamera.
    EXPECT_EQ(manager->GetCameraByState(CameraStateCount), nullptr);
    EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Preparing);
    EXPECT_EQ(manager->EnteredCameraState(), CameraStateHelper::Preparing);
    EXPECT_EQ(manager->StateDrivenCamera()->CurrentState(), "Preparing");
    EXPECT_EQ(manager->MainCamera(), camera);
    EXPECT_TRUE(manager->StateController()->AIEnabled);
    EXPECT_TRUE(manager->StateController()->MethodsBound());
    // the table its machine was checked against is the one it binds with
    std::vector<std::string> expected(CameraManager::StateEnterMethodNames.begin(),
                                      CameraManager::StateEnterMethodNames.end());
    EXPECT_EQ(manager->AIMethods().Names(), expected);
}

TEST_F(CameraManagerTest, EveryStateChangeReachesTheRigThroughTheStateMachine) {
    Follow(Vec3(0));
    Step();
    // Counting down makes each request differ from the state held before it: first Preparing, then
    // the next higher index. The inequality check before Step depends on that.
    for (int i = CameraStateCount - 1; i >= 0; --i) {
        const auto state = static_cast<CameraStateHelper>(i);
        SCOPED_TRACE(std::string(CameraStateName(state)));
        manager->ChangeCameraState(state);
        EXPECT_NE(manager->StateDrivenCamera()->CurrentState(), CameraStateName(state))
            << "only through the machine";
        Step();
        EXPECT_EQ(manager->EnteredCameraState(), state);
        EXPECT_EQ(manager->StateDrivenCamera()->CurrentState(), CameraStateName(state));
        EXPECT_EQ(manager->StateDrivenCamera()->LiveChild(), manager->GetCameraByState(state));
    }
    // Written directly, as the bonus section does.
    manager->SetCurrentCameraState(CameraStateHelper::Special2);
    // The machine reads the stored state while stepping, so a plain write to it is enough to
    // switch the rig.
    Step();
    EXPECT_EQ(manager->StateDrivenCamera()->CurrentState(), "Special2");
}

TEST_F(CameraManagerTest, StatesBlendOverTheRigsDefaultBlend) {
    // The styles differ so that their weights at half time can be told apart, and the times differ
    // so that the blend length is seen to come from the call.
    struct Case {
        Engine::BlendStyle style;
        float time;
    } cases[] = {{Engine::BlendStyle::EaseInOut, 1.0f},
                 {Engine::BlendStyle::Linear, 0.5f},
                 {Engine::BlendStyle::EaseIn, 1.0f}};
    Follow(Vec3(0, 0, 0));
    Step(10);
    CameraStateHelper from = CameraStateHelper::Preparing;
    CameraStateHelper to = CameraStateHelper::Bonus;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Set before the state change, as the switch takes its blend from the default in force
        // when it happens.
        manager->ChangeBlendType(c.style, c.time);
        EXPECT_EQ(manager->StateDrivenCamera()->DefaultBlend().style, c.style);
        // The start point is read while its camera is still live. The target stands still, so this
        // position stays valid as the blend's fixed end.
        const Vec3 a = ChildPosition(from);
        manager->ChangeCameraState(to);
        Step();
        ASSERT_TRUE(brain->IsBlending());
        const Vec3 b = ChildPosition(to);
        // Guards the view checks below: with both cameras in one place, a wrong weight would still
        // give the right position.
        ASSERT_GT(glm::length(a - b), 1.0f) << "the two cameras sit apart";
        // The frame that starts the blend adds no time to it, so progress is 0 and the view has
        // not left the old camera.
        EXPECT_NEAR(brain->ActiveBlend()->Progress(), 0.0f, 1e-5f);
        ExpectNear(View(), a);

        // With Dt at 1/60, 1.0 s gives 60 frames and 0.5 s gives 30. Rounding matters because the
        // float quotient may land just under the whole number.
        const int frames = static_cast<int>(std::lround(c.time / Dt));
        Step(frames / 2);
        ASSERT_TRUE(brain->IsBlending());
        EXPECT_NEAR(brain->ActiveBlend()->Progress(), 0.5f, 1e-3f);
        // Progress is the plain share of time elapsed, while weight is that share passed through
        // the style's curve. The position has to follow the weight, so it is worked out from the
        // same style at 0.5.
        const float w = Engine::BlendDefinition{c.style, c.time}.Evaluate(0.5f);
        EXPECT_NEAR(brain->ActiveBlend()->Weight(), w, 1e-3f);
        ExpectNear(View(), a + (b - a) * w, 2e-2f);

        // Steps the remainder instead of a second half, so an odd frame count would still add up
        // to the full blend.
        Step(frames - frames / 2);
        EXPECT_FALSE(brain->IsBlending());
        ExpectNear(View(), b);
        // The next case starts from the camera that has just settled and blends back the other
        // way.
        std::swap(from, to);
    }
}

TEST_F(CameraManagerTest, BlendTimeZeroCuts) {
    Follow(Vec3(0));
    Step(5);
    manager->ChangeEaseInOutTime(0.0f);
    manager->ChangeCameraState(CameraStateHelper::Special3);
    Step();
    // With no blend time the step that switches state already shows the new camera's position.
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(View(), ChildPosition(CameraStateHelper::Special3));
}

TEST_F(CameraManagerTest, WarpCameraMovesWithoutABlendAndRequestsTheNewState) {
    Follow(Vec3(0));
    Step(10);
    // A non-zero time is set first so that the 0 read after the warp must have been put there by
    // WarpCamera.
    manager->ChangeEaseInOutTime(1.0f);
    const Vec3 far(4, 0, 200);
    target->SetPosition(far);
    manager->WarpCamera(far, CameraStateHelper::Game);
    EXPECT_FLOAT_EQ(manager->StateDrivenCamera()->DefaultBlend().time, 0.0f);
    EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Game);
    // Read before any Step, so the warp itself must have moved the outgoing camera too: 5 behind
    // the target at (4, 0, 200) is (4, 0, 195).
    ExpectNear(manager->GetCameraByState(CameraStateHelper::Preparing)->State().position,
               far - Vec3(0, 0, 5));
    Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(manager->EnteredCameraState(), CameraStateHelper::Game);
    Engine::VirtualCamera* game = manager->GetCameraByState(CameraStateHelper::Game);
    ExpectNear(View(), game->DesiredPosition(), 1e-2f);
    // The target jumped about 200 units, so a view still travelling from the old place would miss
    // this bound by far.
    EXPECT_LT(glm::length(View() - far), 30.0f) << "the view is at the warped target, not on its way there";
}

TEST_F(CameraManagerTest, MissingChildIsLoggedAndFindCameraFailsLoudly) {
    Step();
    LogCapture log;
    // A rig with eight children: the last state has no camera.
    Engine::GameObject* other = world.CreateObject("Second Rig");
    auto* m2 = other->AddComponent<CameraManager>();
    other->AddComponent<VantorCore::AIController>();
    auto* rig2 = other->AddComponent<Engine::StateDrivenCamera>();
    // Children are made in enum order for indexes 0 to 7, which leaves index 8, Special3, without
    // a camera.
    for (int i = 0; i < 8; ++i)
        world
            .CreateObject(std::string(CameraStateName(static_cast<CameraStateHelper>(i))),
                          &other->GetTransform())
            ->AddComponent<Engine::VirtualCamera>();
    m2->SetStateDrivenCamera(rig2);
    // The rig is handed over and its eight children exist before this call, after which the camera
    // list holds those eight.
    m2->Initialize();
    EXPECT_EQ(m2->VirtualCameraList().size(), 8u);
    EXPECT_EQ(m2->GetCameraByState(8), nullptr);
    EXPECT_EQ(m2->GetCameraByState(CameraStateHelper::Special3), nullptr);
    // Drops whatever the setup logged, because the comparison below fixes the number of messages
    // as well as their text.
    log.errors.clear();
    m2->SetFollowForSingleCamera(CameraStateHelper::Special3, &other->GetTransform());
    m2->SetAimForSingleCamera(CameraStateHelper::Special3, &other->GetTransform());
    m2->SetBothForSingleCamera(CameraStateHelper::Special3, &other->GetTransform());
    m2->SetCurrentCameraState(CameraStateHelper::Special3);
    // Takes no state argument and works on the current one, which is why Special3 is stored just
    // before.
    m2->SetCameraPosition();
    EXPECT_EQ(log.errors, std::vector<std::string>(4, CameraManager::CameraNotFound));

    // FindCamera accepts an index or a name and throws when there is no match, where
    // GetCameraByState returns null.
    EXPECT_EQ(m2->FindCamera(7)->Name(), "Special2");
    EXPECT_EQ(m2->FindCamera("Bonus"), m2->GetCameraByState(CameraStateHelper::Bonus));
    // Caught by hand rather than with a throw macro because the message, including the rejected
    // index, is checked too.
    try {
        m2->FindCamera(8);
        ADD_FAILURE() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Camera list doesn't contain an item with this index: 8 !");
    }
    try {
        m2->FindCamera("Nowhere");
        ADD_FAILURE() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Camera list doesn't contain an item with this name: Nowhere !");
    }
}

TEST_F(CameraManagerTest, AspectPlacementPicksTheClosestRatioFirstOnATie) {
    Step();
    AspectRatioValues values;  // the record's own ratios: 0.5, 9/19, 0.5, 0.75
    values.aspect1.position = Vec3(1, 0, 0);
    values.aspect2.position = Vec3(2, 0, 0);
    values.aspect3.position = Vec3(3, 0, 0);
    values.aspect4.position = Vec3(4, 0, 0);
    // Leaves Game as the one state with a placement, so the x values 1 to 4 tell which entry was
    // chosen.
    manager->aspectRatioValuesMap.clear();
    manager->aspectRatioValuesMap[CameraStateHelper::Game] = values;
    // Width over height is compared with the four ratios. 0.46 is 0.014 from 9/19 and 0.04 from
    // 0.5, so entry 2 wins; 0.6 is 0.1 from 0.5 and 0.15 from 0.75, so entry 1; 0.7 is nearest
    // 0.75, so entry 4. At 0.5 entries 1 and 3 match equally and the earlier one is taken.
    struct Case {
        int width, height;
        float expectedX;
    } cases[] = {{460, 1000, 2.0f}, {600, 1000, 1.0f}, {700, 1000, 4.0f}, {500, 1000, 1.0f}};
    Engine::VirtualCamera* game = manager->GetCameraByState(CameraStateHelper::Game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Engine::Screen::SetSize(c.width, c.height);
        // without a target the position is where the camera stands
        manager->ChangeCameraStateWithAutoRatio(CameraStateHelper::Game);
        EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Game);
        EXPECT_FLOAT_EQ(game->GetTransform().Position().x, c.expectedX);
        // with one it is where the camera sits from it
        Engine::Transform* t = MakeTarget("T", Vec3(0));
        game->SetFollow(t);
        manager->SetCameraPosition();
        EXPECT_FLOAT_EQ(game->FollowOffset().x, c.expectedX);
        // Without this the next pass would start with a follow target, and the placement would go
        // to the offset instead of the transform.
        game->SetFollow(nullptr);
    }
}

TEST_F(CameraManagerTest, ScreenShapeChangesMoveTheCamerasToTheirPlacement) {
    Follow(Vec3(0));
    Step(2);
    Engine::VirtualCamera* game = manager->GetCameraByState(CameraStateHelper::Game);
    const auto& values = manager->aspectRatioValuesMap.at(CameraStateHelper::Game);
    ExpectNear(game->FollowOffset(), values.Closest(540.0f / 1170.0f).position);
    // Turns the screen from 0.46 to 2.17 without telling the manager, which has to notice the
    // change during the next step.
    Engine::Screen::SetSize(1170, 540);
    Step();
    ExpectNear(game->FollowOffset(), values.Closest(1170.0f / 540.0f).position);
    // Confirms that the new shape selects the landscape entry.
    EXPECT_FLOAT_EQ(values.Closest(1170.0f / 540.0f).ratio, CameraPrefabs::LandscapeRatio);
}

TEST_F(CameraManagerTest, OrthographicSizeFollowsTheDeviceAndScreen) {
    Step();
    // The truncated results before clamping show the range: the 1170 by 2532 phone gives 6, base
    // 40 at 1080 by 2400 gives 23, base 170 gives 263 and base 1 gives 0.
    struct Case {
        const char* model;
        int width, height;
        int base;
        float factor;
    } cases[] = {
        {"iPad8,1", 2048, 1536, 10, 0.6f},  // tablets zoom out by 1.4
        {"iPhone12,1", 1170, 2532, 10, 0.6f},
        {"", 540, 1170, 10, 0.6f},
        {"Pixel 7", 1080, 2400, 40, 0.6f},
        {"", 540, 1170, 170, 3.0f},  // clamped to 100
        {"", 1170, 540, 1, 0.6f},    // clamped to 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        manager->deviceModel = c.model;
        manager->baseOrthographicSizeValue = c.base;
        // Set again for each row because the calculation overwrites this field on a tablet.
        manager->orthographicZoomFactor = c.factor;
        Engine::Screen::SetSize(c.width, c.height);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        const bool tablet = std::string(c.model).rfind("iPad", 0) == 0;
        const double factor = tablet ? 1.4 : c.factor;
        // Half the base angle is turned into a tangent, scaled by height over width and turned
        // back into degrees. The product with the factor is cut to a whole number before it is
        // clamped.
        const double degrees =
            std::atan(std::tan(c.base * 0.5 * M_PI / 180.0) * c.height / c.width) * 180.0 / M_PI;
        const int expected = std::clamp(static_cast<int>(degrees * factor), 5, 100);
        EXPECT_EQ(manager->CalculateOrthographicSize(), expected);
        if (tablet) {
            EXPECT_FLOAT_EQ(manager->orthographicZoomFactor, 1.4f);
        }
    }
    // The worked example: int(atan(tan 5 deg * 0.75) * 1.4) = 5.
    manager->deviceModel = "iPad13,4";
    // The zoom factor still holds 0.6 from the last row, but an iPad model puts 1.4 in its place:
    // 3.75 degrees times 1.4 is 5.26, cut to 5.
    manager->baseOrthographicSizeValue = 10;
    Engine::Screen::SetSize(2048, 1536);
    EXPECT_EQ(manager->CalculateOrthographicSize(), 5);
}

TEST_F(CameraManagerTest, AutoFovSetsTheLensOnlyForAnOrthographicCamera) {
    Step();
    Engine::Transform* t = MakeTarget("T", Vec3(0, 0, 9));
    Engine::VirtualCamera* bonus = manager->GetCameraByState(CameraStateHelper::Bonus);
    const float before = bonus->GetLens().orthographicSize;
    manager->SetCameraStateWithAutoFOV(CameraStateHelper::Bonus, t);
    EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Bonus);
    EXPECT_EQ(bonus->OwnFollow(), t);
    // The render camera is not orthographic yet, so the state and the follow target change while
    // the lens size stays as it was.
    EXPECT_FLOAT_EQ(bonus->GetLens().orthographicSize, before);

    // The switch is read from the render camera, not from the virtual camera whose lens gets the
    // size.
    camera->orthographic = true;
    Engine::Screen::SetSize(540, 1170);
    manager->SetCameraStateWithAutoFOV(CameraStateHelper::Finish, nullptr);
    Engine::VirtualCamera* finish = manager->GetCameraByState(CameraStateHelper::Finish);
    EXPECT_FLOAT_EQ(finish->GetLens().orthographicSize,
                    static_cast<float>(manager->CalculateOrthographicSize()));
    // A null target is passed through, leaving the camera with no follow target of its own.
    EXPECT_EQ(finish->OwnFollow(), nullptr);
}

TEST_F(CameraManagerTest, TheLensTheBrainChoseReachesTheRenderCamera) {
    Follow(Vec3(0));
    Step();
    // Edits the lens of the live child in place; the brain has to pick the change up and hand it
    // on without a new state request.
    manager->GetCameraByState(CameraStateHelper::Preparing)->EditLens().fieldOfView = 42.0f;
    manager->GetCameraByState(CameraStateHelper::Preparing)->EditLens().dutch = 10.0f;
    Step(2);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 42.0f);
    EXPECT_FLOAT_EQ(brain->CurrentLens().dutch, 10.0f);
    EXPECT_EQ(brain->Mode(), Engine::CameraBrain::UpdateMode::Manual);
}

}  // namespace
}  // namespace Game::Testing
