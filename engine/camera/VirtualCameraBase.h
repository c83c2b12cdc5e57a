#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {

class StateDrivenCamera;
class CameraBlend;

// Anything a CameraBrain can film through: a single virtual camera or a rig of them. It computes
// a CameraState when asked to (once a frame at most, and only while something is filming through
// it); a camera that sat out a frame starts again without damping, from where its targets are.
class VirtualCameraBase : public Component {
public:
    int Priority() const { return priority; }
    void SetPriority(int value) { priority = value; }

    // Targets of its own; when unset, those of the rig it sits in (if any).
    Transform* Follow() const;
    Transform* LookAt() const;
    void SetFollow(Transform* target) { follow = target; }
    void SetLookAt(Transform* target) { lookAt = target; }
    Transform* OwnFollow() const { return follow.Get(); }
    Transform* OwnLookAt() const { return lookAt.Get(); }

    // The rig this camera is a child camera of, or null for a top-level camera.
    StateDrivenCamera* ParentRig() const;

    const CameraState& State() const { return state; }
    // Moves the camera now; damping carries on from there at the next update.
    virtual void ForceCameraPosition(const Vec3& position, const Quat& rotation);
    // A target jumped by `delta` (a teleport, a level restart): keep the same framing without
    // damping across the jump.
    virtual void OnTargetObjectWarped(Transform* target, const Vec3& delta);

    // Names a blend can be chosen by: its state name in a rig, then its object's name.
    virtual std::vector<std::string_view> BlendNames() const;

    // Brings State() up to date for this frame. Called by a brain or a parent rig.
    void UpdateCamera(float deltaTime);
    virtual bool IsBlending() const { return false; }
    virtual const CameraBlend* ActiveBlend() const { return nullptr; }

    // When it was last enabled; of two live candidates with one priority the later one wins.
    uint64_t ActivationSerial() const { return activationSerial; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // previousValid is false on the first update after sitting out: no damping then.
    virtual void ComputeState(float deltaTime, bool previousValid) = 0;

    CameraState state;
    bool forced = false;  // ForceCameraPosition since the last update

private:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    int64_t lastUpdateFrame = -2;
    uint64_t activationSerial = 0;
    // The rig last found above this camera. Components are only ever appended to an object, so
    // while it lives, is not going away and still owns this camera's parent, it is the first rig
    // a fresh search of that parent would find.
    mutable Ref<StateDrivenCamera> knownRig;
};

// The enabled virtual cameras of a World, in the order they were enabled.
class CameraRegistry final : public FrameSystem {
public:
    void Add(VirtualCameraBase* camera);
    void Remove(VirtualCameraBase* camera);
    const std::vector<VirtualCameraBase*>& Cameras() const { return cameras; }
    uint64_t NextSerial() { return ++serial; }

private:
    std::vector<VirtualCameraBase*> cameras;
    uint64_t serial = 0;
};

}  // namespace Engine
