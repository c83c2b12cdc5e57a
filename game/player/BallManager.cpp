/*
 * Finds the ball's locomotion and scale handler on waking and constructs them. From then on it
 * forwards animation requests down to the locomotion and the locomotion's crash events up to its
 * own listeners. While enabled, the ball is also listed with VantorObjectHelper.
 */
#include "game/player/BallManager.h"

#include "engine/core/GameObject.h"
#include "game/core/VantorObjectHelper.h"
#include "game/player/BallComponent.h"
#include "game/player/BallLocomotion.h"
#include "game/player/IPlayFx.h"

namespace Game {

void BallManager::Awake() {
    scaleHandler = GetComponent<IBallScaleHandler>();
    ballLocomotion = GetComponent<BallLocomotion>();
    if (BallLocomotion* locomotion = ballLocomotion.Get()) locomotion->Construct();
    // The handler is held by its interface, so the cast finds out whether it is also a
    // BallComponent; one that isn't is not constructed here.
    if (auto* part = dynamic_cast<BallComponent*>(scaleHandler.Get())) part->Construct();
    if (BallLocomotion* locomotion = ballLocomotion.Get()) {
        locomotionLinks += locomotion->OnCrashStarted.Connect([this] { FireOnCrashStarted(); });
        locomotionLinks += locomotion->OnCrashComplete.Connect([this] { FireOnCrashComplete(); });
    }
}

void BallManager::OnEnable() {
    // Stored before AddObj, so InstanceID() already gives the real id during registration; until
    // the first enable it is 0.
    instanceId = GetGameObject().GetInstanceID();
    VantorCore::VantorObjectHelper::AddObj(*this);
}

void BallManager::OnDisable() { VantorCore::VantorObjectHelper::RemoveObj(*this); }

void BallManager::PlayFrontCrashAnimation(bool dontRecover) {
    if (BallLocomotion* l = ballLocomotion.Get()) l->PlayFrontCrashSequence(dontRecover);
}

void BallManager::PlayBackCrashAnimation() {
    if (BallLocomotion* l = ballLocomotion.Get()) l->PlayBackCrashAnimation();
}

void BallManager::PlayBumpAnimation() {
    if (IPlayFx* fx = PlayFxLink::Get()) fx->BumpObstacle();
    if (BallLocomotion* l = ballLocomotion.Get()) l->PlayBumpAnimation();
}

void BallManager::PlayGlassHitAnimation() {
    if (BallLocomotion* l = ballLocomotion.Get()) l->PlayGlassAnimation();
}

}  // namespace Game
