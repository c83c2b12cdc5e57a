#pragma once

#include <string>

namespace Engine::GlShaders {

// The features a mesh batch needs; each combination is its own program.
struct MeshVariant {
    bool lit = true;
    bool textured = false;
    bool fog = false;
    // Lit, and every triangle has one normal (Mesh::HasFlatFaces): the light is worked out per
    // corner, which gives the same colour as per pixel for a fraction of the work.
    bool flatFaces = false;

    int Index() const { return (lit ? 1 : 0) | (textured ? 2 : 0) | (fog ? 4 : 0) | (flatFaces ? 8 : 0); }
    static constexpr int Count = 16;
    static MeshVariant FromIndex(int i) {
        return MeshVariant{(i & 1) != 0, (i & 2) != 0, (i & 4) != 0, (i & 8) != 0};
    }
};

// GLSL ES 3.00 sources. Mesh shaders are instanced: the model matrix and a tint come per instance.
std::string MeshVertexSource(MeshVariant variant);
std::string MeshFragmentSource(MeshVariant variant);
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const SpriteVertex;
extern const char* const SpriteFragment;

}  // namespace Engine::GlShaders
