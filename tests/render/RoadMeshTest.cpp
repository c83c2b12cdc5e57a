#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RoadMeshBuilder.h"

namespace Engine {
namespace {

std::vector<RoadFrame> StraightFrames(int count, float spacing, float width) {
    std::vector<RoadFrame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back({Vec3(0, 0, spacing * static_cast<float>(i)), Vec3(1, 0, 0), Vec3(0, 1, 0), width});
    return frames;
}

TEST(RoadMeshTest, StraightRoadHasASurfaceAndTwoKerbs) {
    RoadMeshSettings s;
    s.kerbWidth = 0.5f;
    s.kerbHeight = 0.2f;
    s.sideDepth = 1.0f;
    s.metresPerTextureRepeat = 5.0f;
    const int frames = 11;
    const MeshPtr m = RoadMeshBuilder(s).Build(StraightFrames(frames, 2.0f, 6.0f));

    ASSERT_EQ(m->SubMeshCount(), 2);
    const SubMesh surface = m->GetSubMesh(RoadMeshBuilder::SurfaceSubMesh);
    const SubMesh sides = m->GetSubMesh(RoadMeshBuilder::SidesSubMesh);
    // One strip of (frames - 1) quads for the surface, six strips for the kerbs (inner face, top,
    // outer wall on each side).
    EXPECT_EQ(surface.indexCount, static_cast<uint32_t>((frames - 1) * 6));
    EXPECT_EQ(sides.indexCount, static_cast<uint32_t>(6 * (frames - 1) * 6));
    EXPECT_EQ(sides.indexStart, surface.indexCount);
    EXPECT_EQ(m->vertices.size(), static_cast<size_t>(7 * 2 * frames));

    const Bounds& b = m->GetBounds();
    EXPECT_NEAR(b.min.x, -3.5f, 1e-5f);
    EXPECT_NEAR(b.max.x, 3.5f, 1e-5f);
    EXPECT_NEAR(b.max.y, 0.2f, 1e-5f);
    EXPECT_NEAR(b.min.y, -1.0f, 1e-5f);
    EXPECT_NEAR(b.max.z, 20.0f, 1e-5f);

    // The surface lies flat at the frames' height, faces up, spans the width and repeats along v.
    for (uint32_t i = surface.indexStart; i < surface.indexStart + surface.indexCount; ++i) {
        const Vertex& v = m->vertices[m->indices[i]];
        EXPECT_FLOAT_EQ(v.position.y, 0.0f);
        EXPECT_EQ(v.normal, Vec3(0, 1, 0));
        EXPECT_NEAR(v.uv.x, (v.position.x + 3.0f) / 6.0f, 1e-5f);
        EXPECT_NEAR(v.uv.y, v.position.z / 5.0f, 1e-5f);
    }
}

TEST(RoadMeshTest, EveryTriangleFacesItsNormal) {
    const MeshPtr m = RoadMeshBuilder().Build(StraightFrames(5, 3.0f, 4.0f));
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        const Vertex& a = m->vertices[m->indices[t]];
        const Vertex& b = m->vertices[m->indices[t + 1]];
        const Vertex& c = m->vertices[m->indices[t + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::dot(face, a.normal), 0.0f) << "triangle " << t / 3;
        ASSERT_NEAR(glm::length(a.normal), 1.0f, 1e-5f);
    }
}

TEST(RoadMeshTest, FramesOrientTheCrossSection) {
    // A road running along +X, banked: its right is -Z and up is tilted.
    const Vec3 up = glm::normalize(Vec3(0, 1, 0.3f));
    std::vector<RoadFrame> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back({Vec3(4.0f * static_cast<float>(i), 1, 0), Vec3(0, 0, -1), up, 2.0f});
    RoadMeshSettings s;
    s.kerbWidth = 0;
    s.kerbHeight = 0;
    s.sideDepth = 0;
    const MeshPtr m = RoadMeshBuilder(s).Build(frames);
    const SubMesh surface = m->GetSubMesh(0);
    for (uint32_t i = surface.indexStart; i < surface.indexStart + surface.indexCount; ++i) {
        const Vertex& v = m->vertices[m->indices[i]];
        EXPECT_NEAR(std::fabs(v.position.z), 1.0f, 1e-5f);  // half the width either side
        EXPECT_NEAR(glm::dot(v.normal, up), 1.0f, 1e-5f);
        // u = 0 on the left (+Z, the opposite of right).
        EXPECT_NEAR(v.uv.x, v.position.z > 0 ? 0.0f : 1.0f, 1e-5f);
    }
}

TEST(RoadMeshTest, FewerThanTwoFramesGiveAnEmptyMeshAndRebuildKeepsTheId) {
    RoadMeshBuilder builder;
    const MeshPtr empty = builder.Build(StraightFrames(1, 1, 3));
    EXPECT_TRUE(empty->indices.empty());
    EXPECT_EQ(empty->SubMeshCount(), 2);
    const uint64_t id = empty->Id(), version = empty->Version();
    builder.BuildInto(*empty, StraightFrames(4, 1, 3));
    EXPECT_EQ(empty->Id(), id);
    EXPECT_GT(empty->Version(), version);
    EXPECT_EQ(empty->GetSubMesh(0).indexCount, 3u * 6u);
}

TEST(RoadMeshTest, DegenerateFrameVectorsFallBackInsteadOfNaN) {
    std::vector<RoadFrame> frames = StraightFrames(3, 1, 2);
    frames[1].right = Vec3(0);
    frames[1].up = Vec3(0);
    frames[2].width = -4;  // a negative width is read as none
    const MeshPtr m = RoadMeshBuilder().Build(frames);
    for (const Vertex& v : m->vertices) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                    std::isfinite(v.position.z));
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace Engine
