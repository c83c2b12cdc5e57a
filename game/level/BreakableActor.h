#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/IVantorObject.h"

namespace Game {

// Marks what can smash breakables (the ball): registered by instance id while enabled, so a
// breakable's trigger can recognise it, with the push its fragments get.
class BreakableActor : public Engine::Component, public VantorCore::IVantorObject {
public:
    BreakableActor() = default;
    BreakableActor(float explosionForce, float explosionRadius)
        : explosionForce(explosionForce), explosionRadius(explosionRadius) {}

    int32_t InstanceID() const override { return instanceId; }
    float ExplosionForce() const { return explosionForce; }
    float ExplosionRadius() const { return explosionRadius; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t instanceId = 0;
    float explosionForce = 15.0f;
    float explosionRadius = 7.0f;
};

}  // namespace Game
