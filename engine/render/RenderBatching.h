#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/UiDrawListFwd.h"

namespace Engine {

class Mesh;
class Material;

// One submesh of one renderer as the camera sees it this frame.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    Color color{1.0f};    // instance tint
    float viewDepth = 0;  // distance along the camera's forward
};

// A run of sorted items drawn with one instanced call.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    bool transparent = false;
    uint32_t first = 0;  // into the sorted item list
    uint32_t count = 0;
};

// Sorts `items` in place and cuts them into batches. Opaque items come first, by render queue then
// material and mesh (creation ids, so the order is the same every run), and every renderer sharing
// a mesh, submesh and material lands in one batch. Transparent items follow, farthest first; only
// neighbours in that order merge, so blending stays correct. No batch exceeds maxInstances.
void BuildDrawBatches(std::vector<DrawItem>& items, std::vector<DrawBatch>& batches,
                      uint32_t maxInstances = 4096);

// Interface quads cut into runs that share a texture and clip rectangle, in list order.
struct UiBatch {
    uint32_t first = 0;
    uint32_t count = 0;
    const void* texture = nullptr;  // Image*, null for flat colour
    Vec4 clip{0.0f};
};
void BuildUiBatches(const UiDrawList& list, std::vector<UiBatch>& batches);

}  // namespace Engine
