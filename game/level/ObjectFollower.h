#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/level/ObjectFinder.h"

namespace Game {

// Keeps a transform at another's position, before and after the frame's other updates.
class ObjectFollower : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> transformToFollow;
    Engine::Ref<Engine::Transform> targetTransform;
    // With nothing else to follow, follow the player's ball. The ball is made when the level's
    // first frame starts, so it is looked for then and, until there is one, each frame.
    bool followPlayer = false;

protected:
    void Awake() override {
        if (!targetTransform) targetTransform = &GetTransform();
    }
    void Start() override {
        if (followPlayer && !transformToFollow) transformToFollow = ObjectFinder::GetPlayerTransform(true);
    }
    void Update() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow() {
        if (followPlayer && !transformToFollow) transformToFollow = ObjectFinder::GetPlayerTransform(false);
        Engine::Transform* leader = transformToFollow.Get();
        Engine::Transform* target = targetTransform.Get();
        if (leader && target) target->SetPosition(leader->Position());
    }
};

}  // namespace Game
