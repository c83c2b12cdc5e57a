#pragma once

#include <string>
#include <vector>

#include "engine/camera/BlendDefinition.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Event.h"

namespace Engine {

// Sits on the real camera's object and films through one virtual camera at a time: the
// highest-priority enabled top-level virtual camera (the most recently enabled wins a tie; child
// cameras of a rig are the rig's business). When the live camera changes it blends with the
// custom blend for the pair of camera names, or its default blend. Each update it writes the
// picture into its own Transform (position, rotation with dutch) and keeps the lens for the
// renderer in CurrentLens().
//
// It updates after the frame's LateUpdates of objects created before it; a brain made before its
// targets can be switched to Manual and driven by whoever knows the targets are done.
class CameraBrain : public Component {
public:
    enum class UpdateMode { LateUpdate, Manual };

    const Lens& CurrentLens() const { return picture.lens; }
    const CameraState& CurrentState() const { return picture; }
    VirtualCameraBase* ActiveVirtualCamera() const { return blender.Live(); }

    // Its own blend, or else the one the live rig is doing among its children.
    bool IsBlending() const;
    const CameraBlend* ActiveBlend() const;

    const BlendDefinition& DefaultBlend() const { return defaultBlend; }
    void SetDefaultBlend(const BlendDefinition& blend) { defaultBlend = blend; }
    void AddCustomBlend(std::string from, std::string to, const BlendDefinition& blend);
    const std::vector<CustomBlend>& CustomBlends() const { return customBlends; }

    bool IgnoreTimeScale() const { return ignoreTimeScale; }
    void SetIgnoreTimeScale(bool value) { ignoreTimeScale = value; }
    UpdateMode Mode() const { return mode; }
    void SetMode(UpdateMode value) { mode = value; }

    // Picks the live camera and moves the view; LateUpdate calls it unless the mode is Manual.
    void ManualUpdate(float deltaTime);

    // (now live, previously live) whenever the live camera changes.
    Event<VirtualCameraBase*, VirtualCameraBase*> CameraActivated;

protected:
    void LateUpdate() override;
    void OnEnable() override;

private:
    VirtualCameraBase* ChooseCamera() const;
    static BlendDefinition Lookup(const void* owner, const VirtualCameraBase& from,
                                  const VirtualCameraBase& to);

    BlendDefinition defaultBlend;
    std::vector<CustomBlend> customBlends;
    CameraBlender blender;
    CameraState picture;
    bool ignoreTimeScale = false;
    UpdateMode mode = UpdateMode::LateUpdate;
    int64_t lastFrame = -2;
};

}  // namespace Engine
