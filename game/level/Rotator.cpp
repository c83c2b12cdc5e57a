#include "game/level/Rotator.h"

#include <cstring>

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
    Engine::Transform* t = targetTransform.Get();
    if (!t) return;
    const float degrees = rotateAngle * dt;
    // Compared bit for bit, so a changed axis or rate (or a NaN) is always worked out anew.
    if (!turnKnown || std::memcmp(&turnDegrees, &degrees, sizeof degrees) != 0 ||
        std::memcmp(&turnAxis, &axis, sizeof axis) != 0) {
        turn = Engine::AngleAxis(degrees, axis);
        turnAxis = axis;
        turnDegrees = degrees;
        turnKnown = true;
    }
    // What Rotate(axis, degrees, Space::Self) does, with the turn already known.
    t->SetLocalRotation(t->LocalRotation() * turn);
}

}  // namespace Game
