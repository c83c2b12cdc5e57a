/*
 * Checks how a camera maps between world and screen, how cameras are chosen and ordered, and which
 * spheres its frustum lets through. One parameterized fixture runs the same geometry checks over
 * perspective and orthographic cameras, turned in several ways and in one case covering only part
 * of the screen. The expected results come from going there and back, from the view-projection
 * matrix or from simple geometry, with tolerances for float rounding. The screen size is shared
 * state, so the tests that change it put the default back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"

namespace Engine {
namespace {

// fovOrSize is the field of view in a perspective row and the orthographic size in the others.
// rect holds x, y, width and height as fractions of the screen: (0.25, 0.1, 0.5, 0.6) on 800 x 600
// is an area of 400 x 360 pixels starting at (200, 60) from the bottom left.
struct CameraCase {
    const char* name;
    bool orthographic;
    float fovOrSize;
    Vec3 position;
    Vec3 euler;
    int screenW, screenH;
    Vec4 rect;
};

const std::vector<CameraCase> Cases = {
    {"perspective at origin", false, 60, Vec3(0), Vec3(0), 540, 1170, Vec4(0, 0, 1, 1)},
    {"perspective pitched and yawed", false, 45, Vec3(3, 7, -12), Vec3(25, -40, 0), 540, 1170,
     Vec4(0, 0, 1, 1)},
    {"perspective rolled, landscape", false, 75, Vec3(-2, 1, 5), Vec3(-10, 130, 15), 1920, 1080,
     Vec4(0, 0, 1, 1)},
    {"perspective in a sub-rect", false, 60, Vec3(1, 2, 3), Vec3(5, 10, 0), 800, 600,
     Vec4(0.25f, 0.1f, 0.5f, 0.6f)},
    {"orthographic straight", true, 5, Vec3(0, 0, -10), Vec3(0), 540, 1170, Vec4(0, 0, 1, 1)},
    {"orthographic from above", true, 12, Vec3(4, 20, 2), Vec3(90, 30, 0), 1080, 2340, Vec4(0, 0, 1, 1)},
};

class CameraMathTest : public ::testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override {
        const CameraCase& c = GetParam();
        Screen::SetSize(c.screenW, c.screenH);
        cam = world.CreateObject("Camera")->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        if (c.orthographic)
            cam->orthographicSize = c.fovOrSize;
        else
            cam->fieldOfView = c.fovOrSize;
        cam->rect = c.rect;
        cam->GetTransform().SetPosition(c.position);
        cam->GetTransform().SetEulerAngles(c.euler);
    }
    void TearDown() override { Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight); }
    // Owns the camera object; cam is only a plain pointer into it and is valid for as long as this
    // world lives. Each case gets a new fixture and with it a new world.
    World world;
    Camera* cam = nullptr;
};

// The tolerance applies to each component separately, not to the distance between the points.
void ExpectNear(const Vec3& a, const Vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_P(CameraMathTest, ScreenPointsRoundTripThroughTheWorld) {
    const float w = static_cast<float>(GetParam().screenW), h = static_cast<float>(GetParam().screenH);
    // The corners (0, 0) and (w, h) belong to the full screen. For the sub-rect case they lie
    // outside the camera's area, so the round trip holds only if points aren't clamped to that
    // area.
    for (const Vec3 screen :
         {Vec3(w * 0.5f, h * 0.5f, 10), Vec3(0, 0, 1), Vec3(w, h, 50), Vec3(w * 0.2f, h * 0.9f, 3.5f)}) {
        const Vec3 world = cam->ScreenToWorldPoint(screen);
        ExpectNear(cam->WorldToScreenPoint(world), screen, 0.05f, GetParam().name);
        // z is the distance along the camera's forward.
        EXPECT_NEAR(glm::dot(world - cam->GetTransform().Position(), cam->GetTransform().Forward()), screen.z,
                    1e-3f);
    }
}

TEST_P(CameraMathTest, WorldPointsRoundTripThroughTheScreen) {
    const Transform& t = cam->GetTransform();
    // The points are given relative to the camera, with z pointing forward, and then moved into
    // the world. That keeps them in front of the camera whatever its position and rotation.
    for (const Vec3 local : {Vec3(0, 0, 5), Vec3(1, -2, 8), Vec3(-3, 4, 30), Vec3(0.5f, 0.5f, 0.9f)}) {
        const Vec3 world = t.Position() + t.Rotation() * local;
        const Vec3 screen = cam->WorldToScreenPoint(world);
        // Rounding error grows with distance, so the tolerance does too: for (0, 0, 5) it is 0.002
        // * 5 + 0.0001 = 0.0101.
        ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f * glm::length(local) + 1e-4f,
                   GetParam().name);
    }
}

TEST_P(CameraMathTest, ScreenMathAgreesWithTheMatricesTheRendererUses) {
    const Transform& t = cam->GetTransform();
    const float sw = static_cast<float>(GetParam().screenW), sh = static_cast<float>(GetParam().screenH);
    for (const Vec3 local : {Vec3(0.3f, -0.7f, 6), Vec3(-2, 1, 15)}) {
        const Vec3 world = t.Position() + t.Rotation() * local;
        const Vec4 clip = cam->ViewProjectionMatrix() * Vec4(world, 1);
        // Dividing by w gives coordinates from -1 to 1 for points in view. In an orthographic
        // projection w is 1, so the same line serves both kinds of camera.
        const Vec3 ndc = Vec3(clip) / clip.w;
        const Vec4 r = GetParam().rect;
        // Moves -1..1 to 0..1, then scales and shifts it into the camera's rect. In the 800 pixel
        // wide sub-rect case, ndc.x = 0 gives 0.25 * 800 + 0.5 * 0.5 * 800 = 400.
        const float px = r.x * sw + (ndc.x * 0.5f + 0.5f) * r.z * sw;
        const float py = r.y * sh + (ndc.y * 0.5f + 0.5f) * r.w * sh;  // bottom-left origin
        const Vec3 screen = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, px, 0.05f);
        EXPECT_NEAR(screen.y, py, 0.05f);
        // Both points lie between the clip planes, so their depth must fall strictly inside the
        // range.
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST_P(CameraMathTest, RayThroughAPixelHitsWhatProjectsThere) {
    const float w = static_cast<float>(GetParam().screenW), h = static_cast<float>(GetParam().screenH);
    for (const Vec2 pixel : {Vec2(w * 0.5f, h * 0.5f), Vec2(w * 0.1f, h * 0.3f), Vec2(w * 0.95f, h * 0.8f)}) {
        const CameraRay ray = cam->ScreenPointToRay(pixel);
        // The length matters below, where the dot product gives a distance along the ray only if
        // the direction is a unit vector.
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const Vec3 far = cam->ScreenToWorldPoint(Vec3(pixel, 40));
        const Vec3 toFar = far - ray.origin;
        // `far` lies on the ray: no component across it.
        EXPECT_NEAR(glm::length(toFar - ray.direction * glm::dot(toFar, ray.direction)), 0.0f, 2e-3f);
        const Vec3 origin = cam->WorldToScreenPoint(ray.origin);
        EXPECT_NEAR(origin.x, pixel.x, 0.05f);
        EXPECT_NEAR(origin.y, pixel.y, 0.05f);
        // The ray starts on the near plane, not at the camera's position, so its origin projects
        // to the chosen pixel at depth nearClipPlane.
        EXPECT_NEAR(origin.z, cam->nearClipPlane, 1e-3f);
    }
}

// Runs every TEST_P of the fixture once per row, including the one defined further down.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraMathTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<CameraCase>& p) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters are replaced: "perspective rolled, landscape" becomes
                             // perspective_rolled__landscape. Names in the table must still differ
                             // after this step.
                             std::string n = p.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// What the renderer uses to pick a mesh's detail: a length standing upright in the middle of the
// view spans as many pixels as its two ends project apart.
TEST_P(CameraMathTest, PixelsCoveredAgreesWithProjectingBothEnds) {
    const Transform& t = cam->GetTransform();
    for (float depth : {2.0f, 15.0f, 140.0f}) {
        const Vec3 centre = t.Position() + t.Forward() * depth;
        const float length = 0.8f;
        const Vec3 top = cam->WorldToScreenPoint(centre + t.Up() * (length * 0.5f));
        const Vec3 bottom = cam->WorldToScreenPoint(centre - t.Up() * (length * 0.5f));
        const float projected = glm::length(Vec2(top) - Vec2(bottom));
        // The tolerance is a thousandth of the projected length, so the check stays strict at
        // depth 140, where the length covers far fewer pixels than at depth 2.
        EXPECT_NEAR(cam->PixelsCovered(length, depth), projected, projected * 1e-3f) << "depth " << depth;
    }
    // Nearer than the near plane reads as the near plane, never as a division by zero.
    const float atNear = cam->PixelsCovered(1.0f, cam->nearClipPlane);
    EXPECT_FLOAT_EQ(cam->PixelsCovered(1.0f, 0.0f), atNear);
    EXPECT_FLOAT_EQ(cam->PixelsCovered(1.0f, -3.0f), atNear);
    EXPECT_TRUE(std::isfinite(atNear));
}

TEST(CameraTest, ScreenOriginIsBottomLeftAndCentreIsStraightAhead) {
    World world;
    Screen::SetSize(540, 1170);
    auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    // A new camera sits at the origin and looks along +Z, so this point lands in the middle of the
    // 540 x 1170 screen, at (270, 585).
    const Vec3 centre = cam->WorldToScreenPoint(Vec3(0, 0, 10));
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 585, 1e-3f);
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(0, 1, 10)).y, centre.y);  // up in the world is up on screen
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(1, 0, 10)).x, centre.x);  // +X is to the right
    // The aspect follows the screen.
    EXPECT_NEAR(cam->Aspect(), 540.0f / 1170.0f, 1e-6f);
    Screen::SetSize(1170, 540);
    // The camera isn't touched between the two checks, so the aspect has to be taken from the
    // current screen size and not kept from an earlier one.
    EXPECT_NEAR(cam->Aspect(), 1170.0f / 540.0f, 1e-6f);
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

TEST(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    World world;
    Screen::SetSize(500, 1000);
    auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 7;
    // With size 7 the view runs from y = -7 to 7 over 1000 pixels, which puts y = 7 on the top
    // edge. The aspect is 500 / 1000 = 0.5, so half the width is 7 * 0.5 = 3.5 and x = 3.5 falls
    // on the right edge, at pixel 500.
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, 7, 3)).y, 1000.0f, 1e-3f);
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(3.5f, -7, 3)).x, 500.0f, 1e-3f);
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(3.5f, -7, 3)).y, 0.0f, 1e-3f);
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

TEST(CameraTest, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
    World world;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* first = world.CreateObject("A")->AddComponent<Camera>();
    GameObject* taggedGo = world.CreateObject("B");
    taggedGo->SetTag("MainCamera");
    auto* tagged = taggedGo->AddComponent<Camera>();
    // The tagged camera wins although it was created second. The steps below take it away by
    // deactivating its object, then disable the other camera's component, so both ways of
    // switching a camera off are covered, and finally bring the tagged one back.
    EXPECT_EQ(Camera::Main(), tagged);
    taggedGo->SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    taggedGo->SetActive(true);
    EXPECT_EQ(Camera::Main(), tagged);
}

TEST(CameraTest, CamerasDrawInDepthOrder) {
    World world;
    auto* a = world.CreateObject("A")->AddComponent<Camera>();
    auto* b = world.CreateObject("B")->AddComponent<Camera>();
    auto* c = world.CreateObject("C")->AddComponent<Camera>();
    a->depth = 2;
    b->depth = -1;
    c->depth = 2;
    // a and c share depth 2 and come out in the order they were created.
    EXPECT_EQ(Camera::AllByDepth(), (std::vector<Camera*>{b, a, c}));
    Destroy(b->GetGameObject().GetComponent<Camera>());
    // Pending destruction is carried out here, so the list is read again only after this call and
    // must no longer hold the removed camera.
    world.FlushDestroys();
    EXPECT_EQ(Camera::AllByDepth(), (std::vector<Camera*>{a, c}));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST(FrustumTest, SpheresOutsideTheViewAreRejected) {
    World world;
    Screen::SetSize(500, 1000);
    auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    cam->farClipPlane = 100;
    cam->GetTransform().SetPosition(Vec3(0, 2, -5));
    // With this rotation the distance ahead of the camera is simply x, since the camera stands at
    // x = 0.
    cam->GetTransform().SetEulerAngles(Vec3(0, 90, 0));  // looking along +X
    const Frustum f = Frustum::FromMatrix(cam->ViewProjectionMatrix());
    struct Case {
        Vec3 centre;
        float radius;
        bool visible;
    };
    // The far plane is at x = 100. A sphere at 99.5 with radius 1 reaches from 98.5 to 100.5 and
    // counts as visible, while one at 150 begins at 149. The point (10, 2, 30) is 35 units to the
    // side of the camera's axis at z = -5: radius 1 stays outside the view, and radius 40 reaches
    // past the axis.
    const Case cases[] = {
        {Vec3(20, 2, -5), 1, true},     // straight ahead
        {Vec3(-20, 2, -5), 1, false},   // behind
        {Vec3(150, 2, -5), 1, false},   // past the far plane
        {Vec3(99.5f, 2, -5), 1, true},  // straddling it
        {Vec3(10, 2, 30), 1, false},    // far off to the side
        {Vec3(10, 2, 30), 40, true},    // ... unless it is big enough to reach in
        {Vec3(0.1f, 2, -5), 0.5f, true},  // around the near plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.IntersectsSphere(c.centre, c.radius), c.visible)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

}  // namespace
}  // namespace Engine
