#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/Primitives.h"

namespace Engine {
namespace {

struct PrimitiveCase {
    std::string name;
    // Called inside each test rather than when the table is built, so no mesh is made during
    // static initialisation.
    std::function<MeshPtr()> make;
    // An exact count, so a change in tessellation must be matched here. The cylinder's 2 * 25 + 2
    // * 26 = 102 is a two-point side profile over 24 segments plus two discs of 24 + 2.
    size_t vertices;
    // Opposite corners of the box around the shape. The torus, with ring radius 0.5 and tube
    // radius 0.2, reaches 0.5 + 0.2 = 0.7 along x and z but only 0.2 along y.
    Vec3 boundsMin, boundsMax;
    // The torus is false although its surface has no edge: the faces around its hole look towards
    // the centre and would fail the outward check.
    bool closed;  // a closed surface encloses its centre, so every face looks away from it
    bool round;   // made of segments, so it comes with coarser stand-ins for far away
};

// Counts follow from the construction: a revolved profile of P points over S segments has
// P * (S + 1) vertices (the seam column is doubled for the texture), a disc S + 2.
const std::vector<PrimitiveCase> PrimitiveCases = {
    {"Sphere", [] { return Primitives::Sphere(0.5f, 24, 16); }, 17 * 25, Vec3(-0.5f), Vec3(0.5f), true, true},
    {"Box", [] { return Primitives::Box(Vec3(1, 2, 3)); }, 24, Vec3(-0.5f, -1, -1.5f), Vec3(0.5f, 1, 1.5f),
     true, false},
    {"Cylinder", [] { return Primitives::Cylinder(0.5f, 2, 24); }, 2 * 25 + 2 * 26, Vec3(-0.5f, -1, -0.5f),
     Vec3(0.5f, 1, 0.5f), true, true},
    {"Capsule", [] { return Primitives::Capsule(0.5f, 2, 24, 8); }, 18 * 25, Vec3(-0.5f, -1, -0.5f),
     Vec3(0.5f, 1, 0.5f), true, true},
    {"Plane", [] { return Primitives::Plane(10, 10); }, 121, Vec3(-5, 0, -5), Vec3(5, 0, 5), false, false},
    {"Cone", [] { return Primitives::Cone(0.5f, 1, 24); }, 2 * 25 + 26, Vec3(-0.5f, -0.5f, -0.5f),
     Vec3(0.5f, 0.5f, 0.5f), true, true},
    {"Torus", [] { return Primitives::Torus(0.5f, 0.2f, 32, 12); }, 13 * 33, Vec3(-0.7f, -0.2f, -0.7f),
     Vec3(0.7f, 0.2f, 0.7f), false, true},
    {"Quad", [] { return Primitives::Quad(1, 1); }, 4, Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), false,
     false},
};

// Every triangle has area, winds counter-clockwise seen from the side its normals face, and on a
// closed surface looks away from the centre.
void ExpectWellFormed(const Mesh& m, bool closed, const std::string& what) {
    for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << what;
    // Checked for the whole mesh before the next loop, which uses these indices to read vertices.
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        const Vertex& b = m.vertices[m.indices[t + 1]];
        const Vertex& c = m.vertices[m.indices[t + 2]];
        // The length of this cross product is twice the triangle's area, so zero means a collapsed
        // triangle: edges (1, 0, 0) and (0, 1, 0) give (0, 0, 1), while two parallel edges give
        // zero.
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << what << ": degenerate triangle " << t / 3;
        // Counter-clockwise seen from the front: the face normal agrees with the vertex normals.
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << what << ": triangle " << t / 3;
        if (closed) {
            // The centroid doubles as the direction outwards from the origin, which works only
            // because the closed shapes in the table are centred there.
            const Vec3 centre = (a.position + b.position + c.position) / 3.0f;
            ASSERT_GE(glm::dot(face, centre), 0.0f) << what << ": triangle " << t / 3 << " faces inwards";
        }
    }
}

class PrimitivesTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitivesTest, CountsAndBounds) {
    const MeshPtr m = GetParam().make();
    EXPECT_EQ(m->vertices.size(), GetParam().vertices);
    ASSERT_EQ(m->indices.size() % 3, 0u);
    EXPECT_GT(m->TriangleCount(), 0u);
    for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
    const Bounds& b = m->GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.min[axis], GetParam().boundsMin[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(b.max[axis], GetParam().boundsMax[axis], 1e-4f) << "axis " << axis;
    }
}

