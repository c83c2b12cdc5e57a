#pragma once

#include <cstdint>
#include <functional>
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

class Mesh;

// A coarser copy of a mesh (same submeshes, same bounds) that stands in for it while it is small
// on screen: far away, a sphere of a few pixels draws the same with a tenth of the triangles.
struct MeshLod {
    std::shared_ptr<Mesh> mesh;
    // Used while the mesh's bounding sphere (the diagonal of its bounds) spans fewer pixels.
    float belowPixels = 0;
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
    // Coarser and coarser stand-ins, with falling thresholds; empty draws this mesh at any size.
    std::vector<MeshLod> lods;

    // A mesh made on first need (a road in a run with no screen is never drawn): `builder` fills
    // vertices, indices and submeshes, and runs once, when the mesh is first asked for its bounds,
    // submeshes or faces, or by Build(); whoever reads the vertex or index lists directly calls
    // Build() first (the renderer does).
    std::function<void(Mesh&)> builder;
    bool Built() const { return !builder; }
    void Build();

    uint64_t Id() const { return id; }
    uint64_t Version() const { return version; }
    // Call after editing vertices or indices: refreshes the bounds and asks for a new upload.
    void MarkChanged();

    int SubMeshCount() const {
        BuildIfLater();
        return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size());
    }
    SubMesh GetSubMesh(int index) const;
    const Bounds& GetBounds() const {
        BuildIfLater();
        return bounds;
    }
    // True when every triangle of the submesh has one normal at all three corners (boxes, a flat
    // road), as of the last MarkChanged: its light is then the same over each triangle and can be
    // worked out per corner instead of per pixel.
    bool HasFlatFaces(int subMesh) const;
    size_t TriangleCount() const {
        BuildIfLater();
        return indices.size() / 3;
    }

    // Appends a vertex and returns its index.
    uint32_t AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // a, b, c, d counter-clockwise seen from the front.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

private:
    // Meshes live behind shared pointers to non-const meshes, so building from a const accessor
    // changes an object that is not const itself.
    void BuildIfLater() const {
        if (builder) const_cast<Mesh*>(this)->Build();
    }
    void RecalculateBounds();
    void RecalculateFlatFaces();
    uint64_t id;
    uint64_t version = 1;
    Bounds bounds;
    std::vector<bool> flatFaces;  // per submesh
};

using MeshPtr = std::shared_ptr<Mesh>;

// The mesh to draw for one whose bounding sphere spans `pixels` on screen: the coarsest stand-in
// still below its threshold, else the mesh itself.
const MeshPtr& LodForScreenSize(const MeshPtr& mesh, float pixels);

}  // namespace Engine
