/*
 * Calls Animator::Step once a frame, reading updateMode anew each time to pick the clock.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"

namespace Engine {

void AnimationSystem::OnAnimate(float deltaTime, float unscaledDeltaTime) {
    animators.ForEach([&](Animator& a) {
        a.Step(a.updateMode == Animator::UpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
    });
}

}  // namespace Engine