TEST_P(PrimitivesTest, NormalsAreUnitAndFacesWindTowardsThem) {
    ExpectWellFormed(*GetParam().make(), GetParam().closed, GetParam().name);
}

TEST_P(PrimitivesTest, RoundShapesComeWithCoarserStandInsForSmallSizes) {
    const MeshPtr m = GetParam().make();
    if (!GetParam().round) {
        EXPECT_TRUE(m->lods.empty()) << "flat-sided shapes look the same at any size";
        return;
    }
    ASSERT_FALSE(m->lods.empty());
    size_t triangles = m->TriangleCount();
    float below = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < m->lods.size(); ++i) {
        const MeshLod& lod = m->lods[i];
        const std::string what = GetParam().name + " stand-in " + std::to_string(i);
        ASSERT_NE(lod.mesh, nullptr) << what;
        EXPECT_LT(lod.mesh->TriangleCount(), triangles) << what;
        EXPECT_GT(lod.belowPixels, 0.0f) << what;
        EXPECT_LT(lod.belowPixels, below) << what << ": thresholds fall with the detail";
        EXPECT_EQ(lod.mesh->SubMeshCount(), m->SubMeshCount()) << what;
        EXPECT_TRUE(lod.mesh->lods.empty()) << what;
        // Fewer segments cut inside the same outline, never past it.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(lod.mesh->GetBounds().min[axis], m->GetBounds().min[axis] - 1e-5f) << what;
            EXPECT_LE(lod.mesh->GetBounds().max[axis], m->GetBounds().max[axis] + 1e-5f) << what;
        }
        ExpectWellFormed(*lod.mesh, GetParam().closed, what);
        triangles = lod.mesh->TriangleCount();
        below = lod.belowPixels;
    }
}

TEST_P(PrimitivesTest, TextureCoordinatesStayInTheUnitSquare) {
    const MeshPtr m = GetParam().make();
    for (const Vertex& v : m->vertices) {
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
}

// The suffix comes from the row's name, so names must be unique and made of letters, digits or
// underscores. These cases run as Meshes/PrimitivesTest, so a filter of PrimitivesTest.* matches
// only the plain tests.
INSTANTIATE_TEST_SUITE_P(Meshes, PrimitivesTest, ::testing::ValuesIn(PrimitiveCases),
                         [](const ::testing::TestParamInfo<PrimitiveCase>& p) { return p.param.name; });

TEST(PrimitivesTest, SphereVerticesLieOnTheRadiusWithRadialNormals) {
    const MeshPtr m = Primitives::Sphere(2.0f, 12, 8);
    for (const Vertex& v : m->vertices) {
        EXPECT_NEAR(glm::length(v.position), 2.0f, 1e-4f);
        // Two unit vectors have a dot product of 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.0f, 1e-4f);
    }
}

// A stand-in shows only while its flat facets stay within half a pixel of the true sphere: the
// deepest facet (the plane nearest the centre) measured against the mesh's size on screen.
TEST(PrimitivesTest, SphereStandInsStayWithinHalfAPixelOfTheRealOutline) {
    const float radius = 0.5f;
    const MeshPtr m = Primitives::Sphere(radius, 20, 14);
    // The bounds' diagonal is the length that belowPixels measures on screen, so dividing by it
    // turns a distance on the mesh into a share of that pixel size.
    const float diagonal = glm::length(m->GetBounds().Size());
    ASSERT_GE(m->lods.size(), 2u);
    for (const MeshLod& lod : m->lods) {
        float nearest = radius;
        const Mesh& l = *lod.mesh;
        for (size_t t = 0; t < l.indices.size(); t += 3) {
            const Vec3 a = l.vertices[l.indices[t]].position, b = l.vertices[l.indices[t + 1]].position,
                       c = l.vertices[l.indices[t + 2]].position;
            const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
            // With n of unit length and a on the facet's plane, the dot product is the plane's
            // distance from the sphere's centre at the origin.
            nearest = std::min(nearest, glm::dot(n, a));
        }
        // For example, a facet 0.01 inside a sphere whose diagonal is 1.732, with a threshold of
        // 50 pixels, is off by 0.01 / 1.732 * 50, about 0.29 pixels.
        const float errorPixels = (radius - nearest) / diagonal * lod.belowPixels;
        EXPECT_LE(errorPixels, 0.5f + 1e-3f) << l.TriangleCount() << " triangles";
        EXPECT_GT(errorPixels, 0.1f) << "a threshold far below what the error allows wastes triangles";
    }
}

struct LodPick {
    const char* name;
    float pixels;
    int expected;  // index into the stand-ins, -1 for the mesh itself
};

TEST(PrimitivesTest, TheCoarsestStandInBelowItsThresholdIsPicked) {
    const MeshPtr m = Primitives::Sphere(0.5f, 20, 14);
    ASSERT_GE(m->lods.size(), 2u);
    // Read from the mesh instead of written as numbers, so the picks below survive a change of
    // thresholds.
    const float first = m->lods[0].belowPixels, second = m->lods[1].belowPixels;
    const float last = m->lods.back().belowPixels;
    const int lastIndex = static_cast<int>(m->lods.size()) - 1;
    const std::vector<LodPick> picks = {
        {"large", first * 2, -1},
        {"exactly at the first threshold", first, -1},
        {"just under the first threshold", first * 0.999f, 0},
        {"between the first two", (first + second) * 0.5f, 0},
        {"just under the second", second * 0.999f, 1},
        {"tiny", last * 0.5f, lastIndex},
        {"zero", 0.0f, lastIndex},
        {"negative", -5.0f, -1},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), -1},
    };
    for (const LodPick& p : picks) {
        const MeshPtr& chosen = LodForScreenSize(m, p.pixels);
        const MeshPtr& expected = p.expected < 0 ? m : m->lods[static_cast<size_t>(p.expected)].mesh;
        // Compares pointers, so an equal-looking copy would not pass.
        EXPECT_EQ(chosen, expected) << p.name;
    }
    const MeshPtr box = Primitives::Box();
    EXPECT_EQ(LodForScreenSize(box, 1.0f), box) << "a mesh without stand-ins is always itself";
    EXPECT_EQ(LodForScreenSize(nullptr, 1.0f), nullptr);
}

