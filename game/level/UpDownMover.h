#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/time/Routine.h"

namespace Game {

// Moves a transform up and down between the heights of two points, one physics step at a time,
// keeping its own x and z.
class UpDownMover : public Engine::Component {
public:
    static constexpr float ArriveDistance = 0.1f;

    Engine::Ref<Engine::Transform> targetTransform;
    Engine::Ref<Engine::Transform> upPoint;
    Engine::Ref<Engine::Transform> downPoint;
    float speed = 1.0f;
    bool isLocal = true;

    bool GoingUp() const { return goingUp; }

protected:
    void OnEnable() override;

private:
    Engine::Routine Move();
    bool goingUp = true;
};

}  // namespace Game
