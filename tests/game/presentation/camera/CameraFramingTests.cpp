/*
 * Checks that the camera rig keeps the ball and the road in view while the ball is carried along a
 * curve. MakeBall builds a moving holder with the ball and the camera's target as children, and
 * Step lets the rig follow them. Points around the ball and on the road are then projected to the
 * screen and compared with the window's edges. The window size is set before each ball is made,
 * and each ball is destroyed before the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CameraTestSupport.h"
#include "engine/math/Math.h"
#include "engine/time/Time.h"
#include "game/presentation/camera/PlayerCameraTargetSetter.h"

namespace Game::Testing {
namespace {

using Engine::Vec3;

// Carries the ball's holder along a gently curving road, as the road's spline follower does.
class RoadMover : public Engine::Component {
public:
    float speed = 16.0f;        // the ball's default forward speed
    float turnDegrees = 12.0f;  // per second
protected:
    void Update() override {
        Engine::Transform& t = GetTransform();
        const float dt = Engine::Time::DeltaTime();
        // At 12 degrees and 16 units per second the path is a circle of about 76 units radius,
        // since 12 degrees are 0.209 radians and 16 / 0.209 is about 76.
        yaw += turnDegrees * dt;
        t.SetRotation(Engine::QuatFromEuler(Vec3(0, yaw, 0)));
        // Uses the forward direction after this frame's turn, so the holder moves the way it
        // faces.
        t.SetPosition(t.Position() + t.Forward() * speed * dt);
    }

private:
    float yaw = 0.0f;
};

struct Screen {
    const char* name;
    int width, height;
};
const Screen Screens[] = {{"portrait", 540, 1170}, {"landscape", 1170, 540}};

// Adds the moving ball and the on-screen check to the camera rig's fixture.
class FramingTest : public CameraRigFixture {
protected:
    // The world owns these objects. Ball and target are children of the holder, so destroying the
    // holder ends them too, and the pointers must not be used after that.
    struct Ball {
        Engine::Transform* holder;
        Engine::Transform* ball;
        Engine::Transform* target;
    };
    // Places the ball sideways on the road by ballX, while the target follows only part of the
    // way.
    Ball MakeBall(float ballX) {
        Engine::GameObject* holder = world.CreateObject("Holder");
        holder->AddComponent<RoadMover>();
        Engine::GameObject* ball = world.CreateObject("Ball", &holder->GetTransform());
        ball->GetTransform().SetLocalPosition(Vec3(ballX, 0.5f, 0));
        Engine::GameObject* target = world.CreateObject("Camera Target", &holder->GetTransform());
        // the camera target's steering keeps it within 1.25 of the middle of the road
        target->GetTransform().SetLocalPosition(Vec3(std::clamp(ballX, -1.25f, 1.25f), 0.5f, 0));
        auto* setter = target->AddComponent<PlayerCameraTargetSetter>();
        // The target copies the holder's rotation, so the camera has the road's direction to
        // follow through the curve.
        setter->SetCopyTransformRotation(&holder->GetTransform());
        setter->Init();
        return {&holder->GetTransform(), &ball->GetTransform(), &target->GetTransform()};
    }

    // Fails unless the point is in front of the camera and inside the window, `margin` pixels in.
    void ExpectOnScreen(const Vec3& world_, const char* what, float margin = 0.0f) {
        const Vec3 s = camera->WorldToScreenPoint(world_);
        const float w = static_cast<float>(Engine::Screen::Width()),
                    h = static_cast<float>(Engine::Screen::Height());
        EXPECT_GT(s.z, camera->nearClipPlane) << what;
        EXPECT_GE(s.x, margin) << what;
        EXPECT_LE(s.x, w - margin) << what;
        EXPECT_GE(s.y, margin) << what;
        EXPECT_LE(s.y, h - margin) << what;
    }
};

// Tries two window shapes, three ball positions and three camera states, 18 views in all. The
// states run one after another on the same moving ball, so each is reached by a change from the
// one before.
TEST_F(FramingTest, BallAndRoadAheadStayInViewInPortraitAndLandscape) {
    const CameraStateHelper states[] = {CameraStateHelper::Preparing, CameraStateHelper::Game,
                                        CameraStateHelper::Special2};
    const float roadHalfWidth = 3.0f;
    for (const Screen& screen : Screens) {
        for (float ballX : {-roadHalfWidth, 0.0f, roadHalfWidth}) {
            SCOPED_TRACE(std::string(screen.name) + " ball x " + std::to_string(ballX));
            Engine::Screen::SetSize(screen.width, screen.height);
            Ball b = MakeBall(ballX);
            Step(5);
            for (CameraStateHelper state : states) {
                SCOPED_TRACE(std::string(CameraStateName(state)));
                manager->ChangeEaseInOutTime(1.0f);
                manager->ChangeCameraState(state);
                Step(150);  // blend done, damping settled on the moving ball
                // Stops here if the change is still under way, as the checks below would then
                // measure a mix of two views.
                ASSERT_FALSE(brain->IsBlending());
                // 4% of the shorter side, which is 540 in both windows, so 21.6 pixels.
                const float margin = 0.04f * static_cast<float>(std::min(screen.width, screen.height));
                const Vec3 ball = b.ball->Position();
                const Vec3 forward = b.holder->Forward();
                const Vec3 right = b.holder->Right();
                ExpectOnScreen(ball, "ball", margin);
                ExpectOnScreen(ball + Vec3(0, 0.5f, 0), "top of the ball", margin);
                ExpectOnScreen(ball - Vec3(0, 0.5f, 0), "bottom of the ball", margin);
                // The road points are measured from the holder, which runs along the middle of the
                // road, and not from the ball, which may be off to the side. They need only be
                // inside the window, with no margin.
                const Vec3 road = b.holder->Position();
                ExpectOnScreen(road + right * roadHalfWidth, "right edge beside the ball");
                ExpectOnScreen(road - right * roadHalfWidth, "left edge beside the ball");
                const Vec3 ahead = road + forward * 30.0f;
                ExpectOnScreen(ahead, "road 30 m ahead");
                // Screen y grows upwards here, so a greater y means higher in the picture.
                EXPECT_GT(camera->WorldToScreenPoint(ahead).y, camera->WorldToScreenPoint(ball).y)
                    << "the road ahead shows above the ball";
                // the ball is not a speck: at least 2% of the window's height across
                const float size = camera->WorldToScreenPoint(ball + Vec3(0, 0.5f, 0)).y -
                                   camera->WorldToScreenPoint(ball - Vec3(0, 0.5f, 0)).y;
                // That is 23.4 pixels in portrait and 10.8 in landscape.
                EXPECT_GT(size, 0.02f * static_cast<float>(screen.height));
            }
            Engine::Destroy(&b.holder->GetGameObject());
            // One step lets the destruction take effect before the next ball and target are made.
            Step();
        }
    }
}

// Compares the settled distance from the view to its target in the Game state. Index 0 is portrait
// and 1 is landscape, following the order of Screens.
TEST_F(FramingTest, LandscapeSitsCloserThanPortrait) {
    float distance[2] = {};
    for (int i = 0; i < 2; ++i) {
        Engine::Screen::SetSize(Screens[i].width, Screens[i].height);
        Ball b = MakeBall(0);
        manager->ChangeCameraState(CameraStateHelper::Game);
        Step(120);
        distance[i] = glm::length(View() - b.target->Position());
        Engine::Destroy(&b.holder->GetGameObject());
        Step();
    }
    EXPECT_GT(distance[0], distance[1]);
}

}  // namespace
}  // namespace Game::Testing
