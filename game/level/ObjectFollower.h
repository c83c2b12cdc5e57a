#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Game {

// Keeps a transform at another's position, before and after the frame's other updates.
class ObjectFollower : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> transformToFollow;
    Engine::Ref<Engine::Transform> targetTransform;

protected:
    void Awake() override {
        if (!targetTransform) targetTransform = &GetTransform();
    }
    void Update() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow() {
        Engine::Transform* leader = transformToFollow.Get();
        Engine::Transform* target = targetTransform.Get();
        if (leader && target) target->SetPosition(leader->Position());
    }
};

}  // namespace Game
