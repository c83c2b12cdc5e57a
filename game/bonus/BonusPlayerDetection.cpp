/*
 * Compares a piece's percent on its spline with the ball's each frame and raises one near and one
 * far event, while contacts with the ball raise enter and exit events. Update stores which side
 * the piece is on, and the trigger handlers pass on the value last stored. Both distance flags
 * latch, so neither event repeats.
 */
#include "game/bonus/BonusPlayerDetection.h"

#include <cmath>

#include "engine/storage/Log.h"
#include "game/bonus/BonusPlayerRecognition.h"
#include "game/core/GameStateHandler.h"
#include "game/player/PlayerManager.h"

namespace Game {

void BonusPlayerDetection::Start() {
    checkDistance = true;
    if (Engine::SplinePositioner* p = positioner.Get())
        spline = p->GetSpline();
    else if (Engine::SplineFollower* f = follower.Get())
        spline = f->GetSpline();
    // With neither reference the cached spline stays null too, so Update returns before any
    // distance work.
    if (!positioner && !follower) {
        Engine::Log::Error("Spline positioner or follower is null!");
        checkDistance = false;
    }
}

Engine::SplineComputer* BonusPlayerDetection::Spline() const {
    // The piece may have been given its spline after this started.
    if (Engine::SplinePositioner* p = positioner.Get()) return p->GetSpline();
    if (Engine::SplineFollower* f = follower.Get()) return f->GetSpline();
    return spline.Get();
}

double BonusPlayerDetection::OwnPercent() const {
    // A follower takes precedence here when both references are set, whereas Spline() asks the
    // positioner first.
    if (Engine::SplinePositioner* p = positioner.Get(); p && !follower) return p->GetPercent();
    if (Engine::SplineFollower* f = follower.Get()) return f->GetPercent();
    return 0.0;
}

void BonusPlayerDetection::Update() {
    PlayerManager* player = PlayerManager::Instance();
    Engine::SplineComputer* s = Spline();
    if (!player || !s) return;
    const double p = OwnPercent();
    const double q = player->Percent();
    VantorCore::GameStateHandler* state = VantorCore::GameStateHandler::Instance();
    const bool inBonus = state && state->CurrentState() == VantorCore::GameState::Bonus;
    if (checkDistance && !distanceCheckDone && player->ReadyForBonus() && inBonus) {
        if (std::fabs(s->CalculateLength(q, p)) <= distanceToEnable) {
            distanceCheckDone = true;
            OnDistanceComplete.Invoke(atPlayerFront);
        }
    }
    atPlayerFront = p > q;
    // Needs the ball level with or past the piece: at the default 12, a piece at 40 fires once the
    // ball reaches 52, but not while it approaches at 28, equally far away.
    if (p <= q && checkFarAway && !farAwayDone) {
        if (std::fabs(s->CalculateLength(q, p)) >= distanceToFarAway) {
            farAwayDone = true;
            OnFarAway.Invoke();
        }
    }
}

// The ball moves along its spline rather than by forces, so its touches arrive as trigger contacts.
void BonusPlayerDetection::OnTriggerEnter(Engine::Collider& other) {
    if (IsPlayerBonusCollider(other)) OnCollisionEnterEvent.Invoke(atPlayerFront);
}

void BonusPlayerDetection::OnTriggerExit(Engine::Collider& other) {
    if (IsPlayerBonusCollider(other)) OnCollisionExitEvent.Invoke(atPlayerFront);
}

}  // namespace Game
