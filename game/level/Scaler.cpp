/*
 * Writes the curve values at the current timers to the target's scale, then advances the timers,
 * so playback opens at time zero.
 */
#include "game/level/Scaler.h"

#include "engine/time/Time.h"

namespace Game {

void Scaler::Awake() {
    if (!targetTransform) targetTransform = &GetTransform();
    lengthX = curveX.EndTime();
    lengthY = curveY.EndTime();
    lengthZ = curveZ.EndTime();
}

void Scaler::Update() {
    if (updateType == UpdateType::PerFrame) Step(Engine::Time::DeltaTime());
}

void Scaler::FixedUpdate() {
    if (updateType == UpdateType::PerPhysicsStep) Step(Engine::Time::FixedDeltaTime());
}

void Scaler::Step(float dt) {
    if (Engine::Transform* t = targetTransform.Get())
        t->SetLocalScale({curveX.Evaluate(tx), curveY.Evaluate(ty), curveZ.Evaluate(tz)});
    auto advance = [dt](float& timer, float length) {
        timer += dt;
        // The overshoot is dropped, not carried over: with length 1, timer 0.99 and dt 0.02
        // restart at 0, not 0.01.
        if (timer > length) timer = 0.0f;
    };
    advance(tx, lengthX);
    advance(ty, lengthY);
    advance(tz, lengthZ);
}

}  // namespace Game
