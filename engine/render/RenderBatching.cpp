/*
 * Turns draw items and interface quads into runs that can each be drawn together. Draw items are
 * reordered first, so that equal ones can become neighbours, and one pass then cuts them. Batches
 * point into the sorted list by index, so it must stay unchanged while they are in use. Interface
 * quads are never reordered, only grouped.
 */
#include "engine/render/RenderBatching.h"

#include <algorithm>
#include <tuple>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

namespace {
bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material;
}
}  // namespace

void BuildDrawBatches(std::vector<DrawItem>& items, std::vector<DrawBatch>& batches, uint32_t maxInstances) {
    batches.clear();
    if (maxInstances == 0) maxInstances = 1;
    // Each item needs a material, and opaque ones a mesh, since the sort reads their ids.
    auto opaqueEnd = std::stable_partition(items.begin(), items.end(),
                                           [](const DrawItem& i) { return !i.material->IsTransparent(); });
    std::stable_sort(items.begin(), opaqueEnd, [](const DrawItem& a, const DrawItem& b) {
        return std::make_tuple(a.material->GetRenderQueue(), a.material->Id(), a.mesh->Id(), a.subMesh) <
               std::make_tuple(b.material->GetRenderQueue(), b.material->Id(), b.mesh->Id(), b.subMesh);
    });
    // Queue outranks depth; equal depths keep their input order.
    std::stable_sort(opaqueEnd, items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->GetRenderQueue() != b.material->GetRenderQueue())
            return a.material->GetRenderQueue() < b.material->GetRenderQueue();
        return a.viewDepth > b.viewDepth;
    });
    const uint32_t n = static_cast<uint32_t>(items.size());
    for (uint32_t i = 0; i < n;) {
        // With maxInstances 4, ten equal items give counts 4, 4 and 2.
        uint32_t j = i + 1;
        while (j < n && j - i < maxInstances && SameBatch(items[i], items[j])) ++j;
        DrawBatch b;
        b.mesh = items[i].mesh;
        b.subMesh = items[i].subMesh;
        b.material = items[i].material;
        b.transparent = items[i].material->IsTransparent();
        b.first = i;
        b.count = j - i;
        batches.push_back(b);
        i = j;
    }
}

void BuildUiBatches(const UiDrawList& list, std::vector<UiBatch>& batches) {
    batches.clear();
    const uint32_t n = static_cast<uint32_t>(list.quads.size());
    for (uint32_t i = 0; i < n; ++i) {
        const UiQuad& q = list.quads[i];
        const void* tex = q.texture.get();
        // Clips without a positive z become zero, so those quads can merge whatever their other
        // clip values.
        const Vec4 clip = q.clip.z > 0 ? q.clip : Vec4(0.0f);
        // Only the last batch is tried: textures A, B, A give three batches.
        if (!batches.empty() && batches.back().texture == tex && batches.back().clip == clip) {
            ++batches.back().count;
            continue;
        }
        batches.push_back(UiBatch{i, 1, tex, clip});
    }
}

}  // namespace Engine
