#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace Game {

// A new empty object under `parent` at a local position: how every prefab builder starts a part.
inline Engine::GameObject& Child(Engine::GameObject& parent, std::string_view name,
                                 const Engine::Vec3& at = Engine::Vec3(0)) {
    Engine::GameObject* go = Engine::World::Current().CreateObject(std::string(name), &parent.GetTransform());
    go->GetTransform().SetLocalPosition(at);
    return *go;
}

}  // namespace Game
