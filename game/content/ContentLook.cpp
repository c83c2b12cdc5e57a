#include "game/content/ContentLook.h"

#include <map>
#include <tuple>
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RoadMeshBuilder.h"
#include "engine/spline/SplineComputer.h"

namespace Game::ContentLook {

Engine::MaterialPtr MaterialFor(const Engine::Color& c, bool transparent) {
    // Shared per colour so renderers of one kind batch together.
    static std::map<std::tuple<float, float, float, float, bool>, Engine::MaterialPtr> cache;
    auto& slot = cache[{c.x, c.y, c.z, c.w, transparent}];
    if (!slot) {
        slot = Engine::Material::Create(transparent ? Engine::ShaderKind::Transparent : Engine::ShaderKind::Lit, c);
        if (transparent) slot->SetRenderQueue(Engine::RenderQueue::Transparent);
    }
    return slot;
}

Engine::MaterialPtr SkyboxFor(const Engine::Color& top, const Engine::Color& horizon,
                              const Engine::Color& bottom) {
    static std::map<std::tuple<float, float, float, float, float, float, float, float, float>,
                    Engine::MaterialPtr>
        cache;
    auto& slot = cache[{top.x, top.y, top.z, horizon.x, horizon.y, horizon.z, bottom.x, bottom.y, bottom.z}];
    if (!slot) {
        // Below 1 the horizon band widens, so the low sky the camera looks into stays soft.
        slot = Engine::Material::CreateSkybox(top, horizon, bottom, 0.8f);
        slot->name = "Sky";
    }
    return slot;
}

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
    static const ShapeMesh m = Engine::Primitives::Sphere(0.5f, 20, 14);
    return m;
}
const ShapeMesh& Box() {
    static const ShapeMesh m = Engine::Primitives::Box();
    return m;
}
const ShapeMesh& Cylinder() {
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

Engine::MeshRenderer& AddRoadMesh(Engine::GameObject& road, const Engine::SplineComputer& spline, float width,
                                  std::vector<Engine::MaterialPtr> slots) {
    const auto samples = spline.GetSamples(1.0f);
    std::vector<Engine::RoadFrame> frames;
    frames.reserve(samples.size());
    for (const auto& s : samples) frames.push_back(Engine::RoadFrame{s.position, s.right, s.up, width});
    auto* renderer = road.AddComponent<Engine::MeshRenderer>(Engine::RoadMeshBuilder().Build(frames), slots.front());
    renderer->SetMaterials(std::move(slots));
    return *renderer;
}

Engine::MeshRenderer& AddGround(Engine::GameObject& parent, const Engine::Vec2& min, const Engine::Vec2& max,
                                float roadHeight, const Engine::Color& colour) {
    // One quad is enough: the fog follows view depth, which is linear across a flat face.
    static const ShapeMesh plane = Engine::Primitives::Plane(1.0f, 1);
    const Engine::Vec2 size = glm::max(max - min, Engine::Vec2(1.0f));
    const Engine::Vec2 centre = (min + max) * 0.5f;
    const float height = roadHeight - Engine::RoadMeshSettings{}.sideDepth;
    Engine::GameObject& ground =
        AddShape(parent, "Ground", plane, colour, Engine::Vec3(centre.x, height, centre.y),
                 Engine::Vec3(size.x, 1.0f, size.y));
    return *ground.GetComponent<Engine::MeshRenderer>();
}

}  // namespace Game::ContentLook
