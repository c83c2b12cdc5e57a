#pragma once

#include "engine/anim/RegisteredSet.h"
#include "engine/core/FrameSystem.h"

namespace Engine {

class ParticleSystem;

// Steps every enabled ParticleSystem in the animate phase, after the animators, in the order the
// systems were enabled.
class ParticleSystemUpdater final : public FrameSystem {
public:
    static constexpr int ExecutionOrder = 200;
    int Order() const override { return ExecutionOrder; }
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

    void Register(ParticleSystem* system, uint64_t ticket) { systems.Add(system, ticket); }
    size_t RegisteredCount() const { return systems.Size(); }

    // Seeds for systems that ask for one of their own: different from system to system, and the
    // same sequence in every World, so a run replayed in a new World scatters its particles alike.
    uint32_t NextAutoSeed();

private:
    RegisteredSet<ParticleSystem> systems;
    uint32_t seedCounter = 0;
};

}  // namespace Engine
