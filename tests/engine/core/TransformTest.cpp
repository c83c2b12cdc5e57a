/*
 * Builds small chains of transforms and checks local and world placement against values worked out
 * by hand or from scratch. The later tests aim at values kept between reads: each reads first, so
 * that something is kept, then changes a transform somewhere up the chain and reads again, which
 * would expose a stale matrix, inverse, rotation or version. The order of read, change, read is
 * what gives those tests their force.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(TransformTest, ChildPlacementComposesWithItsParent) {
    Transform& p = world.CreateObject("P")->GetTransform();
    Transform& c = world.CreateObject("C", &p)->GetTransform();
    p.SetPosition(Vec3(10, 0, 0));
    p.SetEulerAngles(Vec3(0, 90, 0));
    p.SetLocalScale(Vec3(2));
    c.SetLocalPosition(Vec3(0, 0, 1));
    // Forward of a 90° yaw is +X; the parent's scale doubles the offset.
    ExpectNear(p.Forward(), Vec3(1, 0, 0));
    // Right goes to -Z under the same yaw that takes forward to +X, which fixes the turning
    // direction as well as the angle.
    ExpectNear(p.Right(), Vec3(0, 0, -1));
    ExpectNear(p.Up(), Vec3(0, 1, 0));
    ExpectNear(c.Position(), Vec3(12, 0, 0));
    ExpectNear(c.LossyScale(), Vec3(2));

    c.SetPosition(Vec3(10, 4, 0));
    // The way back into local space: the world offset from the parent is (0, 4, 0), the yaw leaves
    // Y alone, and dividing by the scale of 2 gives 2.
    ExpectNear(c.LocalPosition(), Vec3(0, 2, 0));
    ExpectNear(p.InverseTransformPoint(p.TransformPoint(Vec3(1, 2, 3))), Vec3(1, 2, 3));
    // A direction is only turned, so its length stays 1; the vector on the next line is also
    // scaled, so its length becomes 2. Neither picks up the parent's position.
    ExpectNear(p.TransformDirection(Vec3(0, 0, 1)), Vec3(1, 0, 0));
    ExpectNear(p.TransformVector(Vec3(0, 0, 1)), Vec3(2, 0, 0));
}

TEST_F(TransformTest, ReparentingKeepsOrReplacesTheWorldPlacement) {
    Transform& p = world.CreateObject("P")->GetTransform();
    p.SetPosition(Vec3(5, 0, 0));
    p.SetEulerAngles(Vec3(0, 180, 0));
    Transform& a = world.CreateObject("A")->GetTransform();
    Transform& b = world.CreateObject("B")->GetTransform();
    a.SetPosition(Vec3(1, 1, 1));
    b.SetPosition(Vec3(1, 1, 1));

    // With true the local values are worked out anew so that the world placement stays, although
    // the parent is both moved and turned.
    a.SetParent(&p, true);
    ExpectNear(a.Position(), Vec3(1, 1, 1));
    ExpectNear(a.Forward(), Vec3(0, 0, 1));

    b.SetParent(&p, false);
    ExpectNear(b.LocalPosition(), Vec3(1, 1, 1));
    // With false the local (1, 1, 1) now counts from the parent: the half turn makes it (-1, 1,
    // -1), and adding (5, 0, 0) gives (4, 1, -1).
    ExpectNear(b.Position(), Vec3(4, 1, -1));
    ExpectNear(b.Forward(), Vec3(0, 0, -1));
}

TEST_F(TransformTest, EulerAnglesRoundTripAndRotateAddsAboutLocalAxes) {
    Transform& t = world.CreateObject("T")->GetTransform();
    t.SetLocalEulerAngles(Vec3(30, 45, 10));
    ExpectNear(t.LocalEulerAngles(), Vec3(30, 45, 10), 1e-3f);
    // The identity, with w first, clears the angles set above so that the two turns start from a
    // known state.
    t.SetRotation(Quat(1, 0, 0, 0));
    t.Rotate(Vec3(0, 1, 0), 90);
    t.Rotate(Vec3(1, 0, 0), 90);  // about the already turned local X
    // The first turn takes forward to +X. A second turn about the world X axis would leave it
    // there, so -Y shows that the local axis was used.
    ExpectNear(t.Forward(), Vec3(0, -1, 0));
    t.SetPosition(Vec3(0));
    t.LookAt(Vec3(0, 0, -5));
    ExpectNear(t.Forward(), Vec3(0, 0, -1));
    // Translate goes along the object's own axes by default: it faces -Z, so two units of local +Z
    // end at z = -2.
    t.Translate(Vec3(0, 0, 2));
    ExpectNear(t.Position(), Vec3(0, 0, -2));
}

TEST_F(TransformTest, MovingAParentMovesCachedChildren) {
    Transform& p = world.CreateObject("P")->GetTransform();
    Transform& c = world.CreateObject("C", &p)->GetTransform();
    Transform& g = world.CreateObject("G", &c)->GetTransform();
    g.SetLocalPosition(Vec3(0, 1, 0));
    ExpectNear(g.Position(), Vec3(0, 1, 0));  // caches the matrices
    p.SetPosition(Vec3(3, 0, 0));
    ExpectNear(g.Position(), Vec3(3, 1, 0));
    // The change is in the middle of the chain this time: the offset of 1 becomes 3 in Y, and the
    // root's 3 in X stays.
    c.SetLocalScale(Vec3(1, 3, 1));
    ExpectNear(g.Position(), Vec3(3, 3, 0));
}

// The inverse world matrix is kept between reads too (children placed in world space ask for it
// every frame): after any change up the chain it must be the inverse of the matrix as it is now.
TEST_F(TransformTest, PlacingInWorldSpaceFollowsEveryChangeUpTheChain) {
    struct Change {
        const char* name;
        std::function<void(Transform& root, Transform& parent)> apply;
    };
    // The changes pile up, each applied on top of those before it. They touch the direct parent
    // and the root above it, because the child depends on both.
    const std::vector<Change> changes = {
        {"parent moved", [](Transform&, Transform& p) { p.SetLocalPosition(Vec3(4, -1, 7)); }},
        {"parent turned", [](Transform&, Transform& p) { p.Rotate(Vec3(0, 1, 0), 35.0f, Space::Self); }},
        {"parent scaled", [](Transform&, Transform& p) { p.SetLocalScale(Vec3(2, 0.5f, 1)); }},
        {"root moved", [](Transform& r, Transform&) { r.SetPosition(Vec3(-3, 2, 10)); }},
        {"root turned", [](Transform& r, Transform&) { r.SetEulerAngles(Vec3(10, 80, 0)); }},
    };
    Transform& root = world.CreateObject("Root")->GetTransform();
    Transform& parent = world.CreateObject("Parent", &root)->GetTransform();
    Transform& child = world.CreateObject("Child", &parent)->GetTransform();
    root.SetPosition(Vec3(1, 0, 0));
    parent.SetLocalPosition(Vec3(0, 0, 2));
    const Vec3 target(5, 1, -2);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        child.SetPosition(Vec3(0, 0, 0));  // reads (and keeps) the parent's inverse as it was
        change.apply(root, parent);
        // Setting a world position goes through the parent's inverse, while reading it back uses
        // the forward matrix. An inverse left over from before the change would put the child
        // somewhere other than the target.
        child.SetPosition(target);
        ExpectNear(child.Position(), target, 1e-3f);
        // Checks the two matrices against each other directly, so a mismatch shows up even in a
        // part that this one target point does not reveal.
        const Mat4 identity = parent.LocalToWorldMatrix() * parent.WorldToLocalMatrix();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(identity[i][j], i == j ? 1.0f : 0.0f, 1e-4f);
        ExpectNear(parent.InverseTransformPoint(parent.TransformPoint(Vec3(1, 2, 3))), Vec3(1, 2, 3), 1e-3f);
    }
}

// The world rotation is kept between reads; it must be, to the bit, the product of the local
// rotations up the chain as they are now, however the chain was changed in between.
TEST_F(TransformTest, KeptWorldRotationFollowsEveryChangeUpTheChain) {
    Transform& a = world.CreateObject("A")->GetTransform();
    Transform& b = world.CreateObject("B", &a)->GetTransform();
    Transform& c = world.CreateObject("C", &b)->GetTransform();
    Transform& other = world.CreateObject("Other")->GetTransform();
    // Turned, so that moving the middle transform under it really changes what the chain
    // multiplies to.
    other.SetLocalEulerAngles(Vec3(0, 0, 33));
    // Worked out from scratch the way the rotation is defined: the parent's, then the local one.
    std::function<Quat(const Transform&)> fresh = [&](const Transform& t) {
        // Recurses up to the root, where Parent() is null. The lambda calls itself through the
        // std::function it captures by reference, so that variable has to outlive each call.
        return t.Parent() ? fresh(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
    };
    // Compares bytes rather than using a tolerance, so a rounding difference, or 0 against -0,
    // counts as a failure. Multiplying in another order or grouping than fresh does could be
    // enough to break this.
    auto same = [](const Quat& x, const Quat& y) { return std::memcmp(&x, &y, sizeof(Quat)) == 0; };
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Covers a change at each level, a move that must leave rotation alone, both kinds of
    // reparenting, and world-space setters, which have to rewrite the local rotation that fresh
    // then reads.
    const Change changes[] = {
        {"leaf turned", [&] { c.SetLocalEulerAngles(Vec3(10, 20, 30)); }},
        {"root turned", [&] { a.SetLocalEulerAngles(Vec3(0, 90, 0)); }},
        {"middle turned in world space", [&] { b.Rotate(Vec3(1, 0, 0), 45, Space::World); }},
        {"root moved only", [&] { a.SetPosition(Vec3(1, 2, 3)); }},
        {"middle reparented keeping its place", [&] { b.SetParent(&other, true); }},
        {"middle reparented taking the local values", [&] { b.SetParent(&a, false); }},
        {"leaf given a world rotation", [&] { c.SetRotation(QuatFromEuler(Vec3(5, 5, 5))); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        (void)c.Rotation();  // read (and keep) it before every change
        change.apply();
        EXPECT_TRUE(same(c.Rotation(), fresh(c)));
        EXPECT_TRUE(same(b.Rotation(), fresh(b)));
        EXPECT_TRUE(same(c.Rotation(), c.Rotation())) << "reading again changes nothing";
    }
}

TEST_F(TransformTest, PlacementVersionMovesWhenItOrAParentMovesAndOnlyThen) {
    Transform& p = world.CreateObject("P")->GetTransform();
    Transform& c = world.CreateObject("C", &p)->GetTransform();
    Transform& stranger = world.CreateObject("S")->GetTransform();
    (void)c.LocalToWorldMatrix();
    // Noted after a matrix read. The next two steps move an unrelated object and read the parent,
    // and neither may alter this number.
    uint32_t seen = c.PlacementVersion();
    stranger.SetPosition(Vec3(9, 9, 9));
    (void)p.Position();
    EXPECT_EQ(c.PlacementVersion(), seen) << "unrelated moves and reads change nothing";

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"own position", [&] { c.SetLocalPosition(Vec3(0, 1, 0)); }},
        {"parent rotation", [&] { p.SetLocalEulerAngles(Vec3(0, 45, 0)); }},
        {"parent scale", [&] { p.SetLocalScale(Vec3(2)); }},
        {"new parent, keeping the local values", [&] { c.SetParent(&stranger, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Must be a copy: the getter hands out a reference, as taking its address below shows, so
        // holding that reference would compare the matrix with itself.
        const Mat4 before = c.LocalToWorldMatrix();
        change.apply();
        // Asked before the matrix is read again, so the version has to reflect a change up the
        // chain without help from a matrix read.
        EXPECT_NE(c.PlacementVersion(), seen);
        // Confirms that the change really altered the placement, so the new version number was
        // called for.
        EXPECT_NE(std::memcmp(&before, &c.LocalToWorldMatrix(), sizeof(Mat4)), 0);
        seen = c.PlacementVersion();
    }
}

}  // namespace
