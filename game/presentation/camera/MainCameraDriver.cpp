#include "game/presentation/camera/MainCameraDriver.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace Game {

void MainCameraDriver::OnEnable() {
    brain = GetGameObject().GetComponent<Engine::CameraBrain>();
    camera = GetGameObject().GetComponent<Engine::Camera>();
    if (Engine::CameraBrain* b = brain.Get()) b->SetMode(Engine::CameraBrain::UpdateMode::Manual);
    Engine::World::Current().System<MainCameraDriveSystem>().Add(this);
}

void MainCameraDriver::OnDisable() {
    if (Engine::World* w = Engine::World::TryCurrent())
        if (auto* system = w->GetSystem<MainCameraDriveSystem>()) system->Remove(this);
}

void MainCameraDriver::Drive(float deltaTime) {
    Engine::CameraBrain* b = brain.Get();
    if (!b) return;
    b->ManualUpdate(deltaTime);
    if (Engine::Camera* c = camera.Get()) {
        const Engine::Lens& lens = b->CurrentLens();
        c->fieldOfView = lens.fieldOfView;
        c->orthographic = lens.orthographic;
        c->orthographicSize = lens.orthographicSize;
        c->nearClipPlane = lens.nearClip;
        c->farClipPlane = lens.farClip;
    }
}

void MainCameraDriveSystem::Add(MainCameraDriver* driver) {
    if (std::find(drivers.begin(), drivers.end(), driver) == drivers.end()) drivers.push_back(driver);
}

void MainCameraDriveSystem::Remove(MainCameraDriver* driver) {
    drivers.erase(std::remove(drivers.begin(), drivers.end(), driver), drivers.end());
}

void MainCameraDriveSystem::OnRender() {
    // A driver may come or go while the others drive: walk a copy, in last frame's room (a nested
    // call finds the room taken and makes its own). One that left meanwhile may be gone already,
    // so it is driven only while still listed.
    std::vector<MainCameraDriver*> snapshot = std::move(spareSnapshot);
    snapshot.assign(drivers.begin(), drivers.end());
    for (MainCameraDriver* d : snapshot) {
        if (std::find(drivers.begin(), drivers.end(), d) == drivers.end()) continue;
        Engine::CameraBrain* b = d->Brain();
        if (!b) continue;
        d->Drive(b->IgnoreTimeScale() ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime());
    }
    snapshot.clear();
    spareSnapshot = std::move(snapshot);
}

}  // namespace Game
