/*
 * Holds the type-erased core behind the Singleton templates: maps keyed by type, worked on through
 * the callbacks the templates pass in. A lookup checks the cache under its lock, lets go to call
 * out, lists the new instance as initialising, runs its initialisation, then locks again to cache
 * it. Other calls can run in those gaps, so the last step settles the result: an entry already
 * stored wins over the one just made, except a scene handle that is no longer usable.
 */
#include "game/core/Singleton.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/storage/Log.h"

namespace VantorCore {

namespace {

struct Registry {
    std::mutex SyncLockPureFabric;
    std::mutex SyncLockSceneObjects;
    std::mutex SyncLockImplementations;

    std::unordered_map<std::type_index, std::shared_ptr<void>> PureFabricInstances;
    std::unordered_map<std::type_index, Engine::Ref<Engine::Component>> SceneObjectInstances;
    std::unordered_map<std::type_index, std::shared_ptr<void>> InterfaceInstances;

    // Instances whose Initialize is running: a call back into the registry gets these as they are,
    // instead of a second instance or a second Initialize.
    std::vector<Engine::Ref<Engine::Component>> sceneInitializing;
    std::unordered_map<std::type_index, std::shared_ptr<void>> plainInitializing;
    std::unordered_map<std::type_index, std::shared_ptr<void>> listsInitializing;

