#include "game/presentation/effects/ParticleDrawSystem.h"

#include <algorithm>

#include "engine/anim/ParticleSystemUpdater.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Game {

const std::vector<ParticleSprite>& ParticleDrawSystem::Gather() {
    sprites.clear();
    const Engine::Camera* cam = Engine::Camera::Main();
    const Engine::Quat camRot = cam ? cam->GetTransform().Rotation() : Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
    renderers.ForEach([&](ParticleRenderer& r) { r.Prepare(camRot, sprites); });
    return sprites;
}

void ParticleDrawSystem::EnsurePool(size_t count) {
    Engine::World& world = Engine::World::Current();
    if (!poolRoot.Get()) {
        // A scene load took the pool with it (or there never was one): start again.
        pool.clear();
        lastShown = 0;
        Engine::GameObject* root = world.CreateObject("ParticleSprites");
        world.DontDestroyOnLoad(root);
        poolRoot = root;
    }
    Engine::Transform* parent = &poolRoot->GetTransform();
    while (pool.size() < count) {
        Engine::GameObject* go = world.CreateObject("ParticleSprite", parent);
        auto* mr = go->AddComponent<Engine::MeshRenderer>();
        mr->SetEnabled(false);
        pool.emplace_back(mr);
    }
}

void ParticleDrawSystem::OnRender() {
    Engine::World& world = Engine::World::Current();
    const bool drawing = drawWithoutRenderer || world.GetSystem<Engine::Renderer>();
    // Particles nobody draws need only age: the updater then skips their motion and looks.
    if (Engine::ParticleSystemUpdater* updater = world.GetSystem<Engine::ParticleSystemUpdater>())
        updater->SetLooksNeeded(drawing);
    if (drawing) Draw();
}

void ParticleDrawSystem::SetDrawWithoutRenderer(bool value) {
    drawWithoutRenderer = value;
    if (value)
        if (Engine::ParticleSystemUpdater* updater =
                Engine::World::TryCurrent()
                    ? Engine::World::TryCurrent()->GetSystem<Engine::ParticleSystemUpdater>()
                    : nullptr)
            updater->SetLooksNeeded(true);
}

void ParticleDrawSystem::Draw() {
    Gather();
    const size_t n = sprites.size();
    EnsurePool(n);
    // The pool's root stays at the origin, so a sprite's world pose is its local one: set as such,
    // it skips inverting the root's matrix for every sprite (half the pass). Were the root moved,
    // the world setters keep it right.
    const Engine::Transform& rootT = poolRoot->GetTransform();
    const bool atOrigin = !rootT.Parent() && rootT.LocalPosition() == Engine::Vec3(0.0f) &&
                          rootT.LocalRotation() == Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f) &&
                          rootT.LocalScale() == Engine::Vec3(1.0f);
    size_t placed = 0;
    bool lost = false;
    for (size_t i = 0; i < n; ++i) {
        Engine::MeshRenderer* mr = pool[i].Get();
        if (!mr) {
            lost = true;  // a pooled object was destroyed by hand; it is replaced next frame
            continue;
        }
        const ParticleSprite& s = sprites[i];
        if (mr->GetMesh() != *s.mesh) mr->SetMesh(*s.mesh);
        // A pooled renderer shows a different look from one frame to the next: its one slot is
        // changed in place rather than given a new list.
        if (mr->MaterialCount() != 1)
            mr->SetMaterials({*s.material});
        else if (mr->MaterialAt(0) != *s.material)
            mr->SetSharedMaterial(*s.material);
        mr->SetInstanceColor(s.color);
        Engine::Transform& t = mr->GetTransform();
        if (atOrigin) {
            t.SetLocalPosition(s.position);
            t.SetLocalRotation(s.rotation);
        } else {
            t.SetPositionAndRotation(s.position, s.rotation);
        }
        t.SetLocalScale(s.scale);
        if (!mr->Enabled()) mr->SetEnabled(true);
        ++placed;
    }
    for (size_t i = n; i < lastShown && i < pool.size(); ++i) {
        if (Engine::MeshRenderer* mr = pool[i].Get())
            mr->SetEnabled(false);
        else
            lost = true;
    }
    // Drop handles to pooled objects destroyed from outside, so the pool refills them. Spares
    // further on are looked at when they are next needed.
    if (lost)
        pool.erase(std::remove_if(pool.begin(), pool.end(),
                                  [](const Engine::Ref<Engine::MeshRenderer>& r) { return !r.Get(); }),
                   pool.end());
    lastShown = n;
    submitted = static_cast<int>(placed);
}

Engine::MeshRenderer* ParticleDrawSystem::PooledRenderer(int i) const {
    if (i < 0 || i >= submitted || static_cast<size_t>(i) >= pool.size()) return nullptr;
    return pool[static_cast<size_t>(i)].Get();
}

}  // namespace Game
