#pragma once

namespace Engine::GlShaders {

// GLSL ES 3.00 sources. Mesh shaders are instanced: the model matrix and a tint come per instance.
extern const char* const MeshVertex;
extern const char* const MeshFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const SpriteVertex;
extern const char* const SpriteFragment;

}  // namespace Engine::GlShaders
