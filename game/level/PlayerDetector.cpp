#include "game/level/PlayerDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Log.h"
#include "game/core/VantorObjectHelper.h"
#include "game/player/PlayerManager.h"

namespace Game {

void PlayerDetector::Start() {
    checkDistance = true;
    if (positioner)
        computer = positioner->GetSpline();
    else if (follower)
        computer = follower->GetSpline();
    if (!positioner && !follower) {
        Engine::Log::Error("Spline positioner or follower is null!");
        checkDistance = false;
    }
}

void PlayerDetector::Update() {
    Engine::SplineComputer* spline = computer.Get();
    if (!spline) return;
    // A follower, when there is one, says where the object is; else its positioner. Each handle is
    // looked up once: there are many detectors and this runs for each of them every frame.
    double p = 0.0;
    if (const Engine::SplineFollower* f = follower.Get())
        p = f->GetPercent();
    else if (const Engine::SplinePositioner* sp = positioner.Get())
        p = sp->GetPercent();
    else
        return;

    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    const double playerPercent = player->Percent();
    // Measured only when a check still waits on it: most detectors are done with both checks, and
    // an arc length every frame for each of them adds up.
    double length = -1.0;
    auto distance = [&] {
        if (length < 0.0) length = spline->CalculateLength(std::min(p, playerPercent), std::max(p, playerPercent));
        return length;
    };

    if (checkDistance && !isDistanceCheckCompleted && player->ReadyForBonus()) {
        if (distance() <= distanceToEnable) {
            isDistanceCheckCompleted = true;
            OnDistanceComplete.Invoke(*player, atPlayerFront);
        }
    }
    atPlayerFront = p > playerPercent;
    if (!atPlayerFront && checkFarAway && !isFarAway && distance() >= distanceToFarAway) {
        isFarAway = true;
        OnFarAway.Invoke(*player);
    }
}

void PlayerDetector::OnDisable() {
    StopAllRoutines();
}

PlayerManager* PlayerDetector::PlayerOf(Engine::Collider& other) {
    PlayerManager* player = nullptr;
    if (VantorCore::VantorObjectHelper::TryToGetObj<PlayerManager>(other.GetGameObject().GetInstanceID(),
                                                                   player))
        return player;
    // The ball's collider may sit below the body that carries the ball's root.
    if (Engine::Rigidbody* body = other.AttachedRigidbody()) {
        if (VantorCore::VantorObjectHelper::TryToGetObj<PlayerManager>(body->GetGameObject().GetInstanceID(),
                                                                       player))
            return player;
    }
    return nullptr;
}

void PlayerDetector::OnTriggerEnter(Engine::Collider& other) {
    if (PlayerManager* player = PlayerOf(other)) OnTriggerEnterEvent.Invoke(*player, atPlayerFront);
}

void PlayerDetector::OnTriggerExit(Engine::Collider& other) {
    if (PlayerManager* player = PlayerOf(other)) OnTriggerExitEvent.Invoke(*player, atPlayerFront);
}

}  // namespace Game
