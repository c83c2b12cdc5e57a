/*
 * Asks the scene's InstantiateManager for copies of one template and remembers the last answer.
 * The three Get calls differ in the lifetime arguments they pass on, then go through Keep, which
 * stores the clone and its instance ID together; DestroyLast later hands that ID back to the
 * manager. The manager is looked up again on each call.
 */
#include "game/presentation/effects/CloneObject.h"

#include "engine/core/World.h"
#include "game/core/Singleton.h"
#include "game/presentation/effects/InstantiateManager.h"

namespace Game {

InstantiateManager* CloneObject::Manager() {
    return VantorCore::Singleton::Get<InstantiateManager>();
}

// A null clone is recorded too, with ID 0, so a failed request also replaces the previous clone.
Engine::GameObject* CloneObject::Keep(Engine::GameObject* clone) {
    Clone = clone;
    CloneInstanceID = clone ? clone->GetInstanceID() : 0;
    return clone;
}

Engine::GameObject* CloneObject::GetTimeDependentClone(const Engine::Vec3& pos, float secondsToDestroy,
                                                       Engine::Transform* parent) {
    InstantiateManager* manager = Manager();
    // Returning before Keep leaves the previous clone and its ID in place.
    if (!manager) return nullptr;
    Engine::GameObject* clone = manager->GetClone(CloneName, true, secondsToDestroy, parent);
    if (clone) clone->GetTransform().SetPosition(pos);
    return Keep(clone);
}

Engine::GameObject* CloneObject::GetEventDependentClone(Engine::Transform* parent) {
    InstantiateManager* manager = Manager();
    if (!manager) return nullptr;
    return Keep(manager->GetClone(CloneName, false, 0.0f, parent));
}

Engine::GameObject* CloneObject::GetFreeClone(Engine::Transform* parent) {
    InstantiateManager* manager = Manager();
    if (!manager) return nullptr;
    return Keep(manager->GetClone(CloneName, parent));
}

void CloneObject::DestroyLast() {
    if (InstantiateManager* manager = Manager()) manager->DestroyClone(CloneInstanceID);
}

void CloneObject::DestroyById(int32_t instanceID) {
    if (InstantiateManager* manager = Manager()) manager->DestroyClone(instanceID);
}

}  // namespace Game
