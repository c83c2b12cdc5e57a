#pragma once

#include <cstddef>

#include "engine/anim/RegisteredSet.h"
#include "engine/core/FrameSystem.h"

namespace Engine {

class ParticleSystem;

// Steps every enabled ParticleSystem in the animate phase, after the animators, in the order the
// systems were enabled.
class ParticleSystemUpdater final : public FrameSystem {
public:
    static constexpr int ExecutionOrder = 200;
    // Room for the systems of a level and its effect pools, so they join without asking the heap
    // as they come into play.
    static constexpr size_t ReservedSystems = 512;

    ParticleSystemUpdater() { systems.Reserve(ReservedSystems); }
    int Order() const override { return ExecutionOrder; }
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

    void Register(ParticleSystem* system, uint64_t ticket) { systems.Add(system, ticket); }
    size_t RegisteredCount() const { return systems.Size(); }

    // Whether anything draws particles (on until told otherwise). Off, the systems step only what
    // the game can observe (see ParticleSystem::Step) and skip moving, sizing, colouring and
    // spinning particles nobody sees. Whoever draws them says so before its first frame: particles
    // alive when it is switched back on keep the looks they were born with.
    void SetLooksNeeded(bool value) { looksNeeded = value; }
    bool LooksNeeded() const { return looksNeeded; }

    // Seeds for systems that ask for one of their own: different from system to system, and the
    // same sequence in every World, so a run replayed in a new World scatters its particles alike.
    uint32_t NextAutoSeed();

private:
    RegisteredSet<ParticleSystem> systems;
    uint32_t seedCounter = 0;
    bool looksNeeded = true;
};

}  // namespace Engine
