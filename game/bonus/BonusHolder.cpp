/*
 * Creates the bonus section from its template under this object and passes it the place to build
 * at. The assigned positioner wins over one on this object; with neither, the section exists but
 * Construct is not called.
 */
#include "game/bonus/BonusHolder.h"

#include "engine/core/Prefabs.h"
#include "engine/storage/Log.h"
#include "game/bonus/BonusManager.h"

namespace Game {

void BonusHolder::Start() {
    Engine::GameObject* go = Engine::Instantiate(bonusManagerBlueprint, &GetTransform());
    BonusManager* m = go ? go->GetComponent<BonusManager>() : nullptr;
    if (!m) {
        Engine::Log::Error("the bonus section template \"" + bonusManagerBlueprint + "\" has no bonus manager");
        return;
    }
    manager = m;
    Engine::SplinePositioner* at = constructPositioner.Get();
    if (!at) at = GetComponent<Engine::SplinePositioner>();
    if (at) m->Construct(*at);
}

}  // namespace Game