TEST(PrimitivesTest, FlatFacesAreThoseWithOneNormalPerTriangle) {
    EXPECT_TRUE(Primitives::Box()->HasFlatFaces(0));
    EXPECT_TRUE(Primitives::Quad()->HasFlatFaces(0));
    EXPECT_TRUE(Primitives::Plane()->HasFlatFaces(0));
    EXPECT_FALSE(Primitives::Sphere()->HasFlatFaces(0));
    EXPECT_FALSE(Primitives::Cylinder()->HasFlatFaces(0)) << "smooth sides share the submesh with the caps";
    const MeshPtr box = Primitives::Box();
    EXPECT_FALSE(box->HasFlatFaces(1)) << "no such submesh";
    EXPECT_FALSE(box->HasFlatFaces(-1));
    // Bending one corner's normal ends it, once the edit is marked.
    box->vertices[0].normal = glm::normalize(Vec3(1, 0.1f, 0));
    // Still flat although the normal has already been changed: an edit counts only after
    // MarkChanged.
    EXPECT_TRUE(box->HasFlatFaces(0));
    box->MarkChanged();
    EXPECT_FALSE(box->HasFlatFaces(0));
    // Indices past the vertices do not count as flat (nor crash).
    const MeshPtr broken = Primitives::Quad();
    // A quad has four vertices, so 99 is far past the end.
    broken->indices[0] = 99;
    broken->MarkChanged();
    EXPECT_FALSE(broken->HasFlatFaces(0));
}

TEST(PrimitivesTest, TooFewSegmentsAreRaisedToAUsableMinimum) {
    const MeshPtr m = Primitives::Sphere(1, 0, 0);
    EXPECT_EQ(m->vertices.size(), 3u * 4u);  // 3 rings + 1 rows of 3 segments + 1 columns
    EXPECT_GT(m->TriangleCount(), 0u);
}

TEST(PrimitivesTest, EachMeshHasItsOwnIdAndEditsMoveTheVersion) {
    const MeshPtr a = Primitives::Box(), b = Primitives::Box();
    EXPECT_NE(a->Id(), b->Id());
    const uint64_t before = a->Version();
    a->vertices[0].position = Vec3(5, 0, 0);
    a->MarkChanged();
    EXPECT_GT(a->Version(), before);
    // The corner moved to x = 5 must also show in the bounds, so stale bounds may not outlive
    // MarkChanged.
    EXPECT_FLOAT_EQ(a->GetBounds().max.x, 5.0f);
}

}  // namespace
}  // namespace Engine
