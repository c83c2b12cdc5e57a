#pragma once

#include <functional>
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
    // What the level makes of the copy once it stands at its point (its numbers, its movers, who
    // follows it): the template is shared, these are the placed object's own.
    std::function<void(Engine::GameObject& created)> onCreated;

    Engine::GameObject* Created() const { return created.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> created;
};

}  // namespace Game
