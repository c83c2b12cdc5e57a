#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Game {

// Builds one copy of a template under one of its points, picked at random, when created.
class RandomCreator : public Engine::Component {
public:
    std::string blueprint;  // prefab name
    std::vector<Engine::Ref<Engine::Transform>> pointList;

    Engine::GameObject* Created() const { return created.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> created;
};

}  // namespace Game
