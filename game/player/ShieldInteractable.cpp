/*
 * Turns a collision or trigger contact with a registered shield into one ripple, then destroys the
 * object that struck it.
 */
#include "game/player/ShieldInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/VantorObjectHelper.h"
#include "game/player/ShieldController.h"

namespace Game {

void ShieldInteractable::OnCollisionEnter(const Engine::Collision& collision) {
    // A collision without contact points falls back to this object's own position.
    const Engine::Vec3 point =
        collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
    Strike(collision.gameObject, point);
}

void ShieldInteractable::OnTriggerEnter(Engine::Collider& other) {
    Strike(&other.GetGameObject(), other.ClosestPoint(GetTransform().Position()));
}

bool ShieldInteractable::Strike(Engine::GameObject* other, const Engine::Vec3& point) {
    // Already on its way out: a second contact in the same step must not ripple twice.
    if (GetGameObject().IsDestroying() || !other) return false;
    ShieldController* shield = nullptr;
    // The id lookup decides whether the other object is a shield; if it is not, this object stays
    // and can still strike one later.
    if (!VantorCore::VantorObjectHelper::TryToGetObj(other->GetInstanceID(), shield)) return false;
    shield->AddRipple(point);
    Engine::Destroy(&GetGameObject());
    return true;
}

}  // namespace Game
