/*
 * Turns colours, sizes and splines into drawn objects for the prefab builders. Most shapes go
 * through AddShape, which creates a child in the current world and gives it a shared mesh and a
 * material from MaterialFor, so a world must be current before a builder runs. Meshes, materials
 * and textures live in function-local statics, made on first use and kept until the program ends.
 * Because they are shared, changing a returned material changes every renderer that uses it. Roads
 * and rails are instead sampled from a spline, the road as one deferred mesh and the rails as many
 * small boxes.
 */
#include "game/content/ContentLook.h"

#include <algorithm>
#include <map>
#include <tuple>
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RoadMeshBuilder.h"
#include "engine/spline/SplineComputer.h"
#include "game/content/ContentTuning.h"

namespace Game::ContentLook {

// The key is the four channels plus the transparent flag, compared exactly: the same colour asked
// for as opaque and as transparent gives two materials.
Engine::MaterialPtr MaterialFor(const Engine::Color& c, bool transparent) {
    // Shared per colour so renderers of one kind batch together.
    static std::map<std::tuple<float, float, float, float, bool>, Engine::MaterialPtr> cache;
    // The lookup inserts an empty entry for a new key, and since slot is a reference, assigning to
    // it below fills the cache itself.
    auto& slot = cache[{c.x, c.y, c.z, c.w, transparent}];
    if (!slot) {
        slot = Engine::Material::Create(transparent ? Engine::ShaderKind::Transparent : Engine::ShaderKind::Lit, c);
        // The transparent queue draws after the opaque objects, so what lies behind is already
        // there to blend with.
        if (transparent) slot->SetRenderQueue(Engine::RenderQueue::Transparent);
    }
    return slot;
}

Engine::MaterialPtr SkyboxFor(const Engine::Color& top, const Engine::Color& horizon,
                              const Engine::Color& bottom) {
    static std::map<std::tuple<float, float, float, float, float, float, float, float, float>,
                    Engine::MaterialPtr>
        cache;
    // Alpha is not part of the key, so colours that differ only in alpha share the sky made first.
    auto& slot = cache[{top.x, top.y, top.z, horizon.x, horizon.y, horizon.z, bottom.x, bottom.y, bottom.z}];
    if (!slot) {
        // Below 1 the horizon band widens, so the low sky the camera looks into stays soft.
        slot = Engine::Material::CreateSkybox(top, horizon, bottom, 0.8f);
        slot->name = "Sky";
    }
    return slot;
}

// Position and scale are relative to the parent. The returned object always has a MeshRenderer,
// which callers such as AddGround rely on when they fetch it without a check.
Engine::GameObject& AddShape(Engine::GameObject& parent, std::string_view name, const ShapeMesh& mesh,
                             const Engine::Color& colour, const Engine::Vec3& position, const Engine::Vec3& scale,
                             bool transparent) {
    Engine::GameObject* go = Engine::World::Current().CreateObject(std::string(name), &parent.GetTransform());
    go->GetTransform().SetLocalPosition(position);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<Engine::MeshRenderer>(mesh, MaterialFor(colour, transparent));
    return *go;
}

const ShapeMesh& Sphere() {
    // A radius of 0.5 makes the sphere 1 across, so the scale given to AddShape reads directly as
    // its size.
    static const ShapeMesh m = Engine::Primitives::Sphere(0.5f, 20, 14);
    return m;
}
const ShapeMesh& Box() {
    static const ShapeMesh m = Engine::Primitives::Box();
    return m;
}
const ShapeMesh& Cylinder() {
    // One unit across and one high along y: a scale of (0.9, 0.12, 0.9) gives a disc 0.9 wide and
    // 0.12 thick.
    static const ShapeMesh m = Engine::Primitives::Cylinder(0.5f, 1.0f, 20);
    return m;
}
const ShapeMesh& Cone() {
    static const ShapeMesh m = Engine::Primitives::Cone(0.5f, 1.0f, 16);
    return m;
}
const ShapeMesh& Torus() {
    static const ShapeMesh m = Engine::Primitives::Torus(0.5f, 0.08f, 28, 8);
    return m;
}
const ShapeMesh& Capsule() {
    static const ShapeMesh m = Engine::Primitives::Capsule(0.5f, 2.0f, 16, 6);
    return m;
}

// The slots must hold at least one material, because the first is read to create the renderer
// before the whole list replaces it.
Engine::MeshRenderer& AddRoadMesh(Engine::GameObject& road, const Engine::SplineComputer& spline, float width,
                                  std::vector<Engine::MaterialPtr> slots, float lift, float leadIn) {
    const auto samples = spline.GetSamples(1.0f);
    std::vector<Engine::RoadFrame> frames;
    frames.reserve(samples.size());
    // The lift follows the sample's own up direction, not world y, so a banked road is raised
    // square to its surface.
    for (const auto& s : samples) frames.push_back(Engine::RoadFrame{s.position + s.up * lift, s.right, s.up, width});
    Engine::RoadMeshSettings settings;
    settings.leadIn = leadIn;
    // Made when first drawn: a run with no screen never builds the road's triangles.
    auto* renderer = road.AddComponent<Engine::MeshRenderer>(
        Engine::RoadMeshBuilder(settings).BuildLater(std::move(frames)), slots.front());
    renderer->SetMaterials(std::move(slots));
    return *renderer;
}

Engine::MaterialPtr RoadSurfaceFor(const Engine::Color& road, const Engine::Color& side) {
    static std::map<std::tuple<float, float, float, float, float, float>, Engine::MaterialPtr> cache;
    auto& slot = cache[{road.x, road.y, road.z, side.x, side.y, side.z}];
    if (!slot) {
        static const Engine::ImagePtr pattern = Engine::ProceduralTextures::RoadSurface(3);
        // Moves 12% of the way from the road colour to the side colour: a channel of 0.5 against
        // 1.0 becomes 0.56. Alpha is fixed at 1, and the key above leaves it out.
        const Engine::Color tinted(glm::mix(Engine::Vec3(road), Engine::Vec3(side), 0.12f), 1.0f);
        slot = Engine::Material::Create(Engine::ShaderKind::Lit, tinted);
        slot->SetTexture(pattern);
        slot->name = "RoadSurface";
    }
    return slot;
}

Engine::GameObject& AddBlobShadow(Engine::GameObject& parent, const Engine::Vec3& position, float diameter) {
    static const ShapeMesh quad = Engine::Primitives::Plane(1.0f, 1);
    // The lambda runs once, on the first call, and later shadows reuse its material. It is unlit,
    // so scene lighting does not change the shadow's shade.
    static const Engine::MaterialPtr material = [] {
        auto m = Engine::Material::Create(Engine::ShaderKind::Unlit, Engine::Color(1, 1, 1, 1));
        m->SetTexture(Engine::ProceduralTextures::BlobShadow());
        m->SetRenderQueue(Engine::RenderQueue::Transparent);
        m->name = "BlobShadow";
        return m;
    }();
    Engine::GameObject* go = Engine::World::Current().CreateObject("BlobShadow", &parent.GetTransform());
    go->GetTransform().SetLocalPosition(position);
    go->GetTransform().SetLocalScale(Engine::Vec3(diameter, 1.0f, diameter));
    go->AddComponent<Engine::MeshRenderer>(quad, material);
    return *go;
}

// Lays the bars first, then the sleepers, under one "Rails" object. When to is not greater than
// from, both loops are skipped and that object stays empty.
void AddRailsLook(Engine::GameObject& parent, const Engine::SplineComputer& spline, double from, double to) {
    constexpr Engine::Color RailSteel{0.42f, 0.45f, 0.52f, 1};
    constexpr Engine::Color Sleeper{0.45f, 0.30f, 0.18f, 1};
    constexpr double BarLength = 2.0;  // metres of rail per piece, short enough to follow a curve
    constexpr double SleeperSpacing = 1.2;
    Engine::GameObject* rails = Engine::World::Current().CreateObject("Rails", &parent.GetTransform());
    // The small margin stops rounding from adding a sliver at the end. From 0 to 5, the pieces
    // start at 0, 2 and 4 with lengths 2, 2 and 1.
    for (double d = from; d < to - 1e-6; d += BarLength) {
        const double len = std::min(BarLength, to - d);
        // Sampled at the middle of the piece, because the box is centred on its object and reaches
        // half its length each way.
        const auto s = spline.Evaluate(spline.DistanceToPercent(d + len * 0.5));
        Engine::GameObject* piece =
            Engine::World::Current().CreateObject("RailPiece", &rails->GetTransform());
        piece->GetTransform().SetPositionAndRotation(s.position, s.Rotation());
        // Each bar is 2 centimetres longer than its piece, so neighbours overlap slightly instead
        // of leaving a gap.
        for (float sideSign : {-1.0f, 1.0f})
            AddShape(*piece, "Rail", Box(), RailSteel,
                     Engine::Vec3(sideSign * ContentTuning::RailOffset, ContentTuning::RailHeight * 0.5f, 0),
                     Engine::Vec3(ContentTuning::RailWidth, ContentTuning::RailHeight,
                                  static_cast<float>(len) + 0.02f));
    }
    // Starting half a spacing in keeps sleepers off the very start: from 0 to 5 they lie at 0.6,
    // 1.8, 3.0 and 4.2.
    for (double d = from + SleeperSpacing * 0.5; d < to; d += SleeperSpacing) {
        const auto s = spline.Evaluate(spline.DistanceToPercent(d));
        Engine::GameObject& sleeper =
            AddShape(*rails, "Sleeper", Box(), Sleeper, Engine::Vec3(0),
                     Engine::Vec3(ContentTuning::RailOffset * 2 + 0.5f, 0.05f, 0.28f));
        // Replaces the placeholder position given above. The 0.025 is half the sleeper's
        // thickness, so its underside rests on the spline's surface.
        sleeper.GetTransform().SetPositionAndRotation(s.position + s.up * 0.025f, s.Rotation());
    }
}

Engine::MeshRenderer& AddGround(Engine::GameObject& parent, const Engine::Vec2& min, const Engine::Vec2& max,
                                float roadHeight, const Engine::Color& colour) {
    // One quad is enough: the fog follows view depth, which is linear across a flat face.
    static const ShapeMesh plane = Engine::Primitives::Plane(1.0f, 1);
    // At least 1 metre each way, so an empty or reversed range still gives a plane. From (-20, 0)
    // to (20, 300) the size is 40 by 300 and the centre (0, 150), with the second component used
    // as z.
    const Engine::Vec2 size = glm::max(max - min, Engine::Vec2(1.0f));
    const Engine::Vec2 centre = (min + max) * 0.5f;
    // AddRoadMesh leaves sideDepth at this same default, so changing the default moves the road's
    // foot and the ground together.
    const float height = roadHeight - Engine::RoadMeshSettings{}.sideDepth;
    Engine::GameObject& ground =
        AddShape(parent, "Ground", plane, colour, Engine::Vec3(centre.x, height, centre.y),
                 Engine::Vec3(size.x, 1.0f, size.y));
    return *ground.GetComponent<Engine::MeshRenderer>();
}

}  // namespace Game::ContentLook
