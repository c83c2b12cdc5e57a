#pragma once

#include <array>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Routine.h"

namespace Engine {

namespace detail {
// Every system type gets a small number the first time it is named, the same in every World, so a
// World finds its system of a type by index.
size_t NextSystemSlot();
template <class T>
size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
}
}  // namespace detail

// The running game: its scenes, clock, routines and frame systems, and the lifecycle of every
// object in it. One World is current at a time (tests make their own); engine code that has no
// object at hand reaches it through World::Current().
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    SceneManager& Scenes() { return *sceneManager; }
    RoutineScheduler& Routines() { return routines; }
    Scene& ActiveScene() { return sceneManager->ActiveScene(); }
    Scene& PersistentScene() { return *persistent; }

    // One frame of the given real duration; the order of its phases is written in FrameLoop.cpp.
    void Frame(float unscaledDeltaSeconds);
    void RunFrames(int count, float frameSeconds = 1.0f / 60.0f);
    bool InFrame() const { return frameDepth > 0; }

    // Systems are owned by the World and called in ascending Order() within each phase.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        const size_t slot = detail::SystemSlot<T>();
        if (slot >= systemsBySlot.size()) systemsBySlot.resize(slot + 1, nullptr);
        systemsBySlot[slot] = owned.get();
        InsertSystem(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        // Asked many times a frame (input, cameras, particles): an index, no hashing of type names.
        const size_t slot = detail::SystemSlot<T>();
        return slot < systemsBySlot.size() ? static_cast<T*>(systemsBySlot[slot]) : nullptr;
    }
    template <class T>
    T& System() {
        if (T* s = GetSystem<T>()) return *s;
        return AddSystem<T>();
    }

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* go, float delaySeconds = 0);
    void Destroy(Component* component, float delaySeconds = 0);
    void DestroyImmediate(GameObject* go);
    void FlushDestroys();  // what the end of a frame does; for callers outside the loop
    void DontDestroyOnLoad(GameObject* go);

    // The first component of type T on an active object, across the loaded scenes in load order and
    // then the persistent objects.
    template <class T>
    T* Find(bool includeInactive = false) const {
        for (const auto& s : sceneManager->LoadedScenes())
            if (T* t = s->Find<T>(includeInactive)) return t;
        return persistent->Find<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& s : sceneManager->LoadedScenes()) {
            auto part = s->FindAll<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        auto part = persistent->FindAll<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
        return out;
    }

    // While a build is open, new objects wait; closing the outermost build wakes them all in
    // hierarchy order, so a builder can add components in any order before any Awake runs.
    void BeginBuild() { ++buildDepth; }
    void EndBuild();
    bool Building() const { return buildDepth > 0; }

    // Application events, as the platform reports them.
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    size_t UpdateListSize() const { return updateList.size(); }
    // Whether any component in the world, enabled or not, implements one of the given hooks.
    bool AnyImplements(Hook hook) const { return Includes(implementedAnywhere, hook); }
    // How many components the frame loop walks for one per-frame hook (FixedUpdate, Update or
    // LateUpdate; zero for any other), counting the places of destroyed ones until they are reused.
    size_t UpdateListSize(Hook perFrameHook) const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;

    void InsertSystem(std::unique_ptr<FrameSystem> system);
    void MoveToScene(GameObject& go, Scene& target);

    // Lifecycle, in Lifecycle.cpp.
    void OnObjectCreated(GameObject& go);
    void OnComponentAttached(Component& c);
    void RefreshActivation(GameObject& go);
    void EnableComponents(GameObject& go);
    void DisableComponents(GameObject& go);
    void WakeAndEnable(Component& c);
    void DisableComponent(Component& c);
    void SetComponentEnabled(Component& c, bool value);
    void MarkDestroying(GameObject& go);
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void CallOnDestroy(GameObject& go);
    void FreeSubtree(GameObject& go);
    void Unregister(Component& c);
    void RunPendingStarts();
    void ProcessTimedDestroys();
    void CompactUpdateList();
    enum PerFrameHook : size_t { FixedUpdates, Updates, LateUpdates, PerFrameHookCount };
    void AddToHookLists(Component& c);
    // Brings the component's entries in the hook lists up to date with its flags.
    void RefreshReady(Component& c);
    void CountImplementer(const Component& c, int delta);
    template <class F>
    void ForEachUpdating(F&& f);
    template <class F>
    void ForEachUpdating(PerFrameHook hook, F&& f);

    std::unique_ptr<Scene> persistent;
    std::unique_ptr<SceneManager> sceneManager;
    RoutineScheduler routines;
    std::vector<std::unique_ptr<FrameSystem>> systems;
    std::vector<FrameSystem*> systemsBySlot;  // by detail::SystemSlot<T>(); null where none was added

    std::vector<Component*> updateList;  // every behaviour, in creation order; holes (nullptr) until compacted
    size_t updateHoles = 0;
    // For each per-frame hook, the behaviours whose types implement it, in the same order and with
    // holes where the update list has them; and beside the update list, where each behaviour is in
    // these lists (-1: not there).
    std::vector<Component*> hookLists[PerFrameHookCount];
    // Beside each hook list, whether its entry is due its call now (enabled, started and not being
    // destroyed), kept up as those change, so the walk reads one byte for each entry it skips.
    std::vector<uint8_t> hookReady[PerFrameHookCount];
    std::vector<std::array<int32_t, PerFrameHookCount>> hookPlaces;
    uint32_t implementers[HookCount] = {};  // components of the world implementing each hook
    Hook implementedAnywhere = Hook::None;  // the hooks whose count above is not zero
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    // Storage the queues above trade places with while they are worked through.
    std::vector<Ref<Component>> spareStartQueue;
    std::vector<Ref<GameObject>> spareDestroyQueue;
    std::vector<Ref<Component>> spareComponentDestroyQueue;
    // Snapshots of children lists for walks whose hooks may change them, stacked as the walks
    // recurse: each walk owns [begin, end) and gives it back when done.
    std::vector<Transform*> childScratch;
    struct ChildSnapshot {
        ChildSnapshot(World& w, const GameObject& go);
        ~ChildSnapshot();
        ChildSnapshot(const ChildSnapshot&) = delete;
        ChildSnapshot& operator=(const ChildSnapshot&) = delete;
        World& world;
        size_t begin;
        size_t end = 0;
    };
    struct TimedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys;
    std::vector<TimedDestroy> dueTimedDestroys;  // room for ProcessTimedDestroys' list
    std::vector<Ref<GameObject>> pendingBuild;
    int buildDepth = 0;
    int frameDepth = 0;
    int iterating = 0;  // ForEachUpdating is walking the update list
    bool tearingDown = false;
    World* previous = nullptr;
};

