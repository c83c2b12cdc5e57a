#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Ui {

// An interface object: a GameObject with its RectTransform, under `parent` (or a root).
inline GameObject* CreateUiObject(std::string name, GameObject* parent = nullptr) {
    GameObject* go =
        World::Current().CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
    go->AddComponent<RectTransform>();
    return go;
}

inline RectTransform* RectOf(const GameObject* go) {
    return go ? go->GetComponent<RectTransform>() : nullptr;
}

}  // namespace Engine::Ui
