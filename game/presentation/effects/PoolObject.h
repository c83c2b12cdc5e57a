#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/presentation/effects/IPoolable.h"

namespace Game {

// One pool: the template (a prefab and the exact component class on its root that is pooled), how
// many copies to make at start, and the copies out and in.
class PoolObject {
public:
    template <class T>
    static PoolObject Of(std::string prefabName, int32_t poolSize) {
        static_assert(std::is_base_of_v<Engine::Component, T> && std::is_base_of_v<IPoolable, T>,
                      "pooled templates are components that are IPoolable");
        PoolObject p;
        p.objectTemplate = std::move(prefabName);
        p.templateType = std::type_index(typeid(T));
        p.poolSize = poolSize;
        return p;
    }

    const std::string& ObjectTemplate() const { return objectTemplate; }
    std::type_index TemplateType() const { return templateType; }
    int32_t PoolSize() const { return poolSize; }

    struct Entry {
        Engine::Ref<Engine::Component> component;
        IPoolable* poolable = nullptr;
        IPoolable* Get() const { return component.Get() ? poolable : nullptr; }
    };
    const std::vector<Entry>& ActiveObjects() const { return activeObjects; }
    const std::vector<Entry>& InactiveObjects() const { return inactiveObjects; }

private:
    friend class PoolManager;
    std::string objectTemplate;
    std::type_index templateType = std::type_index(typeid(void));
    int32_t poolSize = 0;
    std::vector<Entry> activeObjects;
    std::vector<Entry> inactiveObjects;
};

}  // namespace Game
