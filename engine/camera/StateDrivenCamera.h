#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/BlendDefinition.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/VirtualCameraBase.h"

namespace Engine {

// A rig of child virtual cameras (the cameras on its direct child objects), one per named state.
// SetState picks the child for a state; the rig blends to it with the custom blend for that pair
// of states (or camera names) when there is one, else with its default blend. Children without
// targets of their own follow and look at the rig's targets.
//
// A state is mapped to a child with MapState; a state that was never mapped falls back to the
// child whose object has the state's name. When the current state has no usable child (none, or
// disabled) the rig films through its highest-priority enabled child.
class StateDrivenCamera : public VirtualCameraBase {
public:
    // Child cameras in hierarchy order (index = position among the children that are cameras).
    std::vector<VirtualCameraBase*> ChildCameras() const;

    void MapState(std::string stateName, VirtualCameraBase* child);
    // Returns false (and keeps the current state) for a state with no child.
    bool SetState(std::string_view stateName);
    const std::string& CurrentState() const { return currentState; }
    VirtualCameraBase* CameraForState(std::string_view stateName) const;
    // The state names mapped to a child, for blend lookups.
    std::vector<std::string_view> StatesOf(const VirtualCameraBase& child) const;

    const BlendDefinition& DefaultBlend() const { return defaultBlend; }
    void SetDefaultBlend(const BlendDefinition& blend) { defaultBlend = blend; }
    void SetDefaultBlendTime(float seconds) { defaultBlend.time = seconds; }
    const std::vector<CustomBlend>& CustomBlends() const { return customBlends; }
    void AddCustomBlend(std::string from, std::string to, const BlendDefinition& blend);
    void ClearCustomBlends() { customBlends.clear(); }

    VirtualCameraBase* LiveChild() const { return blender.Live(); }
    bool IsBlending() const override { return blender.IsBlending(); }
    const CameraBlend* ActiveBlend() const override { return blender.ActiveBlend(); }

    void ForceCameraPosition(const Vec3& position, const Quat& rotation) override;
    void OnTargetObjectWarped(Transform* target, const Vec3& delta) override;

protected:
    void ComputeState(float deltaTime, bool previousValid) override;

private:
    VirtualCameraBase* ChooseChild() const;
    static BlendDefinition Lookup(const void* owner, const VirtualCameraBase& from,
                                  const VirtualCameraBase& to);

    struct Instruction {
        std::string state;
        Ref<VirtualCameraBase> camera;
    };
    std::vector<Instruction> instructions;
    std::string currentState;
    BlendDefinition defaultBlend;
    std::vector<CustomBlend> customBlends;
    CameraBlender blender;
};

}  // namespace Engine
