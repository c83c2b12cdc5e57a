#pragma once

#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Log.h"
#include "game/core/IInitializable.h"
#include "game/core/TypeExtensions.h"
#include "game/presentation/effects/PoolObject.h"

namespace Game {

// Pools of reusable objects, kept as children of the manager and never destroyed. Each pool is
// filled once by Initialize and grows by GrowStep copies whenever it runs dry.
class PoolManager final : public Engine::Component, public VantorCore::IInitializable {
public:
    static constexpr int GrowStep = 10;

    std::vector<PoolObject> poolObjectList;

    void Initialize() override;
    bool IsInitialized() const { return isInitialized; }

    // Takes an object from the pool whose template class is exactly T: activated, Pool() called.
    // Null when there is no such pool or its template cannot be built.
    template <class T>
    T* GetObject() {
        const std::type_index type(typeid(T));
        if (!FindPool(type)) {
            Engine::Log::Warning("Pool Manager: no pool holds objects of type " +
                                 VantorCore::TypeExtensions::TypeName<T>());
            return nullptr;
        }
        Engine::Component* c = Take(type);
        return c ? static_cast<T*>(c) : nullptr;
    }
    // Gives an object back to T's pool: Drop() is called and it waits for the next GetObject. An
    // object that is not out of the pool (given back twice, or never taken) is left alone.
    template <class T>
    void HideObject(T* obj) {
        if (obj) Give(std::type_index(typeid(T)), static_cast<Engine::Component*>(obj));
    }

    const PoolObject* FindPool(std::type_index type) const;

private:
    PoolObject* Find(std::type_index type);
    void Fill(PoolObject& pool, int count);
    Engine::Component* Take(std::type_index type);
    void Give(std::type_index type, Engine::Component* obj);

    bool isInitialized = false;
};

}  // namespace Game
