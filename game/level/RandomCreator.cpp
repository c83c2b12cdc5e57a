#include "game/level/RandomCreator.h"

#include "engine/core/Prefabs.h"
#include "engine/math/Random.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/storage/Log.h"

namespace Game {

void RandomCreator::Awake() {
    if (pointList.empty() || blueprint.empty()) return;
    const int32_t pick = Engine::Random::Range(0, static_cast<int32_t>(pointList.size()));
    Engine::Transform* point = pointList[static_cast<size_t>(pick)].Get();
    if (!point) return;
    Engine::GameObject* made = Engine::Instantiate(blueprint, point);
    created = made;
    if (!made) {
        Engine::Log::Warning("RandomCreator: unknown template " + blueprint);
        return;
    }
    // A copy that places itself along a road (and learns from there where the ball is) takes its
    // point's place on it; otherwise it would stand at the road's start.
    auto* own = made->GetComponent<Engine::SplinePositioner>();
    auto* at = point->GetGameObject().GetComponent<Engine::SplinePositioner>();
    if (own && at && at->GetSpline()) {
        own->motion.offset = at->motion.offset;
        own->SetSpline(at->GetSpline());
        own->SetPercent(at->GetPercent());
    }
    if (onCreated) onCreated(*made);
}

}  // namespace Game
