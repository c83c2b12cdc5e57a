/*
 * Turns the authored primitives of an item into child objects of a parent in the current world,
 * each with its own placement but a shared mesh and material. AddParts hands every part to
 * AddPart, which asks MeshFor and MaterialFor for what to draw. Both keep their results in
 * function statics, so changing a returned mesh or material changes every part that uses it.
 */
#include "game/cosmetic/CosmeticLook.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace Game::CosmeticLookBuilder {

namespace {

// The silhouette of a locked item: every part in one dark ink, so only the outline tells it.
constexpr Engine::Color SilhouetteInk{0.10f, 0.11f, 0.16f, 1};

// The meshes are built together on the first call; size comes from the part's scale, so a scale of
// 2 makes the sphere of radius 0.5 the size of the ball.
const Engine::MeshPtr& MeshFor(CosmeticPart::Shape shape) {
    static const Engine::MeshPtr sphere = Engine::Primitives::Sphere(0.5f, 20, 14);
    static const Engine::MeshPtr box = Engine::Primitives::Box();
    static const Engine::MeshPtr cylinder = Engine::Primitives::Cylinder(0.5f, 1.0f, 20);
    static const Engine::MeshPtr cone = Engine::Primitives::Cone(0.5f, 1.0f, 16);
    static const Engine::MeshPtr torus = Engine::Primitives::Torus(0.5f, 0.08f, 28, 8);
    static const Engine::MeshPtr capsule = Engine::Primitives::Capsule(0.5f, 2.0f, 16, 6);
    switch (shape) {
        case CosmeticPart::Shape::Box:
            return box;
        case CosmeticPart::Shape::Cylinder:
            return cylinder;
        case CosmeticPart::Shape::Cone:
            return cone;
        case CosmeticPart::Shape::Torus:
            return torus;
        case CosmeticPart::Shape::Capsule:
            return capsule;
        case CosmeticPart::Shape::Sphere:
            break;
    }
    return sphere;
}

Engine::MaterialPtr MaterialFor(const Engine::Color& c, bool transparent) {
    // One material per colour, so the parts of many items batch together.
    static std::map<std::tuple<float, float, float, float, bool>, Engine::MaterialPtr> cache;
    // A new key inserts an empty pointer, and the reference lets the material be stored in place.
    auto& slot = cache[{c.x, c.y, c.z, c.w, transparent}];
    if (!slot) {
        slot = Engine::Material::Create(
            transparent ? Engine::ShaderKind::Transparent : Engine::ShaderKind::Lit, c);
        if (transparent) slot->SetRenderQueue(Engine::RenderQueue::Transparent);
    }
    return slot;
}

}  // namespace

Engine::GameObject& AddPart(Engine::GameObject& parent, const CosmeticPart& part, bool silhouette) {
    // Counted before the child is added: under a parent that already has three children, the next
    // part is "Part3".
    const int index = parent.GetTransform().ChildCount();
    Engine::GameObject* go =
        Engine::World::Current().CreateObject("Part" + std::to_string(index), &parent.GetTransform());
    Engine::Transform& t = go->GetTransform();
    t.SetLocalPosition(part.at);
    t.SetLocalEulerAngles(part.rotate);
    t.SetLocalScale(part.scale);
    const Engine::Color colour = silhouette ? SilhouetteInk : part.colour;
    // A silhouette is opaque even for a transparent part, so all silhouettes share one material.
    go->AddComponent<Engine::MeshRenderer>(MeshFor(part.shape),
                                           MaterialFor(colour, part.transparent && !silhouette));
    return *go;
}

void AddParts(Engine::GameObject& parent, const std::vector<CosmeticPart>& parts, bool silhouette) {
    for (const CosmeticPart& part : parts) AddPart(parent, part, silhouette);
}

}  // namespace Game::CosmeticLookBuilder
