#pragma once

#include "engine/anim/RegisteredSet.h"
#include "engine/core/FrameSystem.h"

namespace Engine {

class Animator;

// Steps every enabled Animator in the animate phase, in the order they were enabled, with the scaled
// or unscaled frame time as each one asks.
class AnimationSystem final : public FrameSystem {
public:
    static constexpr int ExecutionOrder = 100;  // after tweens (order 0), before particles
    int Order() const override { return ExecutionOrder; }
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

    void Register(Animator* animator, uint64_t ticket) { animators.Add(animator, ticket); }
    size_t RegisteredCount() const { return animators.Size(); }

private:
    RegisteredSet<Animator> animators;
};

}  // namespace Engine
