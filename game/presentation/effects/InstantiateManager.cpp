/*
 * Turns template names into prefab clones and keeps a record, keyed by instance id, of those the
 * longer GetClone makes. Templates must be added before the first clone request, because the
 * lookup table is filled from the list once, at that point. Both DestroyClone overloads and
 * DestroyAllClones act only on recorded clones.
 */
#include "game/presentation/effects/InstantiateManager.h"

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/storage/Log.h"

namespace Game {

void InstantiateManager::AddTemplate(const Engine::GameObject& templateObject) {
    if (templateObject.PrefabName().empty()) {
        Engine::Log::Warning("Template object " + templateObject.Name() + " was not built from a prefab");
        return;
    }
    templateList.push_back({templateObject.Name(), templateObject.PrefabName()});
}

const std::string* InstantiateManager::PrefabFor(const std::string& name) {
    if (!prefabDictFilled) {
        prefabDictFilled = true;
        // emplace leaves an existing key alone, so when two templates share a name the first one
        // added is used.
        for (const Template& t : templateList) prefabDict.emplace(t.name, t.prefab);
    }
    auto it = prefabDict.find(name);
    if (it == prefabDict.end()) {
        Engine::Log::Error("Prefab dictionary doesn't contains key: " + name);
        return nullptr;
    }
    return &it->second;
}

Engine::GameObject* InstantiateManager::Make(const std::string& name, Engine::Transform* parent) {
    const std::string* prefab = PrefabFor(name);
    if (!prefab) return nullptr;
    Engine::GameObject* clone = Engine::Instantiate(*prefab, parent);
    if (!clone) Engine::Log::Error("Template " + name + " names no registered prefab: " + *prefab);
    return clone;
}

Engine::GameObject* InstantiateManager::GetClone(const std::string& name, bool destroyInTime,
                                                 float timeToDestroy, Engine::Transform* parent) {
    Engine::GameObject* clone = Make(name, parent);
    if (!clone) return nullptr;
    clonedObjectDict[clone->GetInstanceID()] = clone;
    // Needs the record made above, since DestroyClone ignores clones it does not find there. It
    // erases the entry at once, so a timed clone is already unrecorded when this returns.
    if (destroyInTime) DestroyClone(clone, timeToDestroy);
    return clone;
}

Engine::GameObject* InstantiateManager::GetClone(const std::string& name, Engine::Transform* parent) {
    return Make(name, parent);
}

void InstantiateManager::DestroyClone(Engine::GameObject* clone, float destroyTime) {
    if (!clone) return;
    auto it = clonedObjectDict.find(clone->GetInstanceID());
    if (it == clonedObjectDict.end()) return;
    clonedObjectDict.erase(it);
    Engine::World::Current().Destroy(clone, destroyTime);
}

void InstantiateManager::DestroyClone(int32_t instanceID) {
    auto it = clonedObjectDict.find(instanceID);
    if (it == clonedObjectDict.end()) return;
    // The clone may have been destroyed elsewhere, leaving a null reference; the entry is erased
    // either way.
    if (Engine::GameObject* go = it->second.Get()) Engine::World::Current().Destroy(go);
    clonedObjectDict.erase(it);
}

void InstantiateManager::DestroyAllClones() {
    for (auto& [id, ref] : clonedObjectDict)
        if (Engine::GameObject* go = ref.Get()) Engine::World::Current().Destroy(go);
    clonedObjectDict.clear();
}

}  // namespace Game
