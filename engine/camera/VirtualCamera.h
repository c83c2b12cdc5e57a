#pragma once

#include "engine/camera/VirtualCameraBase.h"

namespace Engine {

// How a follow offset is read: along the world axes, or in the target's own frame (it turns with
// the target; scale is ignored).
enum class FollowBinding { World, TargetLocal };

// One virtual camera. With a follow target it sits at the target plus its offset, easing towards
// that spot with per-axis damping; without one it stays where its Transform is. With a look-at
// target it turns to face it (with optional aim damping); without one it keeps its Transform's
// rotation. Dutch rolls the result about the view direction.
//
// Damping is in seconds: the time to cover 99% of the distance to the desired spot, whatever the
// frame rate. 0 means no damping.
class VirtualCamera : public VirtualCameraBase {
public:
    const Vec3& FollowOffset() const { return followOffset; }
    void SetFollowOffset(const Vec3& offset) { followOffset = offset; }
    FollowBinding Binding() const { return binding; }
    void SetBinding(FollowBinding value) { binding = value; }
    const Vec3& PositionDamping() const { return positionDamping; }
    void SetPositionDamping(const Vec3& seconds) { positionDamping = glm::max(seconds, Vec3(0.0f)); }
    float AimDamping() const { return aimDamping; }
    void SetAimDamping(float seconds) { aimDamping = std::max(0.0f, seconds); }
    const Vec3& WorldUp() const { return worldUp; }
    void SetWorldUp(const Vec3& up) { worldUp = up; }

    const Lens& GetLens() const { return lens; }
    Lens& EditLens() { return lens; }
    void SetLens(const Lens& value) { lens = value; }

    // Where the follow target and offset put the camera this moment (its own position without one).
    Vec3 DesiredPosition() const;

    void OnTargetObjectWarped(Transform* target, const Vec3& delta) override;

    // The fraction of a gap that remains after dt seconds of damping d.
    static float DampRemaining(float deltaTime, float dampingSeconds);

protected:
    void Awake() override;
    void ComputeState(float deltaTime, bool previousValid) override;

private:
    // The share of a gap left after one frame, kept while the frame time and damping stay the same
    // (compared bit for bit, so it is always what DampRemaining gives).
    struct KeptDamp {
        float deltaTime = 0.0f;
        float seconds = 0.0f;
        float remaining = 0.0f;
        bool known = false;
        float For(float dt, float dampingSeconds);
    };

    Vec3 DesiredPositionFor(const Transform* target) const;

    Vec3 followOffset{0.0f, 0.0f, -10.0f};
    FollowBinding binding = FollowBinding::World;
    Vec3 positionDamping{0.0f};
    float aimDamping = 0.0f;
    Vec3 worldUp{0.0f, 1.0f, 0.0f};
    Lens lens;
    Vec3 position{0.0f};               // the damped position, without any dutch
    Quat aim{1.0f, 0.0f, 0.0f, 0.0f};  // the damped aim, without dutch
    KeptDamp positionDamp[3];
    KeptDamp aimDamp;
};

}  // namespace Engine
