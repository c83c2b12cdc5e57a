/*
 * Checks what the cameras follow and what turns with it. The target setter sits on a child of a
 * holder transform; after Init it leads the cameras, copies the holder's heading and answers a
 * change in road pitch for a single frame. Tests must hand it the transform to copy before Init
 * and then step the world. The remaining tests cover the cached angle conversions, compared bit by
 * bit with fresh ones, and the label rotator that faces along the holder of the ball.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "CameraTestSupport.h"
#include "engine/math/Math.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/camera/CameraTextRotator.h"
#include "game/presentation/camera/PlayerCameraTargetSetter.h"
#include "game/presentation/camera/RotationAngles.h"

namespace Game::Testing {
namespace {

using Engine::Vec3;

// Tilts a transform during Update, after the camera target's own Update has run (it is made later).
class Tilter : public Engine::Component {
public:
    Engine::Transform* road = nullptr;
    float pitchChange = 0.0f;  // applied once, at the next Update

protected:
    // Adds to the pitch the road already has, then clears the request so that one setting tilts
    // the road once. Zero therefore means nothing to do.
    void Update() override {
        if (pitchChange == 0.0f || !road) return;
        Vec3 e = Engine::EulerAngles(road->Rotation());
        e.x += pitchChange;
        road->SetRotation(Engine::QuatFromEuler(e));
        pitchChange = 0.0f;
    }
};

// Folds angles above 180 into negative ones, so 355 reads as -5 and small tilts either side of
// level compare directly.
float Pitch(const Engine::Transform& t) {
    float p = Engine::EulerAngles(t.Rotation()).x;
    return p > 180.0f ? p - 360.0f : p;
}

class CameraTargetTest : public CameraRigFixture {
protected:
    // Steps the rig once before building the target under the holder. Init is left to the tests,
    // so they can look at the state before it.
    void SetUp() override {
        CameraRigFixture::SetUp();
        Step();
        holder = &world.CreateObject("Holder")->GetTransform();
        holder->SetRotation(Engine::QuatFromEuler(Vec3(0, 30, 0)));
        holder->SetPosition(Vec3(2, 0, 40));
        Engine::GameObject* t = world.CreateObject("Camera Target", holder);
        t->GetTransform().SetLocalPosition(Vec3(0, 0.5f, 0));
        // as the ball's template authors it: already looking down the road
        t->GetTransform().SetLocalRotation(Engine::QuatFromEuler(Vec3(25, 0, 0)));
        target = &t->GetTransform();
        setter = t->AddComponent<PlayerCameraTargetSetter>();
        tilter = world.CreateObject("Tilter")->AddComponent<Tilter>();
        tilter->road = holder;
    }
    Engine::Transform* holder = nullptr;
    Engine::Transform* target = nullptr;
    PlayerCameraTargetSetter* setter = nullptr;
    Tilter* tilter = nullptr;
};

TEST_F(CameraTargetTest, InitLeadsEveryCameraAndStartsInPlaceWithoutABlend) {
    // Leaves Preparing first, so that finding the manager back in it shows Init made the request.
    manager->ChangeCameraState(CameraStateHelper::Game);
    Step();
    setter->SetCopyTransformRotation(holder);
    setter->Init();
    EXPECT_TRUE(setter->IsInitialized());
    EXPECT_EQ(manager->StateDrivenCamera()->OwnFollow(), target);
    EXPECT_EQ(manager->StateDrivenCamera()->OwnLookAt(), target);
    EXPECT_EQ(manager->CurrentCameraState(), CameraStateHelper::Preparing);
    EXPECT_FLOAT_EQ(manager->StateDrivenCamera()->DefaultBlend().time, 0.0f);
    EXPECT_NEAR(Engine::EulerAngles(target->Rotation()).y, 30.0f, 1e-3f);
    Engine::VirtualCamera* preparing = manager->GetCameraByState(CameraStateHelper::Preparing);
    // No frame has run since Init, so Init itself must have put the camera in its place.
    ExpectNear(preparing->State().position, preparing->DesiredPosition());
    Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(View(), preparing->State().position, 1e-3f);
    ExpectNear(View(), preparing->DesiredPosition(), 1e-2f);
}

TEST_F(CameraTargetTest, LooksDownAt25DegreesAndTiltsByOneFramesChangeOfRoadPitch) {
    setter->SetCopyTransformRotation(holder);
    setter->Init();
    Step();
    EXPECT_NEAR(Pitch(*target), 25.0f, 1e-3f);
    EXPECT_NEAR(Engine::EulerAngles(target->Rotation()).y, 30.0f, 1e-3f);
    // The expected pitch is 25 minus the change, so +2 gives 23 and -3 gives 28. Changes add up on
    // the holder, whose own pitch goes from 0 to 2, -1 and -2.
    struct Case {
        float change, expected;
    } cases[] = {{2.0f, 23.0f}, {-3.0f, 28.0f}, {-1.0f, 26.0f}};  // the second crosses level ground
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        tilter->pitchChange = c.change;
        Step();
        EXPECT_NEAR(Pitch(*target), c.expected, 1e-2f);
        EXPECT_NEAR(setter->AngleDifference(), c.change, 1e-2f);
        // The road is not tilted in this frame, so the difference falls to zero and the target
        // returns to its base pitch, although the holder stays tilted.
        Step();
        EXPECT_NEAR(Pitch(*target), 25.0f, 1e-2f) << "back at the next frame";
    }
    EXPECT_EQ(setter->FrameCount(), 0) << "not in physics mode";
}

// Compares bytes because == would call 0 and -0 equal and a NaN unequal to itself, which are the
// very cases the cache test has to tell apart.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Engine::Quat& a, const Engine::Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The kept angles and rotations must be exactly what working them out afresh gives, whatever order
// the inputs come in: repeats, a return to an earlier value, a sign of zero, a NaN.
TEST(RotationAnglesCache, GivesWhatAFreshConversionGivesForEveryInputInTurn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vec3 eulers[] = {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f},   {10.0f, 20.0001f, 30.0f},
                           {10.0f, 20.0f, 30.0f}, {0.0f, 0.0f, 0.0f},      {-0.0f, 0.0f, 0.0f},
                           {90.0f, 45.0f, 0.0f},  {nan, 0.0f, 0.0f},       {nan, 0.0f, 0.0f},
                           {355.0f, 180.0f, 1.0f}, {-25.0f, 359.0f, -1.0f}};
    // One object of each kind serves the whole list, so a result kept from an earlier input would
    // show up if it were wrongly reused.
    RotationAngles angles;
    EulerRotation rotation;
    for (const Vec3& e : eulers) {
        SCOPED_TRACE(testing::Message() << e.x << ' ' << e.y << ' ' << e.z);
        const Engine::Quat q = Engine::QuatFromEuler(e);
        EXPECT_TRUE(SameBits(rotation.Of(e), q));
        EXPECT_TRUE(SameBits(angles.Of(q), Engine::EulerAngles(q)));
    }
    // A quaternion differing only in the sign of one zero component still gets its own angles.
    const Engine::Quat plus(1.0f, 0.0f, 0.0f, 0.0f);
    // Float comparison finds this equal to the one above, so a cache that matched its key with ==
    // would hand back the other's angles.
    const Engine::Quat minus(1.0f, -0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(SameBits(angles.Of(plus), Engine::EulerAngles(plus)));
    EXPECT_TRUE(SameBits(angles.Of(minus), Engine::EulerAngles(minus)));
}

TEST_F(CameraTargetTest, DoesNothingBeforeInit) {
    const Engine::Quat before = target->Rotation();
    // The source is set but Init is left out, so having a transform to copy must not be enough to
    // start turning the target.
    setter->SetCopyTransformRotation(holder);
    Step(3);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(before, target->Rotation()), 1.0f, 1e-6f);
}

TEST_F(CameraTargetTest, TextRotatorFacesAlongTheBallsHolder) {
    Engine::GameObject* ball = world.CreateObject("Ball", holder);
    // The rotator is not handed the ball: after a step it reports the parent of the object that
    // carries this component.
    ball->AddComponent<PlayerManager>();
    Engine::GameObject* label = world.CreateObject("Label");
    // Faces the label well away from the holder's 30 degrees, so the match after a step has to
    // come from the rotator.
    label->GetTransform().SetRotation(Engine::QuatFromEuler(Vec3(0, 180, 0)));
    auto* rotator = label->AddComponent<CameraTextRotator>();
    // Without an assignment the label turns itself, and the camera is already found before the
    // first frame.
    EXPECT_EQ(rotator->targetTransform.Get(), &label->GetTransform());
    EXPECT_EQ(rotator->MainCamera(), camera);
    Step();
    EXPECT_EQ(rotator->FollowerParent(), holder);
    ExpectNear(label->GetTransform().Forward(), glm::normalize(holder->Forward()));
    holder->SetRotation(Engine::QuatFromEuler(Vec3(0, -70, 0)));
    Step();
    ExpectNear(label->GetTransform().Forward(), holder->Forward());

    // another label turning a different transform
    Engine::GameObject* text = world.CreateObject("Text");
    Engine::GameObject* other = world.CreateObject("Turned");
    auto* r2 = text->AddComponent<CameraTextRotator>();
    // Replaces the default before the first step, so the rotator's own object and the one it turns
    // are different.
    r2->targetTransform = &other->GetTransform();
    Step();
    ExpectNear(other->GetTransform().Forward(), holder->Forward());
}

}  // namespace
}  // namespace Game::Testing
