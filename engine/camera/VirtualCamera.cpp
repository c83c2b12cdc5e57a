/*
 * Computes the picture of a single follow and look-at camera. ComputeState settles the position
 * first, aims from that position, and adds the roll last. `position` and `aim` carry the damped
 * values from one update to the next without the roll; the Transform receives them as they are,
 * while the state also gets the dutch and the lens.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>
#include <cstring>

namespace Engine {

float VirtualCamera::DampRemaining(float deltaTime, float dampingSeconds) {
    // No damping leaves nothing of the gap, and no elapsed time leaves all of it. The negated
    // tests also catch NaN, which would otherwise reach the division.
    if (!(dampingSeconds > 0.0f) || !(deltaTime > 0.0f)) return dampingSeconds > 0.0f ? 1.0f : 0.0f;
    // ln(0.01): 1% of the gap is left after `dampingSeconds`
    return std::exp(-4.6051702f * deltaTime / dampingSeconds);
}

float VirtualCamera::KeptDamp::For(float dt, float dampingSeconds) {
    if (!known || std::memcmp(&deltaTime, &dt, sizeof dt) != 0 ||
        std::memcmp(&seconds, &dampingSeconds, sizeof dampingSeconds) != 0) {
        remaining = DampRemaining(dt, dampingSeconds);
        deltaTime = dt;
        seconds = dampingSeconds;
        known = true;
    }
    return remaining;
}

void VirtualCamera::Awake() {
    position = GetTransform().Position();
    aim = GetTransform().Rotation();
    state.position = position;
    state.rotation = aim;
    state.lens = lens;
}

Vec3 VirtualCamera::DesiredPosition() const {
    return DesiredPositionFor(Follow());
}

Vec3 VirtualCamera::DesiredPositionFor(const Transform* target) const {
    if (!target) return GetTransform().Position();
    if (binding == FollowBinding::TargetLocal) return target->Position() + target->Rotation() * followOffset;
    return target->Position() + followOffset;
}

void VirtualCamera::OnTargetObjectWarped(Transform* target, const Vec3& delta) {
    // Moving by the same delta keeps the remaining gap: a camera at 8 heading for 10 becomes 108
    // heading for 110 after a jump of 100.
    if (target && target == Follow()) {
        position += delta;
        state.position = position;
    }
}

void VirtualCamera::ComputeState(float dt, bool previousValid) {
    Transform& self = GetTransform();
    // ForceCameraPosition writes the state, not the damped values, so they are picked up here
    // before damping uses them.
    if (forced) {
        position = state.position;
        aim = state.rotation;
    }

    if (const Transform* target = Follow()) {
        const Vec3 desired = DesiredPositionFor(target);
        if (previousValid) {
            for (int axis = 0; axis < 3; ++axis) {
                const float keep = positionDamp[axis].For(dt, positionDamping[axis]);
                // From 0 towards 10 with a keep of 0.1, the axis lands on 9.
                position[axis] = desired[axis] + (position[axis] - desired[axis]) * keep;
            }
        } else {
            position = desired;
        }
    } else {
        position = forced ? position : self.Position();
    }

    Quat desiredAim = forced ? aim : self.Rotation();
    if (Transform* target = LookAt()) {
        const Vec3 toTarget = target->Position() - position;
        // A target almost at the camera's position gives no usable direction, so the rotation
        // chosen above stands.
        if (glm::length(toTarget) > 1e-5f) desiredAim = LookRotation(toTarget, worldUp);
        // The weight is the share of the old aim that is kept: 0 gives the desired aim, 1 leaves
        // the aim unchanged.
        aim = previousValid && aimDamping > 0.0f ? Slerp(desiredAim, aim, aimDamp.For(dt, aimDamping))
                                                 : desiredAim;
    } else {
        aim = desiredAim;
    }

    // The Transform shows where the camera is and where it aims; the roll lives in the state only,
    // so it is not applied again on the next update.
    self.SetPositionAndRotation(position, aim);
    state.position = position;
    // Multiplying on the right rolls about the camera's own z axis, not the world's.
    state.rotation = lens.dutch != 0.0f ? aim * AngleAxis(lens.dutch, Vec3(0, 0, 1)) : aim;
    state.lens = lens;
}

}  // namespace Engine
