/*
 * Keeps ready-made objects in per-class pools so that they can be reused. Initialize fills the
 * pools, Take moves an entry from the inactive to the active list, and Give moves it back. Fill
 * serves both the first filling and later growth, so a pool that Initialize never filled still
 * gets its objects on the first Take.
 */
#include "game/presentation/effects/PoolManager.h"

#include <algorithm>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/storage/Log.h"

namespace Game {

void PoolManager::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    for (PoolObject& pool : poolObjectList) Fill(pool, pool.poolSize);
}

// The pointer leads into poolObjectList and goes stale if that vector is resized.
PoolObject* PoolManager::Find(std::type_index type) {
    for (PoolObject& p : poolObjectList)
        if (p.templateType == type) return &p;
    return nullptr;
}

const PoolObject* PoolManager::FindPool(std::type_index type) const {
    for (const PoolObject& p : poolObjectList)
        if (p.templateType == type) return &p;
    return nullptr;
}

void PoolManager::Fill(PoolObject& pool, int count) {
    for (int i = 0; i < count; ++i) {
        // At the origin, keeping the rotation the template's builder gave it.
        Engine::GameObject* go = Engine::Instantiate(pool.objectTemplate, &GetTransform());
        if (!go) {
            Engine::Log::Error("Pool template is not a registered prefab: " + pool.objectTemplate);
            // Further copies would come from the same unregistered name, so one logged error ends
            // the filling.
            return;
        }
        go->GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
        Engine::Component* found = nullptr;
        // Compares the exact dynamic class, so a component derived from the pooled class does not
        // match. Only components on the root object are looked at.
        for (const auto& c : go->Components())
            if (std::type_index(typeid(*c.get())) == pool.templateType) found = c.get();
        // The cast of a null pointer gives null, so a missing component and one that is not
        // IPoolable share the branch below.
        auto* poolable = dynamic_cast<IPoolable*>(found);
        if (!poolable) {
            Engine::Log::Error("Pool template " + pool.objectTemplate +
                               " has no component of the pooled class");
            Engine::World::Current().Destroy(go);
            return;
        }
        go->SetActive(false);
        pool.inactiveObjects.push_back({Engine::Ref<Engine::Component>(found), poolable});
    }
}

Engine::Component* PoolManager::Take(std::type_index type) {
    PoolObject* pool = Find(type);
    if (!pool) return nullptr;
    // Entries whose object was destroyed behind the pool's back are dropped, not handed out.
    auto& in = pool->inactiveObjects;
    in.erase(std::remove_if(in.begin(), in.end(), [](const PoolObject::Entry& e) { return !e.Get(); }),
             in.end());
    // Growth happens only when nothing is left: ten copies are made, one goes out and nine wait.
    // If the template cannot be built the list stays empty and the caller gets null.
    if (in.empty()) Fill(*pool, GrowStep);
    if (in.empty()) return nullptr;
    // Copied, because the erase below would invalidate a reference to the front. Taking from the
    // front while Give appends reuses the longest waiting object: after A leaves A, B, C and
    // returns, the order is B, C, A.
    PoolObject::Entry entry = in.front();
    in.erase(in.begin());
    pool->activeObjects.push_back(entry);
    Engine::Component* c = entry.component.Get();
    // The object is already active, and already listed as out, when its Pool() runs.
    c->GetGameObject().SetActive(true);
    entry.poolable->Pool();
    return c;
}

void PoolManager::Give(std::type_index type, Engine::Component* obj) {
    PoolObject* pool = Find(type);
    if (!pool) return;
    auto& out = pool->activeObjects;
    auto it = std::find_if(out.begin(), out.end(),
                           [&](const PoolObject::Entry& e) { return e.component.Get() == obj; });
    // Given back twice would otherwise sit in the free list twice and be handed to two users.
    if (it == out.end()) return;
    PoolObject::Entry entry = *it;
    out.erase(it);
    // Nothing here calls SetActive(false), so an object that should vanish has to be deactivated
    // by its own Drop().
    entry.poolable->Drop();
    pool->inactiveObjects.push_back(entry);
}

}  // namespace Game
