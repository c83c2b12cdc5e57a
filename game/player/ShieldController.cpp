/*
 * Lists the shield under its object's instance id while enabled, and spawns a short-lived ripple
 * at each point it is given.
 */
#include "game/player/ShieldController.h"

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "game/core/VantorObjectHelper.h"

namespace Game {

void ShieldController::Awake() {
    // Only the default template is registered here; one with another name must be registered
    // elsewhere.
    if (rippleVFX == ShieldRipple::DefaultPrefabName) ShieldRipple::RegisterDefaultPrefab();
}

void ShieldController::OnEnable() {
    // Set before AddObj, because InstanceID() answers from this field.
    instanceId = GetGameObject().GetInstanceID();
    VantorCore::VantorObjectHelper::AddObj(*this);
}

void ShieldController::OnDisable() { VantorCore::VantorObjectHelper::RemoveObj(*this); }

ShieldRipple* ShieldController::AddRipple(const Engine::Vec3& ripplePoint) {
    Engine::Transform* parent = rippleParent.Get();
    Engine::GameObject* go = Engine::Instantiate(rippleVFX, parent ? parent : &GetTransform());
    if (!go) {
        Engine::Log::Warning("Shield ripple template \"" + rippleVFX + "\" is not registered");
        return nullptr;
    }
    ShieldRipple* ripple = go->GetComponent<ShieldRipple>();
    if (ripple) ripple->SetVector(ripplePoint);
    // Removal is scheduled even if the template has no ShieldRipple; a returned ripple must not be
    // kept beyond this lifetime.
    Engine::Destroy(go, RippleLifetime);
    return ripple;
}

}  // namespace Game
