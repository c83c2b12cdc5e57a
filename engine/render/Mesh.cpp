/*
 * Holds triangle lists and keeps the data derived from them, the bounds and a flat-face flag per
 * submesh, in step. After an edit, MarkChanged recomputes both and raises the version. A mesh with
 * a builder fills its lists on the first query that needs them and then passes through MarkChanged
 * as well.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <utility>

namespace Engine {

namespace {
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id(nextMeshId++) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id(nextMeshId++) {}

void Mesh::MarkChanged() {
    RecalculateBounds();
    RecalculateFlatFaces();
    ++version;
}

void Mesh::Build() {
    if (!builder) return;
    // The member is cleared before the call because the builder and MarkChanged may use accessors
    // that call BuildIfLater; were it still set, they would start the build again without end.
    std::function<void(Mesh&)> build = std::move(builder);
    builder = nullptr;
    build(*this);
    MarkChanged();
}

SubMesh Mesh::GetSubMesh(int index) const {
    BuildIfLater();
    if (subMeshes.empty()) return SubMesh{0, static_cast<uint32_t>(indices.size())};
    // A bad index gives an empty range, so a caller looping over it does nothing.
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return SubMesh{};
    return subMeshes[static_cast<size_t>(index)];
}

uint32_t Mesh::AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    vertices.push_back(Vertex{p, n, uv});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void Mesh::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

const MeshPtr& LodForScreenSize(const MeshPtr& mesh, float pixels) {
    const MeshPtr* chosen = &mesh;
    if (!mesh || !(pixels >= 0)) return mesh;  // NaN or negative: full detail
    for (const MeshLod& lod : mesh->lods) {
        // Stops at the first threshold not met, so the list must run from high to low: with 100,
        // 50 and 20, a size of 30 picks the second entry.
        if (!lod.mesh || !(pixels < lod.belowPixels)) break;
        chosen = &lod.mesh;
    }
    return *chosen;
}

bool Mesh::HasFlatFaces(int subMesh) const {
    BuildIfLater();
    return subMesh >= 0 && subMesh < static_cast<int>(flatFaces.size()) &&
           flatFaces[static_cast<size_t>(subMesh)];
}

void Mesh::RecalculateFlatFaces() {
    flatFaces.assign(static_cast<size_t>(SubMeshCount()), false);
    for (int s = 0; s < SubMeshCount(); ++s) {
        const SubMesh sm = GetSubMesh(s);
        // Empty submeshes and those running past the index list keep the false assigned above.
        if (sm.indexCount == 0 || static_cast<size_t>(sm.indexStart) + sm.indexCount > indices.size())
            continue;
        bool flat = true;
        for (uint32_t i = sm.indexStart; flat && i + 2 < sm.indexStart + sm.indexCount; i += 3) {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
                flat = false;
                break;
            }
            // The comparison is exact, so normals that differ only by rounding make the submesh
            // count as not flat.
            flat = vertices[a].normal == vertices[b].normal && vertices[a].normal == vertices[c].normal;
        }
        flatFaces[static_cast<size_t>(s)] = flat;
    }
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds{};
        return;
    }
    bounds.min = bounds.max = vertices.front().position;
    for (const Vertex& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
}

}  // namespace Engine
