#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Primitives.h"

namespace Engine {
namespace {

struct PrimitiveCase {
    std::string name;
    std::function<MeshPtr()> make;
    size_t vertices;
    Vec3 boundsMin, boundsMax;
    bool closed;  // a closed surface encloses its centre, so every face looks away from it
};

// Counts follow from the construction: a revolved profile of P points over S segments has
// P * (S + 1) vertices (the seam column is doubled for the texture), a disc S + 2.
const std::vector<PrimitiveCase> Cases = {
    {"Sphere", [] { return Primitives::Sphere(0.5f, 24, 16); }, 17 * 25, Vec3(-0.5f), Vec3(0.5f), true},
    {"Box", [] { return Primitives::Box(Vec3(1, 2, 3)); }, 24, Vec3(-0.5f, -1, -1.5f), Vec3(0.5f, 1, 1.5f),
     true},
    {"Cylinder", [] { return Primitives::Cylinder(0.5f, 2, 24); }, 2 * 25 + 2 * 26, Vec3(-0.5f, -1, -0.5f),
     Vec3(0.5f, 1, 0.5f), true},
    {"Capsule", [] { return Primitives::Capsule(0.5f, 2, 24, 8); }, 18 * 25, Vec3(-0.5f, -1, -0.5f),
     Vec3(0.5f, 1, 0.5f), true},
    {"Plane", [] { return Primitives::Plane(10, 10); }, 121, Vec3(-5, 0, -5), Vec3(5, 0, 5), false},
    {"Cone", [] { return Primitives::Cone(0.5f, 1, 24); }, 2 * 25 + 26, Vec3(-0.5f, -0.5f, -0.5f),
     Vec3(0.5f, 0.5f, 0.5f), true},
    {"Torus", [] { return Primitives::Torus(0.5f, 0.2f, 32, 12); }, 13 * 33, Vec3(-0.7f, -0.2f, -0.7f),
     Vec3(0.7f, 0.2f, 0.7f), false},
    {"Quad", [] { return Primitives::Quad(1, 1); }, 4, Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), false},
};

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
    const MeshPtr m = GetParam().make();
    for (const Vertex& v : m->vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        const Vertex& a = m->vertices[m->indices[t]];
        const Vertex& b = m->vertices[m->indices[t + 1]];
        const Vertex& c = m->vertices[m->indices[t + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        // Counter-clockwise seen from the front: the face normal agrees with the vertex normals.
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
        if (GetParam().closed) {
            const Vec3 centre = (a.position + b.position + c.position) / 3.0f;
            ASSERT_GE(glm::dot(face, centre), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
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

INSTANTIATE_TEST_SUITE_P(Meshes, PrimitivesTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<PrimitiveCase>& p) { return p.param.name; });

TEST(PrimitivesTest, SphereVerticesLieOnTheRadiusWithRadialNormals) {
    const MeshPtr m = Primitives::Sphere(2.0f, 12, 8);
    for (const Vertex& v : m->vertices) {
        EXPECT_NEAR(glm::length(v.position), 2.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.0f, 1e-4f);
    }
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
    EXPECT_FLOAT_EQ(a->GetBounds().max.x, 5.0f);
}

}  // namespace
}  // namespace Engine
