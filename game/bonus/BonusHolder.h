#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplinePositioner.h"
#include "game/bonus/BonusManager.h"

namespace Game {


// Sits at the end of a level's road and, before its first frame, builds the bonus section there.
class BonusHolder : public Engine::Component {
public:
    std::string bonusManagerBlueprint;
    Engine::Ref<Engine::SplinePositioner> constructPositioner;

    BonusManager* Manager() const { return manager.Get(); }

protected:
    void Start() override;

private:
    Engine::Ref<BonusManager> manager;
};

}  // namespace Game
