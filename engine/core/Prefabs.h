#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace Engine {

// Named templates. A builder fills a fresh root object (already named after the prefab) with
// components and children; nothing in it wakes until the whole prefab is built.
class Prefabs {
public:
    using Builder = std::function<void(GameObject& root)>;

    static void Register(std::string name, Builder builder);
    static bool Has(std::string_view name);
    static void Unregister(std::string_view name);
    static std::vector<std::string> Names();

    // Returns null (and logs nothing) for an unknown name; callers decide how loud to be.
    static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
    static GameObject* Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);

private:
    static GameObject* Build(std::string_view name, Transform* parent, const std::optional<Vec3>& position,
                             const std::optional<Quat>& rotation);
};

// Shorthands mirroring the common engine calls.
inline GameObject* Instantiate(std::string_view prefab, Transform* parent = nullptr) {
    return Prefabs::Instantiate(prefab, parent);
}
inline GameObject* Instantiate(std::string_view prefab, const Vec3& position, const Quat& rotation,
                               Transform* parent = nullptr) {
    return Prefabs::Instantiate(prefab, position, rotation, parent);
}

}  // namespace Engine