    // The implementation tables (guarded by SyncLockImplementations), kept across RemoveAll.
    struct Table {
        // Really a std::vector<Factory<T>> for the interface T that keys the table; only the build
        // callback made for the same T may cast it back.
        std::shared_ptr<void> factories;
        std::vector<std::type_index> types;
    };
    std::unordered_map<std::type_index, Table> implementationTables;
};

// A function-local static is constructed on first use, so the registry also works when called from
// another file's static initialiser.
Registry& State() {
    static Registry registry;
    return registry;
}

// A handle can still resolve while its component is being destroyed, so both conditions count as a
// miss.
bool Usable(const Engine::Ref<Engine::Component>& ref) {
    Engine::Component* c = ref.Get();
    return c && !c->IsDestroying();
}

}  // namespace

Engine::Component* Singleton::SceneObject(std::type_index type,
                                          const std::function<Engine::Component*()>& search,
                                          const std::function<void(Engine::Component&)>& initialize) {
    Registry& r = State();
    {
        std::lock_guard lock(r.SyncLockSceneObjects);
        auto it = r.SceneObjectInstances.find(type);
        if (it != r.SceneObjectInstances.end()) {
            if (Usable(it->second)) return it->second.Get();
            // The cached manager was destroyed with its scene or level: that is a miss.
            r.SceneObjectInstances.erase(it);
        }
    }
    Engine::Component* found = search();
    if (!found) return nullptr;
    {
        std::lock_guard lock(r.SyncLockSceneObjects);
        // Compared by instance, not by type: one component can be looked up under its class and
        // under an interface. If its Initialize asks for it by the interface, the search finds the
        // same object and it is returned here uncached.
        for (const auto& pending : r.sceneInitializing)
            if (pending.Get() == found) return found;
        r.sceneInitializing.emplace_back(found);
    }
    auto finishInitializing = [&r, found] {
        std::lock_guard lock(r.SyncLockSceneObjects);
        auto& list = r.sceneInitializing;
        // Also sweeps out handles whose component has died, since those can no longer be matched
        // by pointer.
        list.erase(std::remove_if(
                       list.begin(), list.end(),
                       [found](const Engine::Ref<Engine::Component>& p) { return !p || p.Get() == found; }),
                   list.end());
    };
    // Taken before Initialize runs, because found may dangle afterwards and only a handle can
    // tell.
    Engine::Ref<Engine::Component> alive(found);
    try {
        initialize(*found);
    } catch (...) {
        finishInitializing();
        throw;
    }
    finishInitializing();
    if (!Usable(alive)) return nullptr;  // its Initialize destroyed it
    std::lock_guard lock(r.SyncLockSceneObjects);
    auto [it, inserted] = r.SceneObjectInstances.try_emplace(type, alive);
    // Another call may have filled the entry while no lock was held. A usable one is kept and
    // returned; a dead one is replaced.
    if (!inserted && !Usable(it->second)) it->second = alive;
    return it->second.Get();
}

std::shared_ptr<void> Singleton::PlainObject(std::type_index type,
                                             const std::function<std::shared_ptr<void>()>& make,
                                             const std::function<void(void*)>& initialize) {
    Registry& r = State();
    {
        std::lock_guard lock(r.SyncLockPureFabric);
        if (auto it = r.PureFabricInstances.find(type); it != r.PureFabricInstances.end()) return it->second;
        if (auto it = r.plainInitializing.find(type); it != r.plainInitializing.end()) return it->second;
    }
    // The instance is listed as initialising only once make returns, so Initialize may ask for its
    // own type but a constructor must not: it would find nothing and construct again.
    std::shared_ptr<void> instance = make();
    {
        std::lock_guard lock(r.SyncLockPureFabric);
        r.plainInitializing[type] = instance;
    }
    try {
        initialize(instance.get());
    } catch (...) {
        std::lock_guard lock(r.SyncLockPureFabric);
        // After a throw nothing stays listed or cached, so the next call builds a fresh instance.
        r.plainInitializing.erase(type);
        throw;
    }
    std::lock_guard lock(r.SyncLockPureFabric);
    r.plainInitializing.erase(type);
    // Never replace an entry that exists: the first one stored is the one everyone shares.
    return r.PureFabricInstances.try_emplace(type, std::move(instance)).first->second;
}

// A call made from within build for the same interface gets the list as filled so far. With three
// factories that each yield an instance, the third one's Initialize sees two entries, because an
// instance is added only after it is initialised.
std::shared_ptr<void> Singleton::Implementations(
    std::type_index type,
    const std::function<void(const std::shared_ptr<void>&, const std::shared_ptr<void>&)>& build,
    const std::function<std::shared_ptr<void>()>& makeEmptyList, const std::string& typeName) {
    Registry& r = State();
    // Shares ownership of the table's factories beyond the lock, so a registration made while
    // build runs can replace the table without freeing the factories in use.
    std::shared_ptr<void> factories;
    {
        std::lock_guard lock(r.SyncLockImplementations);
        if (auto it = r.InterfaceInstances.find(type); it != r.InterfaceInstances.end()) return it->second;
        if (auto it = r.listsInitializing.find(type); it != r.listsInitializing.end()) return it->second;
        if (auto it = r.implementationTables.find(type); it != r.implementationTables.end())
            factories = it->second.factories;
    }
    std::shared_ptr<void> list = makeEmptyList();
    if (!factories) {
        // A table nobody registered is a wiring fault (a game would start with nothing bound): say
        // so, and cache nothing, so that a registration made afterwards still takes effect.
        Engine::Log::Error("Singleton: no implementations of " + typeName +
                           " are registered (RegisterImplementations was not called)");
        return list;
    }
    {
        std::lock_guard lock(r.SyncLockImplementations);
        r.listsInitializing[type] = list;
    }
    try {
        build(factories, list);
    } catch (...) {
        std::lock_guard lock(r.SyncLockImplementations);
        // The partly filled list is dropped, so a later call starts again from the first factory.
        r.listsInitializing.erase(type);
        throw;
    }
    std::lock_guard lock(r.SyncLockImplementations);
    r.listsInitializing.erase(type);
    return r.InterfaceInstances.try_emplace(type, std::move(list)).first->second;
}

void Singleton::RegisterFactories(std::type_index type, std::shared_ptr<void> factories,
                                  std::vector<std::type_index> types) {
    Registry& r = State();
    std::lock_guard lock(r.SyncLockImplementations);
    r.implementationTables.insert_or_assign(type, Registry::Table{std::move(factories), std::move(types)});
}

std::vector<std::type_index> Singleton::RegisteredTypes(std::type_index type) {
    Registry& r = State();
    std::lock_guard lock(r.SyncLockImplementations);
    auto it = r.implementationTables.find(type);
    return it == r.implementationTables.end() ? std::vector<std::type_index>{} : it->second.types;
}

// Forgets the handle only; the component stays in its scene. A type that is not cached is ignored.
void Singleton::RemoveSceneObject(std::type_index type) {
    Registry& r = State();
    std::lock_guard lock(r.SyncLockSceneObjects);
    r.SceneObjectInstances.erase(type);
}

void Singleton::RemoveAll() {
    Registry& r = State();
    // One lock at a time, and the instances are released after it is let go: a destructor may
    // itself reach for the registry.
    std::unordered_map<std::type_index, std::shared_ptr<void>> plain;
    std::unordered_map<std::type_index, std::shared_ptr<void>> lists;
    {
        std::lock_guard lock(r.SyncLockPureFabric);
        plain.swap(r.PureFabricInstances);
    }
    {
        std::lock_guard lock(r.SyncLockSceneObjects);
        // Can be cleared under the lock, unlike the other two caches: these are weak handles, so
        // no component's destructor runs here.
        r.SceneObjectInstances.clear();
    }
    {
        std::lock_guard lock(r.SyncLockImplementations);
        lists.swap(r.InterfaceInstances);
    }
}

// Counts entries, including handles whose component has died, because those are evicted only by
// the next lookup of their type.
std::size_t Singleton::SceneObjectCount() {
    Registry& r = State();
    std::lock_guard lock(r.SyncLockSceneObjects);
    return r.SceneObjectInstances.size();
}

std::size_t Singleton::PlainObjectCount() {
    Registry& r = State();
    std::lock_guard lock(r.SyncLockPureFabric);
    return r.PureFabricInstances.size();
}

// Counts interfaces with a cached list, not the instances in those lists.
std::size_t Singleton::ImplementationListCount() {
    Registry& r = State();
    std::lock_guard lock(r.SyncLockImplementations);
    return r.InterfaceInstances.size();
}

}  // namespace VantorCore
