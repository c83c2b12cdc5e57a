#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Game {

class ICostumeObject;

// The ball's costume holder with its trail. Costumes themselves come with the cosmetics feature;
// until then only the trail's parent is managed here.
class PlayerCostumeController : public Engine::Component {
public:
    void SetTrailParent(Engine::Transform* parent) { trailParent = parent; }
    Engine::Transform* TrailParent() const { return trailParent.Get(); }

    // A costume was put on: its trail goes under the ball's trail parent.
    virtual void ChangedCostume(ICostumeObject* costumeObject);
    void CloseTrail();

private:
    Engine::Ref<Engine::Transform> trailParent;
};

}  // namespace Game
