#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Game {

// Turns a label to face along the road (the direction the ball's holder faces), so numbers on the
// track read the same way on a bend as on a straight.
class CameraTextRotator : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetTransform;        // its own transform when unset
    Engine::Ref<Engine::Transform> rootRotationTransform;  // kept for authoring; not read

    Engine::Transform* FollowerParent() const { return followerParent.Get(); }
    Engine::Camera* MainCamera() const { return mainCamera.Get(); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Transform> followerParent;
    Engine::Ref<Engine::Camera> mainCamera;
};

}  // namespace Game
