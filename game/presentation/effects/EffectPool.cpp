/*
 * Reuses copies of particle effects, kept in one list per prefab name. Spawn first drops copies
 * that are gone or being destroyed, then replays the first free one; failing that it builds a new
 * copy and keeps it while the list is below MaxCopies, or else lets it destroy itself after
 * playing. Prewarm fills a list ahead of time with sleeping copies, which wake when Spawn moves
 * them under an active parent. Usable must hold before Free or Replay is called, as both
 * dereference the copy.
 */
#include "game/presentation/effects/EffectPool.h"

#include <algorithm>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "game/presentation/effects/EffectLifetime.h"
#include "game/presentation/effects/ParticleRenderer.h"

namespace Game {

namespace {

// Rewinds the systems and renderers of an effect in the order waking a new copy visits them:
// each object's components in order, then its children depth first.
void RewindAll(Engine::GameObject& go) {
    // Waking would not reach an inactive branch, so the rewind skips it too.
    if (!go.ActiveInHierarchy() || go.IsDestroying()) return;
    for (const auto& c : go.Components()) {
        if (c->IsDestroying()) continue;
        if (auto* ps = dynamic_cast<Engine::ParticleSystem*>(c.get()))
            ps->Rewind();
        else if (auto* r = dynamic_cast<ParticleRenderer*>(c.get()))
            r->Rejoin();
    }
    for (Engine::Transform* child : go.GetTransform().Children()) RewindAll(child->GetGameObject());
}

}  // namespace

bool EffectPool::Usable(const Copy& c) {
    const Engine::GameObject* go = c.object.Get();
    return go && !go->IsDestroying() && c.system.Get() && !c.system->IsDestroying();
}

bool EffectPool::Free(const Copy& c) {
    // An awake copy whose hierarchy is inactive counts as busy even with no live particles, so
    // Spawn passes it over.
    return c.sleeping || (c.object->ActiveInHierarchy() && !c.system->IsAlive(true));
}

EffectPool::Copy EffectPool::Keep(Engine::GameObject& go, Engine::ParticleSystem& root, bool sleeping) {
    // Played again and again, never destroyed by its own stop: a looping system would never be
    // free again.
    for (Engine::ParticleSystem* s : go.GetComponentsInChildren<Engine::ParticleSystem>(true))
        s->main.looping = false;
    root.main.stopAction = Engine::ParticleStopAction::None;
    // The pose the new copy came with is recorded now, so Replay can undo moves the caller makes
    // later.
    const Engine::Transform& t = go.GetTransform();
    Copy c;
    c.object = &go;
    c.system = &root;
    c.position = t.LocalPosition();
    c.rotation = t.LocalRotation();
    c.scale = t.LocalScale();
    c.sleeping = sleeping;
    return c;
}

void EffectPool::Prewarm(const std::string& prefab, int count, Engine::Transform& holder) {
    // Under an active holder the copies would wake at once instead of in Replay.
    if (holder.GetGameObject().ActiveInHierarchy()) {
        Engine::Log::Error("Effect pool: copies of " + prefab + " must sleep under an inactive holder");
        return;
    }
    std::vector<Copy>& copies = pools[prefab];
    // The count is a total, not an addition: with 3 copies present, asking for 5 adds 2 if
    // MaxCopies allows it.
    while (static_cast<int>(copies.size()) < std::min(count, MaxCopies)) {
        Engine::GameObject* go = Engine::Instantiate(prefab, &holder);
        if (!go) return;
        Engine::ParticleSystem* root = go->GetComponent<Engine::ParticleSystem>();
        if (!root) {
            // Without a particle system on its root nothing tells when the copy is free again, so
            // it cannot be pooled.
            Engine::World::Current().Destroy(go);
            return;
        }
        copies.push_back(Keep(*go, *root, true));
    }
}

void EffectPool::Replay(Copy& c, Engine::Transform& parent) {
    Engine::Transform& t = c.object->GetTransform();
    if (c.sleeping) {
        // Waking under the parent is what building under it does: Awake, enable, play.
        c.sleeping = false;
        t.SetParent(&parent, false);
        t.SetLocalPosition(c.position);
        t.SetLocalRotation(c.rotation);
        t.SetLocalScale(c.scale);
        return;
    }
    if (t.Parent() != &parent) t.SetParent(&parent, false);
    t.SetLocalPosition(c.position);
    t.SetLocalRotation(c.rotation);
    t.SetLocalScale(c.scale);
    // Reparenting does not run Awake again on a copy that is already awake, so its systems are
    // restarted by hand once the pose is back in place.
    RewindAll(*c.object);
}

Engine::GameObject* EffectPool::Spawn(const std::string& prefab, Engine::Transform& parent) {
    std::vector<Copy>& copies = pools[prefab];
    copies.erase(std::remove_if(copies.begin(), copies.end(), [](const Copy& c) { return !Usable(c); }),
                 copies.end());
    for (Copy& c : copies) {
        if (!Free(c)) continue;
        Replay(c, parent);
        // The same object is handed out again once it is free, so a caller must not treat the
        // pointer as its own after the effect has finished.
        return c.object.Get();
    }
    Engine::GameObject* go = Engine::Instantiate(prefab, &parent);
    if (!go) return nullptr;
    Engine::ParticleSystem* root = go->GetComponent<Engine::ParticleSystem>();
    if (root && static_cast<int>(copies.size()) < MaxCopies) {
        copies.push_back(Keep(*go, *root, false));
    } else {
        // Not poolable, or every copy is busy: a one-off that cleans up after itself.
        EffectLifetime::DestroyWhenFinished(*go);
    }
    return go;
}

void EffectPool::Release() {
    Engine::World* world = Engine::World::TryCurrent();
    for (auto& [prefab, copies] : pools) {
        for (Copy& c : copies) {
            if (!Usable(c)) continue;
            // Idle copies are destroyed now, while busy ones are left to play out. Without a
            // current world, idle copies take the second route as well.
            if (world && Free(c))
                world->Destroy(c.object.Get());
            else
                EffectLifetime::DestroyWhenFinished(*c.object);
        }
    }
    pools.clear();
}

int EffectPool::CopyCount(const std::string& prefab) const {
    // Looked up with find, so asking about an unknown prefab gives 0 and adds no list.
    auto it = pools.find(prefab);
    if (it == pools.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), &Usable));
}

int EffectPool::FreeCount(const std::string& prefab) const {
    auto it = pools.find(prefab);
    if (it == pools.end()) return 0;
    // Usable is tested first because Free would dereference a copy whose object is gone.
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const Copy& c) { return Usable(c) && Free(c); }));
}

}  // namespace Game
