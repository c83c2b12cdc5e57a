#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    s.mergeTolerance = 0;  // every frame kept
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
    EXPECT_EQ(empty->GetSubMesh(0).indexCount, 6u) << "four frames in a line make one section";
}

// Frames every metre, as the spline hands them over, and how many sections each road shape keeps.
struct MergeCase {
    const char* name;
    std::vector<RoadFrame> frames;
    size_t sections;
};

std::vector<RoadFrame> Arc(float radius, float degrees, float width) {
    std::vector<RoadFrame> frames;
    const int count = static_cast<int>(radius * degrees * Deg2Rad) + 1;  // about a metre apart
    for (int i = 0; i < count; ++i) {
        const float a = degrees * Deg2Rad * static_cast<float>(i) / static_cast<float>(count - 1);
        const Vec3 centreToRoad(std::cos(a), 0, std::sin(a));
        // Running anticlockwise seen from above, the outside of the bend is on the right.
        frames.push_back({centreToRoad * radius, centreToRoad, Vec3(0, 1, 0), width});
    }
    return frames;
}

std::vector<MergeCase> MergeCases() {
    std::vector<MergeCase> cases;
    cases.push_back({"straight", StraightFrames(101, 1.0f, 8.0f), 1});
    {
        auto frames = StraightFrames(41, 1.0f, 8.0f);
        for (size_t i = 0; i < frames.size(); ++i) frames[i].width = 6.0f + 0.05f * static_cast<float>(i);
        cases.push_back({"straight, widening evenly", frames, 1});
    }
    {
        auto frames = StraightFrames(41, 1.0f, 8.0f);
        for (size_t i = 20; i < frames.size(); ++i) frames[i].width = 10.0f;
        // Even up to the step, the step itself, even after it.
        cases.push_back({"straight, width steps once", frames, 3});
    }
    {
        auto frames = StraightFrames(21, 1.0f, 8.0f);
        for (size_t i = 0; i < frames.size(); ++i) {
            const float bank = 0.01f * static_cast<float>(i);
            frames[i].up = Vec3(std::sin(bank), std::cos(bank), 0);
            frames[i].right = Vec3(std::cos(bank), -std::sin(bank), 0);
        }
        cases.push_back({"straight, banking", frames, 20});
    }
    {
        // A gentle bend strays more than the tolerance from any chord longer than a metre.
        auto frames = Arc(60.0f, 30.0f, 8.0f);
        const size_t n = frames.size() - 1;
        cases.push_back({"bend", std::move(frames), n});
    }
    {
        // Straight along +Z into a quarter turn left, then straight along -X: each straight run
        // becomes one section, the bend keeps its frames.
        const float radius = 20.0f;
        const auto bend = Arc(radius, 90.0f, 8.0f);  // from (r, 0, 0) heading +Z to (0, 0, r) heading -X
        std::vector<RoadFrame> road;
        for (int i = 30; i > 0; --i)
            road.push_back({Vec3(radius, 0, -static_cast<float>(i)), Vec3(1, 0, 0), Vec3(0, 1, 0), 8.0f});
        road.insert(road.end(), bend.begin(), bend.end());
        for (int i = 1; i <= 30; ++i)
            road.push_back({Vec3(-static_cast<float>(i), 0, radius), Vec3(0, 0, 1), Vec3(0, 1, 0), 8.0f});
        cases.push_back({"straight, bend, straight", std::move(road), 1 + (bend.size() - 1) + 1});
    }
    return cases;
}

// A road made on first need holds no triangles until something asks for them (a renderer, or its
// bounds, submeshes or faces), and then is the mesh Build makes from the same frames.
TEST(RoadMeshTest, ARoadMadeLaterHoldsNothingUntilAskedAndThenMatchesOneMadeAtOnce) {
    std::vector<RoadFrame> frames = StraightFrames(12, 3.0f, 6.0f);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i].position.x = std::sin(static_cast<float>(i) * 0.4f) * 4.0f;
    RoadMeshSettings s;
    s.leadIn = 5.0f;
    const RoadMeshBuilder builder(s);
    const MeshPtr now = builder.Build(frames);

    struct Ask {
        const char* what;
        void (*ask)(Mesh&);
    };
    const Ask asks[] = {
        {"Build", [](Mesh& m) { m.Build(); }},
        {"bounds", [](Mesh& m) { (void)m.GetBounds(); }},
        {"submesh count", [](Mesh& m) { (void)m.SubMeshCount(); }},
        {"a submesh", [](Mesh& m) { (void)m.GetSubMesh(1); }},
        {"flat faces", [](Mesh& m) { (void)m.HasFlatFaces(0); }},
        {"triangle count", [](Mesh& m) { (void)m.TriangleCount(); }},
    };
    for (const Ask& a : asks) {
        const MeshPtr later = builder.BuildLater(frames);
        EXPECT_FALSE(later->Built()) << a.what;
        EXPECT_TRUE(later->vertices.empty()) << a.what;
        EXPECT_TRUE(later->indices.empty()) << a.what;
        a.ask(*later);
        ASSERT_TRUE(later->Built()) << a.what;
        EXPECT_EQ(later->indices, now->indices) << a.what;
        ASSERT_EQ(later->vertices.size(), now->vertices.size()) << a.what;
        for (size_t v = 0; v < now->vertices.size(); ++v) {
            EXPECT_EQ(later->vertices[v].position, now->vertices[v].position) << a.what << " vertex " << v;
            EXPECT_EQ(later->vertices[v].normal, now->vertices[v].normal) << a.what << " vertex " << v;
            EXPECT_EQ(later->vertices[v].uv, now->vertices[v].uv) << a.what << " vertex " << v;
        }
        EXPECT_EQ(later->SubMeshCount(), now->SubMeshCount()) << a.what;
        EXPECT_EQ(later->GetSubMesh(1).indexCount, now->GetSubMesh(1).indexCount) << a.what;
        EXPECT_EQ(later->GetBounds().min, now->GetBounds().min) << a.what;
        EXPECT_EQ(later->GetBounds().max, now->GetBounds().max) << a.what;
        EXPECT_EQ(later->HasFlatFaces(0), now->HasFlatFaces(0)) << a.what;
        EXPECT_EQ(later->HasFlatFaces(1), now->HasFlatFaces(1)) << a.what;
    }
}

