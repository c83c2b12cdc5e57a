/*
 * Checks the engine's rotation helpers against fixed axes, against glm's own Euler matrix and
 * against each other. Angles are in degrees, and Euler vectors hold pitch, yaw and roll in x, y
 * and z. Most checks compare the rotations or the vectors they turn rather than raw quaternion
 * components, because q and -q are the same rotation.
 */
#include "engine/math/Math.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <glm/gtx/euler_angles.hpp>

namespace {

using namespace Engine;

// The tolerance is absolute and applies to each component. A mismatch is reported at these lines
// rather than at the caller's, and the calling test carries on.
void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Degrees between two rotations, independent of the quaternion sign.
float RotationGap(const Quat& a, const Quat& b) {
    return Angle(a, b);
}

TEST(Rotation, AxesFollowTheWorldConvention) {
    // The constructor takes w first, so this is the identity.
    const Quat identity(1, 0, 0, 0);
    ExpectVecNear(Forward(identity), Vec3(0, 0, 1));
    ExpectVecNear(Right(identity), Vec3(1, 0, 0));
    ExpectVecNear(Up(identity), Vec3(0, 1, 0));

    // Positive yaw turns forward to the right, positive pitch looks down, positive roll lifts right.
    ExpectVecNear(Forward(QuatFromEuler(Vec3(0, 90, 0))), Vec3(1, 0, 0));
    ExpectVecNear(Forward(QuatFromEuler(Vec3(90, 0, 0))), Vec3(0, -1, 0));
    ExpectVecNear(Right(QuatFromEuler(Vec3(0, 0, 90))), Vec3(0, 1, 0));
    ExpectVecNear(AngleAxis(90.0f, Vec3(0, 1, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0));
    // A zero axis has no direction to normalise; the result must be exactly the identity, not NaN.
    EXPECT_EQ(AngleAxis(30.0f, Vec3(0)), identity);
}

// In the product Y * X * Z the rightmost factor acts on a vector first, hence roll, then pitch,
// then yaw.
TEST(Rotation, QuatFromEulerAppliesRollThenPitchThenYaw) {
    const Vec3 cases[] = {{30, 40, 50}, {-20, 170, 10}, {80, -60, 200}, {0, 0, 0}, {10, 0, 0}};
    for (const Vec3& e : cases) {
        // glm's own Y * X * Z Euler matrix, built independently of our quaternion composition.
        const glm::mat4 expected = glm::eulerAngleYXZ(e.y * Deg2Rad, e.x * Deg2Rad, e.z * Deg2Rad);
        const glm::mat4 actual = glm::mat4_cast(QuatFromEuler(e));
        // glm indexes by column, then row. The 3x3 part holds the whole rotation, and comparing
        // matrices makes the quaternion's sign irrelevant.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

// Each pitch here is within 90 degrees of level, modulo 360, so the same triple can be recovered.
// A pitch of 100 would also be pitch 80 with yaw and roll turned by 180.
TEST(Rotation, EulerRoundTrip) {
    const Vec3 cases[] = {
        {10, 20, 30}, {-45, 170, -120}, {89, 0, 0},     {-89.5f, 45, 45}, {0, 359, 1},
        {0, 0, 0},    {45, 270, 180},   {300, 10, 350}, {1, 2, 3},        {-30, -30, -30},
    };
    for (const Vec3& e : cases) {
        const Vec3 back = EulerAngles(QuatFromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // Results lie in [0, 360), so -45 comes back near 315; DeltaAngle treats the two as
            // equal.
            EXPECT_NEAR(DeltaAngle(back[i], e[i]), 0.0f, 2e-3f)
                << "axis " << i << " of " << e.x << "," << e.y << "," << e.z;
        }
    }
}

TEST(Rotation, QuaternionRoundTripIncludingGimbalLock) {
    RandomStream random(7);
    for (int i = 0; i < 500; ++i) {
        const Quat q = random.RotationUniform();
        EXPECT_LT(RotationGap(QuatFromEuler(EulerAngles(q)), q), 0.05f);
    }
    // Straight up or down, yaw and roll turn about the same vertical axis, so only their
    // combination is fixed: (90, 30, 40) is the same rotation as (90, 350, 0). That is why only
    // pitch is compared as an angle.
    for (float pitch : {90.0f, -90.0f}) {
        const Quat q = QuatFromEuler(Vec3(pitch, 30, 40));
        const Vec3 e = EulerAngles(q);
        EXPECT_NEAR(DeltaAngle(e.x, pitch), 0.0f, 1e-2f);
        EXPECT_LT(RotationGap(QuatFromEuler(e), q), 0.05f);
    }
}

TEST(Rotation, LookRotationPointsForwardAlongTheDirection) {
    RandomStream random(11);
    for (int i = 0; i < 500; ++i) {
        const Vec3 dir = random.InsideUnitSphere() * 50.0f;
        // Normalising a nearly zero vector below would give no usable expected direction.
        if (glm::length(dir) < 1e-3f) continue;
        const Quat q = LookRotation(dir);
        ExpectVecNear(Forward(q), glm::normalize(dir), 1e-5f);
        // Up stays on the world-up side and right stays level.
        EXPECT_NEAR(Right(q).y, 0.0f, 1e-5f);
        EXPECT_GE(Up(q).y, -1e-6f);
    }

    EXPECT_LT(RotationGap(LookRotation(Vec3(0, 0, 1)), Quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_LT(RotationGap(LookRotation(Vec3(1, 0, 0)), QuatFromEuler(Vec3(0, 90, 0))), 1e-3f);
    EXPECT_LT(RotationGap(LookRotation(Vec3(0, 0, -3)), QuatFromEuler(Vec3(0, 180, 0))), 1e-3f);

    // A custom up rolls the rotation.
    const Quat rolled = LookRotation(Vec3(0, 0, 1), Vec3(1, 0, 0));
    ExpectVecNear(Up(rolled), Vec3(1, 0, 0));

    // Degenerate input: forward along up still points forward; zero gives the identity.
    ExpectVecNear(Forward(LookRotation(Vec3(0, 2, 0))), Vec3(0, 1, 0));
    ExpectVecNear(Forward(LookRotation(Vec3(0, -2, 0))), Vec3(0, -1, 0));
    EXPECT_EQ(LookRotation(Vec3(0)), Quat(1, 0, 0, 0));
}

TEST(Rotation, SlerpTakesTheShortArcAndClamps) {
    const Quat a = QuatFromEuler(Vec3(0, 0, 0));
    const Quat b = QuatFromEuler(Vec3(0, 90, 0));
    EXPECT_LT(RotationGap(Slerp(a, b, 0.5f), QuatFromEuler(Vec3(0, 45, 0))), 1e-3f);
    // Interpolating towards -b without flipping its sign would take the long way round and end at
    // yaw -135 instead of 45.
    EXPECT_LT(RotationGap(Slerp(a, -b, 0.5f), QuatFromEuler(Vec3(0, 45, 0))), 1e-3f);
    EXPECT_LT(RotationGap(Slerp(a, b, 2.0f), b), 1e-3f);
    EXPECT_LT(RotationGap(Slerp(a, b, -1.0f), a), 1e-3f);
    EXPECT_NEAR(Angle(a, b), 90.0f, 1e-3f);
}

}  // namespace