// Calls f on every enabled component of an active object that has started, in creation order. The
// list may grow meanwhile (new components wait for their Start) and entries may empty out.
template <class F>
void World::ForEachUpdating(F&& f) {
    struct Guard {
        int& depth;
        explicit Guard(int& d) : depth(d) { ++depth; }
        ~Guard() { --depth; }
    } guard(iterating);
    const size_t count = updateList.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList[i];
        if (c && c->enableCalled && c->started && !c->destroying) f(*c);
    }
}

// The same, for only the components whose types implement one per-frame hook: the others would do
// nothing when called.
template <class F>
void World::ForEachUpdating(PerFrameHook hook, F&& f) {
    struct Guard {
        int& depth;
        explicit Guard(int& d) : depth(d) { ++depth; }
        ~Guard() { --depth; }
    } guard(iterating);
    // By index: a hook may add components, growing (and moving) the lists.
    const std::vector<Component*>& list = hookLists[hook];
    const std::vector<uint8_t>& ready = hookReady[hook];
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
        if (ready[i]) f(*list[i]);
}

// Shorthands for the calls game code makes most.
inline void Destroy(GameObject* go, float delaySeconds = 0) {
    World::Current().Destroy(go, delaySeconds);
}
inline void Destroy(Component* c, float delaySeconds = 0) {
    World::Current().Destroy(c, delaySeconds);
}
inline void DontDestroyOnLoad(GameObject* go) {
    World::Current().DontDestroyOnLoad(go);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().Find<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindAll<T>(includeInactive);
}

}  // namespace Engine
