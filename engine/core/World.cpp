#include "engine/core/World.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "engine/time/Time.h"

namespace Engine {

namespace {
World* currentWorld = nullptr;
}

size_t detail::NextSystemSlot() {
    static size_t next = 0;
    return next++;
}

World::World() : previous(currentWorld) {
    currentWorld = this;
    Time::Reset();
    persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    sceneManager = std::make_unique<SceneManager>(*this);
    // Room for what a busy frame destroys, so the first pickups and breaks of a run do not grow the
    // queues while playing.
    constexpr size_t DestroyRoom = 64;
    destroyQueue.reserve(DestroyRoom);
    spareDestroyQueue.reserve(DestroyRoom);
    componentDestroyQueue.reserve(DestroyRoom);
    spareComponentDestroyQueue.reserve(DestroyRoom);
    timedDestroys.reserve(DestroyRoom);
    dueTimedDestroys.reserve(DestroyRoom);
}

World::~World() {
    tearingDown = true;
    // Everything goes the way a quit goes: disabled, then destroyed, with its hooks.
    routines.StopEverything();
    sceneManager->UnloadAll();
    auto roots = persistent->RootObjects();
    for (GameObject* go : roots) DestroyNow(*go);
    routines.StopEverything();
    systems.clear();
    systemsBySlot.clear();
    currentWorld = previous;
}

World& World::Current() {
    if (!currentWorld) throw std::logic_error("no World is running");
    return *currentWorld;
}

World* World::TryCurrent() {
    return currentWorld;
}

void World::InsertSystem(std::unique_ptr<FrameSystem> system) {
    const int order = system->Order();
    auto it = std::upper_bound(systems.begin(), systems.end(), order,
                               [](int o, const std::unique_ptr<FrameSystem>& s) { return o < s->Order(); });
    systems.insert(it, std::move(system));
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    return ActiveScene().CreateObject(std::move(name), parent);
}

void World::Destroy(GameObject* go, float delaySeconds) {
    if (!go || go->IsDestroying()) return;
    if (delaySeconds > 0) {
        timedDestroys.push_back({Ref<GameObject>(go), {}, Time::TimeSinceStart() + delaySeconds});
        return;
    }
    MarkDestroying(*go);
    destroyQueue.emplace_back(go);
}

void World::Destroy(Component* c, float delaySeconds) {
    if (!c || c->IsDestroying()) return;
    if (!c->IsBehaviour()) {  // a Transform goes with its object only
        return;
    }
    if (delaySeconds > 0) {
        timedDestroys.push_back({{}, Ref<Component>(c), Time::TimeSinceStart() + delaySeconds});
        return;
    }
    c->destroying = true;
    RefreshReady(*c);
    componentDestroyQueue.emplace_back(c);
}

void World::DestroyImmediate(GameObject* go) {
    if (!go) return;
    MarkDestroying(*go);
    DestroyNow(*go);
}

void World::FlushDestroys() {
    // Destroying can destroy more (an OnDestroy that cleans up others): go until nothing is left.
    // The lists being worked through swap storage with the ones filling up, so neither regrows
    // each frame; a nested flush finds the spares taken and makes its own.
    std::vector<Ref<GameObject>> objects = std::move(spareDestroyQueue);
    std::vector<Ref<Component>> comps = std::move(spareComponentDestroyQueue);
    for (int guard = 0; guard < 64 && (!destroyQueue.empty() || !componentDestroyQueue.empty()); ++guard) {
        objects.clear();
        objects.swap(destroyQueue);
        for (auto& r : objects)
            if (GameObject* go = r.Get()) DestroyNow(*go);
        comps.clear();
        comps.swap(componentDestroyQueue);
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(*c);
    }
    objects.clear();
    comps.clear();
    // Of the lists at hand the larger ones are kept: a nested flush must not leave a queue without room.
    if (objects.capacity() > spareDestroyQueue.capacity()) spareDestroyQueue.swap(objects);
    if (destroyQueue.empty() && objects.capacity() > destroyQueue.capacity()) destroyQueue.swap(objects);
    if (comps.capacity() > spareComponentDestroyQueue.capacity()) spareComponentDestroyQueue.swap(comps);
    if (componentDestroyQueue.empty() && comps.capacity() > componentDestroyQueue.capacity())
        componentDestroyQueue.swap(comps);
    CompactUpdateList();
}

void World::ProcessTimedDestroys() {
    if (timedDestroys.empty()) return;
    const double now = Time::TimeSinceStart();
    // The due ones move to a kept list in the order they were asked for; the rest close up in theirs.
    std::vector<TimedDestroy> due = std::move(dueTimedDestroys);
    due.clear();
    size_t kept = 0;
    for (size_t i = 0; i < timedDestroys.size(); ++i) {
        if (timedDestroys[i].at > now) {
            if (kept != i) timedDestroys[kept] = std::move(timedDestroys[i]);
            ++kept;
        } else {
            due.push_back(std::move(timedDestroys[i]));
        }
    }
    timedDestroys.erase(timedDestroys.begin() + static_cast<std::ptrdiff_t>(kept), timedDestroys.end());
    for (auto& t : due) {
        if (GameObject* go = t.object.Get())
            Destroy(go);
        else if (Component* c = t.component.Get())
            Destroy(c);
    }
    due.clear();
    if (due.capacity() > dueTimedDestroys.capacity()) dueTimedDestroys = std::move(due);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go || go->IsDestroying()) return;
    // Only a root can survive on its own: take the whole hierarchy it belongs to.
    GameObject* root = &go->GetTransform().Root()->GetGameObject();
    if (root->GetScene() == persistent.get()) return;
    root->GetScene()->RemoveRoot(root);
    MoveToScene(*root, *persistent);
    persistent->AddRoot(root);
}

void World::MoveToScene(GameObject& go, Scene& target) {
    Scene* from = go.GetScene();
    if (from == &target) return;
    if (from) target.Adopt(from->Release(&go));
    for (Transform* child : go.GetTransform().Children()) MoveToScene(child->GetGameObject(), target);
}

void World::EndBuild() {
    if (buildDepth == 0 || --buildDepth > 0) return;
    auto built = std::move(pendingBuild);
    pendingBuild.clear();
    // Wake from the top of each built hierarchy; its children follow in hierarchy order.
    std::vector<GameObject*> tops;
    for (auto& r : built) {
        GameObject* go = r.Get();
        if (!go) continue;
        GameObject* parent = go->ParentObject();
        if (!parent || !parent->awaitingBuild) tops.push_back(go);
    }
    for (auto& r : built)
        if (GameObject* go = r.Get()) go->awaitingBuild = false;
    for (GameObject* go : tops) {
        Ref<GameObject> alive(go);
        if (alive && !go->IsDestroying()) RefreshActivation(*go);
    }
}

void World::SendApplicationFocus(bool focused) {
    ForEachUpdating([focused](Component& c) { c.OnApplicationFocus(focused); });
}
void World::SendApplicationPause(bool paused) {
    ForEachUpdating([paused](Component& c) { c.OnApplicationPause(paused); });
}
void World::SendApplicationQuit() {
    ForEachUpdating([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace Engine
