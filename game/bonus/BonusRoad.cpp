/*
 * Places a road piece on the given spline by distance, then tints and stretches it; MoveTo later
 * changes only the distance.
 */
#include "game/bonus/BonusRoad.h"

#include "game/bonus/BonusPaint.h"

namespace Game {

void BonusRoad::Initialize(float distance, Engine::SplineComputer& splineComputer, const Engine::Color& color,
                           float scale) {
    // An assigned positioner is kept; without any, the piece is still painted and scaled but not
    // placed.
    if (!splinePositioner) splinePositioner = GetComponent<Engine::SplinePositioner>();
    if (Engine::SplinePositioner* p = splinePositioner.Get()) {
        p->SetSpline(&splineComputer);
        p->SetMode(Engine::SplinePositioner::Mode::Distance);
        p->Rebuild();
        p->SetDistance(distance);
    }
    PaintPiece(myRenderer.Get(), color);
    GetTransform().SetLocalScale(Engine::Vec3(1, 1, scale));
}

void BonusRoad::MoveTo(float distance) {
    if (Engine::SplinePositioner* p = splinePositioner.Get()) p->SetDistance(distance);
}

}  // namespace Game
