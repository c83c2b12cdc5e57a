#pragma once
#include <memory>
#include <string_view>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace Engine {
class Mesh;
class MeshRenderer;
class SplineComputer;
}  // namespace Engine

namespace Game {

// Physics and render headers each define an Engine::Bounds, so no file here includes both: this
// header names meshes only by pointer, and the render side of the builders lives in ContentLook.cpp.
using ShapeMesh = std::shared_ptr<Engine::Mesh>;

// The colours that tell the track's things apart, and small helpers that give a builder's object a
// shape. Every kind has its own shape as well as its own colour, so nothing depends on colour alone.
namespace ContentLook {

inline constexpr Engine::Color Collectable{0.16f, 0.55f, 1.0f, 1};  // blue gems
inline constexpr Engine::Color EnemyEdible{0.20f, 0.80f, 0.30f, 1};  // green: can be eaten
inline constexpr Engine::Color EnemyStronger{0.90f, 0.18f, 0.16f, 1};  // red: stronger than the ball
inline constexpr Engine::Color Player{1.0f, 0.78f, 0.10f, 1};
inline constexpr Engine::Color Danger{0.95f, 0.35f, 0.10f, 1};      // moving blades, smashers
inline constexpr Engine::Color Metal{0.55f, 0.58f, 0.64f, 1};       // spikes, posts
inline constexpr Engine::Color Block{0.48f, 0.30f, 0.70f, 1};       // plain blocks and cylinders
inline constexpr Engine::Color Bump{0.98f, 0.62f, 0.20f, 1};
inline constexpr Engine::Color Door{0.62f, 0.40f, 0.22f, 1};
inline constexpr Engine::Color Booster{0.10f, 0.95f, 0.85f, 1};
inline constexpr Engine::Color Glass{0.70f, 0.90f, 1.0f, 0.45f};
inline constexpr Engine::Color Wall{0.85f, 0.45f, 0.35f, 1};
// Dark, so numbers read against the pale road and the bright sky alike.
inline constexpr Engine::Color LabelText{0.09f, 0.12f, 0.28f, 1};
inline constexpr Engine::Color ShieldBubble{0.45f, 0.80f, 1.0f, 0.28f};  // translucent, around the ball

Engine::MaterialPtr MaterialFor(const Engine::Color& colour, bool transparent = false);
// A gradient sky, one material per set of colours: a level loaded again hands the renderer the very
// material it already shows.
Engine::MaterialPtr SkyboxFor(const Engine::Color& top, const Engine::Color& horizon,
                              const Engine::Color& bottom);

// A child named `name` with a mesh renderer, placed and scaled in its parent.
Engine::GameObject& AddShape(Engine::GameObject& parent, std::string_view name, const ShapeMesh& mesh,
                             const Engine::Color& colour, const Engine::Vec3& position = Engine::Vec3(0),
                             const Engine::Vec3& scale = Engine::Vec3(1), bool transparent = false);

// Shared meshes, made once.
const ShapeMesh& Sphere();
const ShapeMesh& Box();
const ShapeMesh& Cylinder();
const ShapeMesh& Cone();
const ShapeMesh& Torus();
const ShapeMesh& Capsule();

// The road's mesh along a spline (slot 0 the surface, 1 the sides, further slots as given).
// `lift` raises the whole mesh off the spline, so a side road lies over the main road at a fork.
// `leadIn` metres of straight road go before its start, for the camera that waits behind it.
Engine::MeshRenderer& AddRoadMesh(Engine::GameObject& road, const Engine::SplineComputer& spline, float width,
                                  std::vector<Engine::MaterialPtr> slots, float lift = 0.0f,
                                  float leadIn = 0.0f);

// The driving surface for a road of `road` colour: lit, tinted a little towards the level's `side`
// colour and paved with a generated pattern (slabs, edge lines, lane dashes) that moves past as
// the ball rolls. Shared per pair of colours.
Engine::MaterialPtr RoadSurfaceFor(const Engine::Color& road, const Engine::Color& side);

// A soft round shadow lying flat at `position` under `parent`, `diameter` across (parent's units).
Engine::GameObject& AddBlobShadow(Engine::GameObject& parent, const Engine::Vec3& position, float diameter);

// Rails along [from, to] metres of a road: two metal bars either side of the centre line on
// sleepers, drawn only (the bars' colliders come with PhysicsParts).
void AddRailsLook(Engine::GameObject& parent, const Engine::SplineComputer& spline, double from, double to);

// The land under a level: one flat lit plane named "Ground" spanning [min, max] on x and z (the
// parent's metres), level with the foot of the road's side walls when the road surface is at
// `roadHeight`. It has no collider: nothing rolls on it.
Engine::MeshRenderer& AddGround(Engine::GameObject& parent, const Engine::Vec2& min, const Engine::Vec2& max,
                                float roadHeight, const Engine::Color& colour);

}  // namespace ContentLook
}  // namespace Game
