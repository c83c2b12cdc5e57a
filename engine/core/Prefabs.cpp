/*
 * Keeps one program-wide table from prefab name to builder function and turns an entry into live
 * objects. Both Instantiate overloads go through Build, which opens a build on the current World,
 * creates the root, places it and hands it to the builder. The build is closed on success and on
 * failure alike, and a failure is passed on to the caller.
 */
#include "engine/core/Prefabs.h"

#include <map>

#include "engine/core/World.h"

namespace Engine {

namespace {
// Made on first use, so a static initializer in another source file can register a prefab whatever
// the order. The transparent comparator lets lookups take a string_view without making a string.
std::map<std::string, Prefabs::Builder, std::less<>>& Registry() {
    static std::map<std::string, Prefabs::Builder, std::less<>> registry;
    return registry;
}

}  // namespace

GameObject* Prefabs::Build(std::string_view name, Transform* parent, const std::optional<Vec3>& position,
                           const std::optional<Quat>& rotation) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return nullptr;
    World& world = World::Current();
    world.BeginBuild();
    GameObject* root = nullptr;
    try {
        root = parent ? parent->GetGameObject().GetScene()->CreateObject(std::string(name), parent)
                      : world.CreateObject(std::string(name));
        root->prefabName = std::string(name);
        // World-space values, so they are set after parenting; the builder then sees the final
        // placement.
        if (position) root->GetTransform().SetPosition(*position);
        if (rotation) root->GetTransform().SetRotation(*rotation);
        it->second(*root);
    } catch (...) {
        // A builder that fails leaves nothing half-made behind.
        if (root) world.DestroyImmediate(root);
        world.EndBuild();
        throw;
    }
    world.EndBuild();
    return root;
}

void Prefabs::Register(std::string name, Builder builder) {
    Registry()[std::move(name)] = std::move(builder);
}

bool Prefabs::Has(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

void Prefabs::Unregister(std::string_view name) {
    auto it = Registry().find(name);
    if (it != Registry().end()) Registry().erase(it);
}

std::vector<std::string> Prefabs::Names() {
    std::vector<std::string> out;
    for (const auto& [n, b] : Registry()) out.push_back(n);
    return out;
}

GameObject* Prefabs::Instantiate(std::string_view name, Transform* parent) {
    return Build(name, parent, std::nullopt, std::nullopt);
}

GameObject* Prefabs::Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
    return Build(name, parent, position, rotation);
}

}  // namespace Engine
