#pragma once

#include "engine/core/Ref.h"
#include "engine/spline/SplineComputer.h"

namespace Game {

// One branch of a level's road: from which spline, where along it and from which half of the road
// the ball may move onto another spline, and the sideways bound it has there.
struct RoadTransition {
    Engine::Ref<Engine::SplineComputer> fromComputer;
    Engine::Ref<Engine::SplineComputer> toComputer;
    double transitionBeginPercent = 0.0;  // on fromComputer, 0..1
    float transitionDistanceByMeter = 0.0f;
    bool left = false;    // taken from the left half (local x < 0), otherwise from the right half
    bool center = false;  // taken from anywhere across the road
    bool toSideRoad = false;
    float fromXBound = 0.0f;
    float toXBound = 0.0f;
    // Kept with the branch for the level's authors; the game itself never reads them.
    float fromToXMinMap = 0.0f;
    float fromToXMaxMap = 0.0f;

    Engine::SplineComputer* FromComputer() const { return fromComputer.Get(); }
    Engine::SplineComputer* ToComputer() const { return toComputer.Get(); }
    double TransitionBeginPercent() const { return transitionBeginPercent; }
    float TransitionDistanceByMeter() const { return transitionDistanceByMeter; }
    bool Left() const { return left; }
    bool Center() const { return center; }
    bool ToSideRoad() const { return toSideRoad; }
    float FromXBound() const { return fromXBound; }
    float ToXBound() const { return toXBound; }
    float FromToXMinMap() const { return fromToXMinMap; }
    float FromToXMaxMap() const { return fromToXMaxMap; }

    // The ball's sideways place qualifies: anywhere for a centre branch, otherwise strictly on the
    // branch's half (a ball exactly on the centre line takes neither half).
    bool SideTestPasses(float localX) const { return center || (left ? localX < 0.0f : localX > 0.0f); }
    // The ball is inside the window: past the begin point, and at most the window's metres beyond it.
    bool DistanceTestPasses(double playerPercent, double playerMetres, double beginMetres) const {
        return playerPercent >= transitionBeginPercent &&
               playerMetres - beginMetres <= transitionDistanceByMeter;
    }
};

}  // namespace Game