TEST(RoadMeshTest, StraightRunsBecomeOneSectionAndBendsKeepTheirFrames) {
    for (const MergeCase& c : MergeCases()) {
        const MeshPtr m = RoadMeshBuilder().Build(c.frames);
        EXPECT_EQ(m->GetSubMesh(RoadMeshBuilder::SurfaceSubMesh).indexCount, c.sections * 6) << c.name;
        EXPECT_EQ(m->GetSubMesh(RoadMeshBuilder::SidesSubMesh).indexCount, 6 * c.sections * 6) << c.name;
        // Without merging every frame stays, whatever the shape.
        RoadMeshSettings keepAll;
        keepAll.mergeTolerance = 0;
        EXPECT_EQ(RoadMeshBuilder(keepAll).Build(c.frames)->GetSubMesh(0).indexCount,
                  (c.frames.size() - 1) * 6)
            << c.name;
    }
}

// Whatever is left out, the road still passes through every frame's edges, and v still counts
// metres along it.
TEST(RoadMeshTest, MergedSectionsPassThroughTheFramesTheyReplace) {
    for (const MergeCase& c : MergeCases()) {
        const MeshPtr m = RoadMeshBuilder().Build(c.frames);
        const SubMesh surface = m->GetSubMesh(RoadMeshBuilder::SurfaceSubMesh);
        std::vector<Vec3> corners;  // the surface's vertices, left and right edge per kept frame
        std::vector<float> vs;
        for (uint32_t i = surface.indexStart; i < surface.indexStart + surface.indexCount; ++i) {
            corners.push_back(m->vertices[m->indices[i]].position);
            vs.push_back(m->vertices[m->indices[i]].uv.y);
        }
        float along = 0;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            if (f > 0) along += glm::distance(c.frames[f].position, c.frames[f - 1].position);
            const RoadFrame& frame = c.frames[f];
            const Vec3 right = glm::normalize(frame.right);
            for (const Vec3 edge :
                 {frame.position - right * frame.width * 0.5f, frame.position + right * frame.width * 0.5f}) {
                // Distance from the edge point to the nearest surface triangle.
                float best = 1e9f;
                for (uint32_t t = surface.indexStart; t < surface.indexStart + surface.indexCount; t += 3) {
                    const Vec3 a = m->vertices[m->indices[t]].position,
                               b = m->vertices[m->indices[t + 1]].position,
                               cc = m->vertices[m->indices[t + 2]].position;
                    // Barycentric projection onto the triangle's plane; inside counts.
                    const Vec3 n = glm::normalize(glm::cross(b - a, cc - a));
                    const Vec3 p = edge - n * glm::dot(edge - a, n);
                    const Vec3 v0 = b - a, v1 = cc - a, v2 = p - a;
                    const float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
                    const float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1), den = d00 * d11 - d01 * d01;
                    const float v = (d11 * d20 - d01 * d21) / den, w = (d00 * d21 - d01 * d20) / den;
                    if (v >= -1e-4f && w >= -1e-4f && v + w <= 1 + 1e-4f)
                        best = std::min(best, std::fabs(glm::dot(edge - a, n)));
                }
                EXPECT_LE(best, 0.0021f) << c.name << ", frame " << f;
            }
        }
        const float lastV = *std::max_element(vs.begin(), vs.end());
        EXPECT_NEAR(lastV, along / RoadMeshSettings{}.metresPerTextureRepeat, 1e-3f) << c.name;
    }
}

// A level road lies flat, so its surface is lit per corner; the walls of a bend turn with it.
TEST(RoadMeshTest, ALevelSurfaceHasFlatFacesAndABendsWallsDoNot) {
    const MeshPtr bend = RoadMeshBuilder().Build(Arc(30.0f, 45.0f, 6.0f));
    EXPECT_TRUE(bend->HasFlatFaces(RoadMeshBuilder::SurfaceSubMesh));
    EXPECT_FALSE(bend->HasFlatFaces(RoadMeshBuilder::SidesSubMesh));
    const MeshPtr straight = RoadMeshBuilder().Build(StraightFrames(30, 1.0f, 6.0f));
    EXPECT_TRUE(straight->HasFlatFaces(RoadMeshBuilder::SurfaceSubMesh));
    EXPECT_TRUE(straight->HasFlatFaces(RoadMeshBuilder::SidesSubMesh));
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
