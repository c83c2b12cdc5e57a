/*
 * Holds the registered scene builders, the loaded scenes and a queue of load requests. LoadScene
 * queues a request by build index; Perform unloads what must go, adds the scene, runs its builder
 * inside a world build and raises SceneLoaded. Outside a frame the queue is worked through at
 * once, otherwise it waits for ProcessPending. Unload keeps the active pointer on a loaded scene
 * while one remains.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

SceneManager::SceneManager(World& w) : world(w) {
    // Before any load there is one untitled scene, so objects made by hand have a home.
    loaded.push_back(std::make_unique<Scene>(world, "Untitled", -1));
    active = loaded.back().get();
}

SceneManager::~SceneManager() = default;

int SceneManager::Register(std::string name, Builder builder) {
    const int existing = BuildIndexOf(name);
    if (existing >= 0) {
        // Registering a known name swaps the builder but keeps the index, so build indices already
        // handed out stay good.
        defs[static_cast<size_t>(existing)].builder = std::move(builder);
        return existing;
    }
    defs.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(defs.size()) - 1;
}

bool SceneManager::HasScene(std::string_view name) const {
    return BuildIndexOf(name) >= 0;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return LoadScene(BuildIndexOf(name), mode);
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(defs.size())) return false;
    pending.push_back({buildIndex, mode});
    if (!world.InFrame()) ProcessPending();
    return true;
}

bool SceneManager::UnloadScene(std::string_view name) {
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i]->Name() == name) {
            if (loaded.size() == 1) return false;  // there is always an active scene
            Unload(i);
            return true;
        }
    }
    return false;
}

Scene& SceneManager::ActiveScene() {
    return *active;
}

bool SceneManager::SetActiveScene(std::string_view name) {
    Scene* s = GetSceneByName(name);
    if (!s) return false;
    active = s;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    // Additive loads can bring in the same scene twice; the earliest loaded match wins.
    for (const auto& s : loaded)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void SceneManager::ProcessPending() {
    while (!pending.empty()) {
        const Request r = pending.front();
        // Taken off the queue before it runs: outside a frame, a builder that asks for another
        // load re-enters this loop and must not find this request again.
        pending.erase(pending.begin());
        Perform(r);
    }
}

void SceneManager::Unload(size_t index) {
    Scene& s = *loaded[index];
    // Copied because the scene is freed before SceneUnloaded is raised with its name.
    const std::string name = s.Name();
    auto roots = s.RootObjects();
    for (GameObject* go : roots) {
        Ref<GameObject> alive(go);
        if (alive) world.DestroyImmediate(go);
    }
    world.FlushDestroys();
    if (active == &s) active = nullptr;
    loaded.erase(loaded.begin() + static_cast<long>(index));
    if (!active && !loaded.empty()) active = loaded.front().get();
    SceneUnloaded.Invoke(name);
}

void SceneManager::UnloadAll() {
    while (!loaded.empty()) Unload(loaded.size() - 1);
    active = nullptr;
}

void SceneManager::Perform(const Request& r) {
    const Def& def = defs[static_cast<size_t>(r.index)];
    if (r.mode == LoadSceneMode::Single) UnloadAll();
    loaded.push_back(std::make_unique<Scene>(world, def.name, r.index));
    Scene& scene = *loaded.back();
    // Set before the builder runs, so ActiveScene already gives the new scene there. An additive
    // load changes it only when no scene is active.
    if (r.mode == LoadSceneMode::Single || !active) active = &scene;
    // The whole scene is built before anything in it wakes, as a loaded scene file would be.
    world.BeginBuild();
    if (def.builder) def.builder(scene);
    world.EndBuild();
    SceneLoaded.Invoke(scene, r.mode);
}

}  // namespace Engine
