/*
 * Holds the record sign still until the ball's percent exceeds the sign's, then keeps it ahead of
 * the ball by length along the spline.
 */
#include "game/bonus/BonusHighScore.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerManager.h"

namespace Game {

void BonusHighScore::Initialize() {
    started = true;
    GetGameObject().SetActive(true);
}

void BonusHighScore::Update() {
    if (!started) return;
    Engine::SplinePositioner* p = splinePositioner.Get();
    PlayerManager* player = PlayerManager::Instance();
    if (!p || !player || !p->GetSpline()) return;
    const double ball = player->Percent();
    if (!follow) {
        if (ball > p->GetPercent()) {
            follow = true;
            p->SetMode(Engine::SplinePositioner::Mode::Distance);
            p->Rebuild();
        }
        return;
    }
    // The limit applies to the ball, not the sign: with offset 6 and MaxDistance 100 the sign
    // stops at 106 at the latest.
    const double travelled = p->GetSpline()->CalculateLength(0.0, ball);
    if (travelled <= MaxDistance) p->SetDistance(travelled + offset);
}

}  // namespace Game
