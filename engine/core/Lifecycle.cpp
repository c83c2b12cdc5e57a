// How objects and components wake, enable, disable and die. The rules every hook relies on:
// Awake runs once, when the object is first active; OnEnable and OnDisable always come in pairs;
// a hook that deactivates or destroys things stops the cascade it is part of at once.
#include <algorithm>
#include <bit>

#include "engine/core/World.h"

namespace Engine {

World::ChildSnapshot::ChildSnapshot(World& w, const GameObject& go)
    : world(w), begin(w.childScratch.size()) {
    const std::vector<Transform*>& children = go.GetTransform().Children();
    w.childScratch.insert(w.childScratch.end(), children.begin(), children.end());
    end = w.childScratch.size();
}

World::ChildSnapshot::~ChildSnapshot() { world.childScratch.resize(begin); }

void World::OnObjectCreated(GameObject& go) {
    if (buildDepth > 0) {
        go.awaitingBuild = true;
        pendingBuild.emplace_back(&go);
        return;
    }
    RefreshActivation(go);
}

namespace {
// The hook behind each of the World's per-frame hook lists.
constexpr Hook PerFrameHooks[] = {Hook::FixedUpdate, Hook::Update, Hook::LateUpdate};
}  // namespace

void World::AddToHookLists(Component& c) {
    std::array<int32_t, PerFrameHookCount> places;
    const bool ready = c.enableCalled && c.started && !c.destroying;
    for (size_t h = 0; h < PerFrameHookCount; ++h) {
        places[h] = -1;
        if (!c.Implements(PerFrameHooks[h])) continue;
        places[h] = static_cast<int32_t>(hookLists[h].size());
        hookLists[h].push_back(&c);
        hookReady[h].push_back(ready ? 1 : 0);
    }
    hookPlaces.push_back(places);
}

void World::RefreshReady(Component& c) {
    if (c.updateIndex < 0) return;
    const uint8_t ready = c.enableCalled && c.started && !c.destroying ? 1 : 0;
    const auto& places = hookPlaces[static_cast<size_t>(c.updateIndex)];
    for (size_t h = 0; h < PerFrameHookCount; ++h)
        if (places[h] >= 0) hookReady[h][static_cast<size_t>(places[h])] = ready;
}

void World::CountImplementer(const Component& c, int delta) {
    for (auto bits = static_cast<uint16_t>(c.implementedHooks); bits != 0;
         bits &= static_cast<uint16_t>(bits - 1)) {
        const int h = std::countr_zero(bits);
        implementers[h] += static_cast<uint32_t>(delta);
        const auto bit = static_cast<uint16_t>(1u << h);
        auto mask = static_cast<uint16_t>(implementedAnywhere);
        mask = implementers[h] > 0 ? static_cast<uint16_t>(mask | bit) : static_cast<uint16_t>(mask & ~bit);
        implementedAnywhere = static_cast<Hook>(mask);
    }
}

void World::OnComponentAttached(Component& c) {
    if (c.IsBehaviour()) {
        c.updateIndex = static_cast<int32_t>(updateList.size());
        updateList.push_back(&c);
        AddToHookLists(c);
        CountImplementer(c, +1);
    }
    GameObject& go = c.GetGameObject();
    if (go.ActiveInHierarchy() && !go.awaitingBuild) WakeAndEnable(c);
}

void World::RefreshActivation(GameObject& go) {
    if (go.awaitingBuild) return;
    const GameObject* parent = go.ParentObject();
    const bool should = go.ActiveSelf() && (!parent || parent->ActiveInHierarchy());
    if (should == go.activeInHierarchy) return;
    go.activeInHierarchy = should;
    if (should)
        EnableComponents(go);
    else
        DisableComponents(go);
    // The children follow the state their parent has now, which a hook may already have changed.
    // A hook may also reparent or add children, so the walk goes over a snapshot.
    const ChildSnapshot children(*this, go);
    Ref<GameObject> self(&go);
    for (size_t i = children.begin; i < children.end; ++i) {
        if (!self) return;
        Transform* t = childScratch[i];
        if (t->Parent() == &go.GetTransform()) RefreshActivation(t->GetGameObject());
    }
}

void World::EnableComponents(GameObject& go) {
    Ref<GameObject> self(&go);
    // By index: an Awake may add components, which wake themselves as they are attached.
    for (size_t i = 0; i < go.components.size(); ++i) {
        if (!self || !go.activeInHierarchy) return;
        WakeAndEnable(*go.components[i]);
    }
}

void World::DisableComponents(GameObject& go) {
    Ref<GameObject> self(&go);
    for (size_t i = 0; i < go.components.size(); ++i) {
        if (!self || go.activeInHierarchy) return;
        DisableComponent(*go.components[i]);
    }
}

void World::WakeAndEnable(Component& c) {
    if (!c.IsBehaviour()) return;
    Ref<Component> alive(&c);
    GameObject& go = c.GetGameObject();
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
        if (!alive || !go.activeInHierarchy) return;
    }
    if (c.enabled && !c.enableCalled) {
        c.enableCalled = true;
        RefreshReady(c);
        if (!c.started && !c.startQueued) {
            c.startQueued = true;
            startQueue.emplace_back(&c);
        }
        c.OnEnable();
    }
}

