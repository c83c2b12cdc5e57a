#include <gtest/gtest.h>

#include "CameraFixture.h"

namespace Engine::Testing {
namespace {

class StateDriven : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        GameObject* rigObject = world.CreateObject("Rig");
        rig = rigObject->AddComponent<StateDrivenCamera>();
        const char* names[] = {"Preparing", "Start", "Game", "Special1"};
        float x = 0;
        for (const char* n : names) {
            VirtualCamera* c =
                MakeCamera(std::string(n) + "Cam", Vec3(x, 0, 0), 10, &rigObject->GetTransform());
            rig->MapState(n, c);
            children.push_back(c);
            x += 10;
        }
        rig->SetDefaultBlend({BlendStyle::EaseInOut, 1.0f});
    }
    StateDrivenCamera* rig = nullptr;
    std::vector<VirtualCamera*> children;
};

TEST_F(StateDriven, ChildCamerasInHierarchyOrderAndStateLookup) {
    const auto kids = rig->ChildCameras();
    ASSERT_EQ(kids.size(), 4u);
    for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i], children[i]);
    EXPECT_EQ(rig->CameraForState("Game"), children[2]);
    EXPECT_EQ(rig->CameraForState("GameCam"), children[2]);  // unmapped name: the child of that name
    EXPECT_EQ(rig->CameraForState("Bonus"), nullptr);
    EXPECT_TRUE(rig->SetState("Start"));
    EXPECT_FALSE(rig->SetState("Bonus"));
    EXPECT_EQ(rig->CurrentState(), "Start");
}

TEST_F(StateDriven, SwitchingStateBlendsWithTheDefault) {
    rig->SetState("Preparing");
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), rig);
    EXPECT_EQ(rig->LiveChild(), children[0]);
    ExpectNear(View(), Vec3(0));

    rig->SetState("Game");
    Step();  // the blend begins from the old picture
    ASSERT_TRUE(brain->IsBlending());
    ASSERT_NE(brain->ActiveBlend(), nullptr);
    EXPECT_EQ(brain->ActiveBlend()->Definition().style, BlendStyle::EaseInOut);
    EXPECT_EQ(brain->ActiveBlend()->From(), children[0]);
    EXPECT_EQ(brain->ActiveBlend()->To(), children[2]);
    Step(10);
    EXPECT_NEAR(View().x, 10, 1e-3);  // half of 0 -> 20 on the symmetric curve
    EXPECT_NEAR(brain->ActiveBlend()->Progress(), 0.5f, 1e-4);
    Step(10);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(View(), Vec3(20, 0, 0));
}

TEST_F(StateDriven, CustomBlendForTheTransitionIsChosenOverTheDefault) {
    rig->AddCustomBlend("Game", "Special1", {BlendStyle::Cut, 0});
    rig->AddCustomBlend("*", "Start", {BlendStyle::Linear, 0.5f});
    rig->SetState("Game");
    Step();
    rig->SetState("Special1");
    Step();
    EXPECT_FALSE(brain->IsBlending());  // Game -> Special1 cuts
    ExpectNear(View(), Vec3(30, 0, 0));

    rig->SetState("Start");
    Step();
    ASSERT_NE(brain->ActiveBlend(), nullptr);
    EXPECT_EQ(brain->ActiveBlend()->Definition().style, BlendStyle::Linear);
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration(), 0.5f);
    Step(5);
    EXPECT_NEAR(View().x, 20, 1e-3);  // half way from 30 to 10

    rig->SetState("Game");  // no custom blend for Start -> Game: the default
    Step();
    ASSERT_NE(brain->ActiveBlend(), nullptr);
    EXPECT_EQ(brain->ActiveBlend()->Definition().style, BlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration(), 1.0f);
}

