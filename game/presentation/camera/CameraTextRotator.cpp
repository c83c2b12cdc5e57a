/*
 * Copies the facing of the player's parent transform onto a label every late update, leaving the
 * label as it is until that parent can be found.
 */
#include "game/presentation/camera/CameraTextRotator.h"

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerManager.h"

namespace Game {

void CameraTextRotator::Awake() {
    mainCamera = Engine::Camera::Main();
    if (!targetTransform.Get()) targetTransform = &GetTransform();
}

void CameraTextRotator::LateUpdate() {
    if (!followerParent.Get()) {
        // Found lazily: the ball is created after the track's labels.
        if (PlayerManager* pm = PlayerManager::Instance()) followerParent = pm->GetTransform().Parent();
    }
    Engine::Transform* parent = followerParent.Get();
    Engine::Transform* target = targetTransform.Get();
    if (!parent || !target) return;
    const Engine::Vec3 forward = parent->Forward();
    // Normalising a vector this short would divide by nearly zero, so the label keeps its last
    // rotation instead.
    if (glm::length(forward) < 1e-6f) return;
    target->SetRotation(Engine::LookRotation(glm::normalize(forward)));
}

}  // namespace Game
