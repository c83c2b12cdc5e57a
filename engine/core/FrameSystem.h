#pragma once

namespace Engine {

// A per-frame service (input, physics, tweens, animation, rendering) plugged into the frame loop.
// The loop calls each phase on every system in ascending Order(); see World::Frame for where the
// phases sit between the components' own hooks.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual int Order() const { return 0; }
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}  // before the components' FixedUpdate
    virtual void OnAnimate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}  // after routines
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
};

}  // namespace Engine
