#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/FrameSystem.h"
#include "engine/tween/TweenTypes.h"

namespace Engine {

class Object;
namespace detail {
class TweenPool;
}

// Plays every tween of a World. It runs in the animation phase of the frame (after Update and the
// routines, before LateUpdate), giving each tween the scaled frame time, or the unscaled one for
// tweens marked SetUpdate(true). Get it with World::Current().System<TweenSystem>(); the Tweens
// functions do that for you.
class TweenSystem final : public FrameSystem {
public:
    // Tweens move things before the animators and particles of the same phase read them.
    static constexpr int SystemOrder = 100;

    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    int Order() const override { return SystemOrder; }
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

    // Tweens and sequences alive (a sequence's children count as part of it).
    int ActiveCount() const;
    // Kills the tweens whose target or owner is `targetOrOwner`; returns how many.
    int Kill(Object* targetOrOwner, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(Object* targetOrOwner) const;

    // For the handles: the system a handle names if it still exists, else null.
    static TweenSystem* Resolve(const TweenId& id);
    uint64_t Serial() const { return serial; }
    detail::TweenPool& Pool() { return *pool; }

private:
    std::unique_ptr<detail::TweenPool> pool;
    uint64_t serial;
};

}  // namespace Engine
