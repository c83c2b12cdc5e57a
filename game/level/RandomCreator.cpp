#include "game/level/RandomCreator.h"

#include "engine/core/Prefabs.h"
#include "engine/math/Random.h"
#include "engine/storage/Log.h"

namespace Game {

void RandomCreator::Awake() {
    if (pointList.empty() || blueprint.empty()) return;
    const int32_t pick = Engine::Random::Range(0, static_cast<int32_t>(pointList.size()));
    Engine::Transform* point = pointList[static_cast<size_t>(pick)].Get();
    if (!point) return;
    created = Engine::Instantiate(blueprint, point);
    if (!created) Engine::Log::Warning("RandomCreator: unknown template " + blueprint);
}

}  // namespace Game
