/*
 * Films through one child camera at a time: SetState stores a state name, ChooseChild turns it
 * into a child, and ComputeState gives that child to the blender and keeps the result as the rig's
 * own state. A brain can therefore read a rig like a single camera. The child list is rebuilt from
 * the hierarchy on each call, so no cached list has to be kept in step when children come and go.
 */
#include "engine/camera/StateDrivenCamera.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Log.h"

namespace Engine {

std::vector<VirtualCameraBase*> StateDrivenCamera::ChildCameras() const {
    std::vector<VirtualCameraBase*> out;
    for (Transform* child : GetTransform().Children()) {
        GameObject& go = child->GetGameObject();
        if (go.IsDestroying()) continue;
        if (auto* cam = go.GetComponent<VirtualCameraBase>()) out.push_back(cam);
    }
    return out;
}

void StateDrivenCamera::MapState(std::string stateName, VirtualCameraBase* child) {
    // Mapping a state again replaces its camera, so each state has one entry at most and the first
    // match in CameraForState is the only one.
    for (Instruction& i : instructions) {
        if (i.state == stateName) {
            i.camera = child;
            return;
        }
    }
    instructions.push_back({std::move(stateName), child});
}

VirtualCameraBase* StateDrivenCamera::CameraForState(std::string_view stateName) const {
    // A mapped state ends the search here even if its camera is null; the search by object name
    // serves unmapped states only.
    for (const Instruction& i : instructions)
        if (i.state == stateName) return i.camera.Get();
    for (VirtualCameraBase* c : ChildCameras())
        if (c->Name() == stateName) return c;
    return nullptr;
}

std::vector<std::string_view> StateDrivenCamera::StatesOf(const VirtualCameraBase& child) const {
    // The views point into the strings held by `instructions`, so use them before MapState adds
    // another entry.
    std::vector<std::string_view> out;
    for (const Instruction& i : instructions)
        if (i.camera.Get() == &child) out.push_back(i.state);
    return out;
}

bool StateDrivenCamera::SetState(std::string_view stateName) {
    if (!CameraForState(stateName)) {
        Log::Warning("camera rig \"" + Name() + "\" has no camera for state \"" + std::string(stateName) +
                     "\"");
        return false;
    }
    currentState = std::string(stateName);
    return true;
}

void StateDrivenCamera::AddCustomBlend(std::string from, std::string to, const BlendDefinition& blend) {
    customBlends.push_back({std::move(from), std::move(to), blend});
}

VirtualCameraBase* StateDrivenCamera::ChooseChild() const {
    if (!currentState.empty()) {
        VirtualCameraBase* c = CameraForState(currentState);
        // A disabled child is passed over without clearing the state, so the rig returns to it
        // once it is enabled again.
        if (c && c->IsActiveAndEnabled()) return c;
    }
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* c : ChildCameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        // The strict comparison lets the earlier child in the hierarchy win a tie: priorities 10,
        // 20, 20 pick the second child. Unlike in the brain, the activation serial plays no part.
        if (!best || c->Priority() > best->Priority()) best = c;
    }
    return best;
}

BlendDefinition StateDrivenCamera::Lookup(const void* owner, const VirtualCameraBase& from,
                                          const VirtualCameraBase& to) {
    // `owner` is the `this` that ComputeState passed to the blender.
    const auto* self = static_cast<const StateDrivenCamera*>(owner);
    return FindBlend(self->customBlends, self->defaultBlend, from.BlendNames(), to.BlendNames());
}

void StateDrivenCamera::ComputeState(float deltaTime, bool previousValid) {
    // The rig's own Transform stays put: moving it would drag its child cameras along.
    state = blender.Update(ChooseChild(), deltaTime, previousValid, this, &StateDrivenCamera::Lookup);
}

void StateDrivenCamera::ForceCameraPosition(const Vec3& position, const Quat& rotation) {
    // Every child is moved, so whichever one is chosen next carries on from this pose. The rig's
    // own state is set as well, for readers that come before the next update.
    for (VirtualCameraBase* c : ChildCameras()) c->ForceCameraPosition(position, rotation);
    state.position = position;
    state.rotation = rotation;
    forced = true;
}

void StateDrivenCamera::OnTargetObjectWarped(Transform* target, const Vec3& delta) {
    // Goes to every child because a child may be following the rig's target rather than one of its
    // own.
    for (VirtualCameraBase* c : ChildCameras()) c->OnTargetObjectWarped(target, delta);
}

}  // namespace Engine
