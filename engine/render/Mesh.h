#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace Engine {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

// A run of the index list drawn with one material slot.
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

// Triangles on the CPU; the renderer uploads them on first use and again when the version moves on.
// Front faces wind counter-clockwise seen from the side their normals point to.
class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    // Empty means one submesh over all indices.
    std::vector<SubMesh> subMeshes;

    uint64_t Id() const { return id; }
    uint64_t Version() const { return version; }
    // Call after editing vertices or indices: refreshes the bounds and asks for a new upload.
    void MarkChanged();

    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    const Bounds& GetBounds() const { return bounds; }
    size_t TriangleCount() const { return indices.size() / 3; }

    // Appends a vertex and returns its index.
    uint32_t AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // a, b, c, d counter-clockwise seen from the front.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

private:
    void RecalculateBounds();
    uint64_t id;
    uint64_t version = 1;
    Bounds bounds;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace Engine
