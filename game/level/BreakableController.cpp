/*
 * Turns the first contact by a registered actor into a one-time shatter. The entering collider is
 * resolved to its actor, the trigger is disarmed, and the intact model gives way to fragments
 * thrown with that actor's force and radius.
 */
#include "game/level/BreakableController.h"

#include "engine/core/World.h"
#include "engine/physics/ForceMode.h"
#include "game/core/VantorObjectHelper.h"
#include "game/level/BreakableActor.h"
#include "game/level/ILevelFx.h"

namespace Game {

namespace {
BreakableActor* ActorOf(Engine::Collider& other) {
    BreakableActor* actor = nullptr;
    if (VantorCore::VantorObjectHelper::TryToGetObj<BreakableActor>(other.GetGameObject().GetInstanceID(),
                                                                    actor))
        return actor;
    // The collider's own object may not be the registered one, so the object that holds its
    // rigidbody is tried next.
    if (Engine::Rigidbody* body = other.AttachedRigidbody()) {
        if (VantorCore::VantorObjectHelper::TryToGetObj<BreakableActor>(body->GetGameObject().GetInstanceID(),
                                                                        actor))
            return actor;
    }
    return nullptr;
}
}  // namespace

void BreakableController::OnTriggerEnter(Engine::Collider& other) {
    if (isBroken) return;
    BreakableActor* actor = ActorOf(other);
    if (!actor) return;
    // The flag is set and the collider disabled before Break runs, so further contacts cannot
    // shatter the glass twice.
    isBroken = true;
    if (Engine::Collider* own = mCollider.Get()) own->SetEnabled(false);
    Break(*actor);
}

void BreakableController::Break(BreakableActor& actor) {
    LevelFx::GlassBreak();
    if (Engine::GameObject* intact = onePiece.Get()) intact->SetActive(false);
    // One unit towards negative z from the actor, so fragments level with it are pushed towards
    // positive z.
    const Engine::Vec3 origin = actor.GetTransform().Position() - Engine::Vec3(0.0f, 0.0f, 1.0f);
    for (const auto& ref : pieceList) {
        Engine::Rigidbody* piece = ref.Get();
        if (!piece) continue;
        piece->GetGameObject().SetActive(true);
        piece->SetUseGravity(true);
        piece->SetIsKinematic(false);
        piece->AddExplosionForce(actor.ExplosionForce(), origin, actor.ExplosionRadius(), UpwardsModifier,
                                 Engine::ForceMode::VelocityChange);
        Engine::Destroy(&piece->GetGameObject(), PieceLifetime);
    }
}

}  // namespace Game
