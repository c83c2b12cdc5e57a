/*
 * Checks how draw work is grouped into batches, looking only at the resulting lists and drawing
 * nothing. BuildDrawBatches reorders the item list in place and describes it as ranges, where
 * first and count index the reordered items. Opaque items are gathered by mesh, material and
 * sub-mesh, and transparent ones follow from far to near. BuildUiBatches keeps the order of the
 * quads and joins neighbours only.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBatching.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {
namespace {

// The item holds raw pointers, so the caller's MeshPtr and MaterialPtr must stay alive for as long
// as the items and batches are used. The depth is set by hand, with no camera involved, and the
// model matrix is moved to match.
DrawItem Item(const MeshPtr& mesh, const MaterialPtr& mat, float depth, int subMesh = 0) {
    DrawItem i;
    i.mesh = mesh.get();
    i.material = mat.get();
    i.subMesh = subMesh;
    i.viewDepth = depth;
    i.model = glm::translate(Mat4(1.0f), Vec3(0, 0, depth));
    return i;
}

TEST(BatchingTest, ThousandOpaqueObjectsOnFewMeshesAndMaterialsMakeOneBatchPerPair) {
    const std::vector<MeshPtr> meshes = {Primitives::Box(), Primitives::Sphere(), Primitives::Cylinder()};
    const std::vector<MaterialPtr> mats = {Material::Create(), Material::Create(ShaderKind::Unlit)};
    std::vector<DrawItem> items;
    // The mesh changes with every item, so batching the list as it stands would give 1000 batches.
    // The remainders 0 to 6 of i % 7 choose materials 0, 1, 0, 1, 0, 1, 0, and since 3 and 7 share
    // no factor, all 3 x 2 pairs occur within the first 21 items.
    for (int i = 0; i < 1000; ++i)
        items.push_back(Item(meshes[static_cast<size_t>(i % 3)], mats[static_cast<size_t>(i % 7 % 2)],
                             static_cast<float>(i)));
    std::vector<DrawBatch> batches;
    BuildDrawBatches(items, batches);
    ASSERT_EQ(batches.size(), 6u);
    uint32_t total = 0;
    std::set<std::pair<const Mesh*, const Material*>> seen;
    for (const DrawBatch& b : batches) {
        total += b.count;
        // insert reports false for a pair already seen, which would mean that one mesh and
        // material were spread over two batches.
        EXPECT_TRUE(seen.insert({b.mesh, b.material}).second) << "a pair split across batches";
        for (uint32_t k = b.first; k < b.first + b.count; ++k) {
            EXPECT_EQ(items[k].mesh, b.mesh);
            EXPECT_EQ(items[k].material, b.material);
        }
    }
    EXPECT_EQ(total, 1000u);
}

TEST(BatchingTest, OpaqueOrderFollowsQueueThenCreationNotAddresses) {
    const MeshPtr mesh = Primitives::Box();
    auto early = Material::Create();
    auto late = Material::Create();
    auto background = Material::Create();
    background->SetRenderQueue(RenderQueue::Geometry - 100);
    // List order and nearest-first order would both give late, early, background. The expected
    // result differs from them: background leads because its queue is 100 lower, although it was
    // created last, and early precedes late by creation.
    std::vector<DrawItem> items = {Item(mesh, late, 1), Item(mesh, early, 2), Item(mesh, background, 3)};
    std::vector<DrawBatch> batches;
    BuildDrawBatches(items, batches);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].material, background.get());
    EXPECT_EQ(batches[1].material, early.get());
    EXPECT_EQ(batches[2].material, late.get());
}

TEST(BatchingTest, TransparentItemsComeLastFarthestFirstAndMergeOnlyWhenAdjacent) {
    const MeshPtr mesh = Primitives::Quad();
    auto solid = Material::Create();
    auto glassA = Material::Create(ShaderKind::Transparent);
    auto glassB = Material::Create(ShaderKind::Transparent);
    std::vector<DrawItem> items = {Item(mesh, glassA, 5),  Item(mesh, solid, 50),  Item(mesh, glassA, 30),
                                   Item(mesh, glassB, 20), Item(mesh, glassA, 25), Item(mesh, glassA, 10)};
    std::vector<DrawBatch> batches;
    BuildDrawBatches(items, batches);
    // Solid first; then 30 A, 25 A (merged), 20 B, 10 A, 5 A (merged).
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_FALSE(batches[0].transparent);
    EXPECT_EQ(batches[1].material, glassA.get());
    EXPECT_EQ(batches[1].count, 2u);
    EXPECT_EQ(batches[2].material, glassB.get());
    EXPECT_EQ(batches[3].count, 2u);
    // Starts above every depth used here, so the first comparison passes. From the first glass
    // batch to the end of the list the depths then run 30, 25, 20, 10, 5.
    float last = 1e9f;
    for (uint32_t k = batches[1].first; k < items.size(); ++k) {
        EXPECT_LE(items[k].viewDepth, last);
        last = items[k].viewDepth;
    }
}

TEST(BatchingTest, SubMeshesAndInstanceLimitSplitBatches) {
    const MeshPtr mesh = Primitives::Box();
    auto mat = Material::Create();
    std::vector<DrawItem> items;
    for (int i = 0; i < 10; ++i) items.push_back(Item(mesh, mat, 1, i % 2));
    std::vector<DrawBatch> batches;
    // The last argument caps the instances in a batch. Alternating i % 2 puts five items on each
    // sub-mesh, and each five splits into 3 and 2.
    BuildDrawBatches(items, batches, 3);
    std::map<int, uint32_t> perSubMesh;
    for (const DrawBatch& b : batches) {
        EXPECT_LE(b.count, 3u);
        perSubMesh[b.subMesh] += b.count;
    }
    EXPECT_EQ(batches.size(), 4u);  // 5 + 5 instances in runs of at most 3
    EXPECT_EQ(perSubMesh[0], 5u);
    EXPECT_EQ(perSubMesh[1], 5u);
}

UiQuad Quad(ImagePtr tex, Vec4 clip = Vec4(0)) {
    UiQuad q;
    q.texture = std::move(tex);
    q.clip = clip;
    return q;
}

TEST(BatchingTest, InterfaceQuadsBatchByTextureAndClipInListOrder) {
    auto atlas = std::make_shared<Image>(4, 4);
    auto icon = std::make_shared<Image>(4, 4);
    UiDrawList list;
    // By index: 0-1 have no texture, 2-3 use the atlas, 4 is the atlas with a clip, 5 the icon, 6
    // the atlas again and 7 has no texture, which makes six batches. Quad 6 must not rejoin 2-3,
    // since that would draw it before the icon and change what overlaps what.
    list.quads = {Quad(nullptr),
                  Quad(nullptr),
                  Quad(atlas),
                  Quad(atlas),
                  Quad(atlas, Vec4(0, 0, 10, 10)),
                  Quad(icon),
                  Quad(atlas),
                  Quad(nullptr, Vec4(1, 2, -1, 5))};
    std::vector<UiBatch> batches;
    BuildUiBatches(list, batches);
    ASSERT_EQ(batches.size(), 6u);
    EXPECT_EQ(batches[0].count, 2u);
    EXPECT_EQ(batches[0].texture, nullptr);
    EXPECT_EQ(batches[1].texture, atlas.get());
    EXPECT_EQ(batches[1].count, 2u);
    EXPECT_EQ(batches[2].clip, Vec4(0, 0, 10, 10));
    EXPECT_EQ(batches[3].texture, icon.get());
    // The batches before this one hold 2 + 2 + 1 + 1 quads, so it starts at index 6 of the list.
    EXPECT_EQ(batches[4].first, 6u);
    // A clip with no width means no clipping.
    EXPECT_EQ(batches[5].clip, Vec4(0));
}

}  // namespace
}  // namespace Engine