TEST_F(StateDriven, ParentRigFollowsTheHierarchyAsItChanges) {
    VirtualCamera* cam = children[0];
    ASSERT_EQ(cam->ParentRig(), rig);  // asked once so the rig is known before anything moves

    // Moved under a second rig: that rig, not the one it was first found in.
    GameObject* otherObject = world.CreateObject("Other Rig");
    auto* other = otherObject->AddComponent<StateDrivenCamera>();
    cam->GetTransform().SetParent(&otherObject->GetTransform());
    EXPECT_EQ(cam->ParentRig(), other);

    // Moved under a plain object, then to the top: no rig.
    GameObject* plain = world.CreateObject("Plain");
    cam->GetTransform().SetParent(&plain->GetTransform());
    EXPECT_EQ(cam->ParentRig(), nullptr);
    cam->GetTransform().SetParent(nullptr);
    EXPECT_EQ(cam->ParentRig(), nullptr);

    // Back under the plain object, which then becomes a rig.
    cam->GetTransform().SetParent(&plain->GetTransform());
    EXPECT_EQ(cam->ParentRig(), nullptr);
    auto* late = plain->AddComponent<StateDrivenCamera>();
    EXPECT_EQ(cam->ParentRig(), late);

    // The rig component is removed while the camera stays: no rig the moment it is going away.
    world.Destroy(late);
    EXPECT_EQ(cam->ParentRig(), nullptr);
    Step();
    EXPECT_EQ(cam->ParentRig(), nullptr);

    // Two rigs on one object: the first; once it goes, the second.
    cam->GetTransform().SetParent(&otherObject->GetTransform());
    auto* second = otherObject->AddComponent<StateDrivenCamera>();
    EXPECT_EQ(cam->ParentRig(), other);
    world.Destroy(other);
    EXPECT_EQ(cam->ParentRig(), second);

    // The cameras left where they were keep their rig throughout.
    for (size_t i = 1; i < children.size(); ++i) EXPECT_EQ(children[i]->ParentRig(), rig);
}

TEST_F(StateDriven, ChildrenInheritTheRigTargetsUnlessTheyHaveTheirOwn) {
    Transform* ball = MakeTarget("Ball", Vec3(0, 0, 100));
    Transform* other = MakeTarget("Other", Vec3(0, 0, -100));
    rig->SetFollow(ball);
    rig->SetLookAt(ball);
    children[1]->SetFollow(other);
    for (VirtualCamera* c : children) c->SetFollowOffset(Vec3(0, 5, -10));
    EXPECT_EQ(children[0]->Follow(), ball);
    EXPECT_EQ(children[1]->Follow(), other);
    EXPECT_EQ(children[1]->LookAt(), ball);
    rig->SetState("Preparing");
    Step();
    ExpectNear(View(), Vec3(0, 5, 90));
    ExpectNear(Forward(brainObject->GetTransform().Rotation()), glm::normalize(Vec3(0, -5, 10)));
}

TEST_F(StateDriven, RigPrioritisesAgainstOtherCamerasAndFallsBackWhenTheStateCameraIsOff) {
    rig->SetState("Game");
    VirtualCamera* outside = MakeCamera("Outside", Vec3(0, 50, 0), 5);
    brain->SetDefaultBlend({BlendStyle::Cut, 0});
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), rig);
    children[2]->SetEnabled(false);
    children[3]->SetPriority(40);
    rig->SetDefaultBlend({BlendStyle::Cut, 0});
    Step();
    EXPECT_EQ(rig->LiveChild(), children[3]);
    rig->SetPriority(1);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), outside);
    ExpectNear(View(), Vec3(0, 50, 0));
}

TEST_F(StateDriven, ForcedRigPositionPlacesEveryChild) {
    rig->SetDefaultBlendTime(0);
    rig->SetState("Preparing");
    Step();
    rig->ForceCameraPosition(Vec3(7, 8, 9), Quat(1, 0, 0, 0));
    Step();
    ExpectNear(View(), Vec3(7, 8, 9));
    rig->SetState("Start");
    Step();
    ExpectNear(View(), Vec3(7, 8, 9));
}

}  // namespace
}  // namespace Engine::Testing
