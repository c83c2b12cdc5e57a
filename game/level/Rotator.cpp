#include "game/level/Rotator.h"

#include "engine/time/Time.h"

namespace Game {

void Rotator::Awake() {
    if (!targetTransform) targetTransform = &GetTransform();
}

void Rotator::Update() {
    if (!fixedUpdate) Turn(Engine::Time::DeltaTime());
}

void Rotator::FixedUpdate() {
    if (fixedUpdate) Turn(Engine::Time::FixedDeltaTime());
}

void Rotator::Turn(float dt) {
    if (Engine::Transform* t = targetTransform.Get()) t->Rotate(axis, rotateAngle * dt, Engine::Space::Self);
}

}  // namespace Game