void World::DisableComponent(Component& c) {
    if (!c.enableCalled) return;
    c.enableCalled = false;
    RefreshReady(c);
    c.OnDisable();
    c.subscriptions.Clear();
    routines.StopAll(&c);
}

void World::SetComponentEnabled(Component& c, bool value) {
    c.enabled = value;
    if (c.IsDestroying() && value) return;
    if (!c.GetGameObject().ActiveInHierarchy() || c.GetGameObject().awaitingBuild) return;
    if (value)
        WakeAndEnable(c);
    else
        DisableComponent(c);
}

void World::RunPendingStarts() {
    // A Start may create objects whose Start must also run before their first Update.
    // The queue being run and the one filling up swap storage, so neither regrows each frame. A
    // nested run (a Start that runs starts) finds the spare taken and makes its own.
    std::vector<Ref<Component>> queue = std::move(spareStartQueue);
    for (int guard = 0; guard < 16 && !startQueue.empty(); ++guard) {
        queue.clear();
        queue.swap(startQueue);
        for (auto& r : queue) {
            Component* c = r.Get();
            if (!c) continue;
            c->startQueued = false;
            if (c->started || c->destroying) continue;
            if (!c->enableCalled) continue;  // queued again when it is next enabled
            c->started = true;
            RefreshReady(*c);
            c->Start();
        }
    }
    queue.clear();
    if (queue.capacity() > spareStartQueue.capacity()) spareStartQueue = std::move(queue);
}

void World::MarkDestroying(GameObject& go) {
    go.destroying = true;
    for (auto& c : go.components) {
        c->destroying = true;
        RefreshReady(*c);
    }
    for (Transform* t : go.GetTransform().Children()) MarkDestroying(t->GetGameObject());
}

void World::CallOnDestroy(GameObject& go) {
    Ref<GameObject> self(&go);
    for (size_t i = 0; i < go.components.size() && self; ++i) {
        Component& c = *go.components[i];
        if (c.awoken && c.IsBehaviour()) c.OnDestroy();
    }
    if (!self) return;
    const ChildSnapshot children(*this, go);
    for (size_t i = children.begin; i < children.end; ++i) CallOnDestroy(childScratch[i]->GetGameObject());
}

void World::DestroyNow(GameObject& go) {
    Ref<GameObject> self(&go);
    MarkDestroying(go);
    // First the whole hierarchy goes inactive (OnDisable), then every awoken component hears
    // OnDestroy, then the memory goes. A hook cannot bring the object back.
    if (go.activeInHierarchy) {
        go.activeSelf = false;
        RefreshActivation(go);
    }
    if (!self) return;
    CallOnDestroy(go);
    if (!self) return;
    Transform& t = go.GetTransform();
    if (t.parent) {
        t.parent->RemoveChild(&t);
        t.parent = nullptr;
    } else if (go.scene) {
        go.scene->RemoveRoot(&go);
    }
    FreeSubtree(go);
}

void World::FreeSubtree(GameObject& go) {
    for (Transform* child : go.GetTransform().Children()) {
        child->parent = nullptr;
        FreeSubtree(child->GetGameObject());
    }
    go.GetTransform().children.clear();
    for (auto& c : go.components) Unregister(*c);
    std::unique_ptr<GameObject> owned = go.scene->Release(&go);
    owned.reset();
}

void World::DestroyComponentNow(Component& c) {
    GameObject& go = c.GetGameObject();
    Ref<Component> alive(&c);
    DisableComponent(c);
    if (!alive) return;
    if (c.awoken) c.OnDestroy();
    if (!alive) return;
    Unregister(c);
    auto it = std::find_if(go.components.begin(), go.components.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components.end()) go.components.erase(it);
    go.RefreshComponentHooks();
}

void World::Unregister(Component& c) {
    routines.StopAll(&c);
    if (c.updateIndex >= 0) {
        const auto at = static_cast<size_t>(c.updateIndex);
        updateList[at] = nullptr;
        for (size_t h = 0; h < PerFrameHookCount; ++h) {
            if (hookPlaces[at][h] < 0) continue;
            hookLists[h][static_cast<size_t>(hookPlaces[at][h])] = nullptr;
            hookReady[h][static_cast<size_t>(hookPlaces[at][h])] = 0;
        }
        c.updateIndex = -1;
        ++updateHoles;
        CountImplementer(c, -1);
    }
}

void World::CompactUpdateList() {
    // Holes are cheap to skip; squeeze them out once they are a good part of the list.
    if (iterating > 0 || updateHoles < 64 || updateHoles * 4 < updateList.size()) return;
    for (auto& list : hookLists) list.clear();
    for (auto& ready : hookReady) ready.clear();
    hookPlaces.clear();
    size_t w = 0;
    for (size_t r = 0; r < updateList.size(); ++r) {
        if (Component* c = updateList[r]) {
            c->updateIndex = static_cast<int32_t>(w);
            updateList[w++] = c;
            AddToHookLists(*c);
        }
    }
    updateList.resize(w);
    updateHoles = 0;
}

size_t World::UpdateListSize(Hook perFrameHook) const {
    for (size_t h = 0; h < PerFrameHookCount; ++h)
        if (PerFrameHooks[h] == perFrameHook) return hookLists[h].size();
    return 0;
}

}  // namespace Engine
