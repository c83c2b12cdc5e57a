#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Game {

// Rolls a transform from way point to way point, turning it about the world forward axis as it goes.
class MoverAndRotator : public Engine::Component {
public:
    float moveSpeed = 3.0f;
    std::vector<Engine::Ref<Engine::Transform>> transforms;
    Engine::Ref<Engine::Transform> targetTransform;
    float angle = 180.0f;
    bool rotateByMovement = false;

    int CurrentIndex() const { return index; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    std::vector<Engine::Vec3> recordedPositions;  // only their count is used
    int index = 0;
};

}  // namespace Game
