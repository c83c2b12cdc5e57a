/*
 * Lists the enabled cameras, brings a camera's state up to date at most once a frame, and turns a
 * change of live camera into a cut or a timed blend. Cameras enter the registry in OnEnable and
 * leave it in OnDisable. CameraBlender::Update calls UpdateCamera on a camera before reading its
 * State(), and that leads to the subclass's ComputeState. Brains and rigs both use the blender, so
 * a rig's blend can run inside a brain's.
 */
#include "engine/camera/VirtualCameraBase.h"

#include <algorithm>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace Engine {

// ---- registry -------------------------------------------------------------------------------

void CameraRegistry::Add(VirtualCameraBase* camera) {
    if (std::find(cameras.begin(), cameras.end(), camera) == cameras.end()) cameras.push_back(camera);
}

void CameraRegistry::Remove(VirtualCameraBase* camera) {
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

// ---- camera ---------------------------------------------------------------------------------

StateDrivenCamera* VirtualCameraBase::ParentRig() const {
    GameObject* parent = GetGameObject().ParentObject();
    if (!parent) return nullptr;
    // The remembered rig counts only while it sits on the current parent, so a camera moved to
    // another parent searches again. Finding no rig is not remembered, and that search repeats on
    // each call.
    if (StateDrivenCamera* rig = knownRig.Get(); rig && !rig->IsDestroying() && &rig->GetGameObject() == parent)
        return rig;
    StateDrivenCamera* rig = parent->GetComponent<StateDrivenCamera>();
    knownRig = rig;
    return rig;
}

Transform* VirtualCameraBase::Follow() const {
    if (Transform* t = follow.Get()) return t;
    // The rig resolves its target the same way, so nested rigs pass targets down from the
    // outermost one.
    if (StateDrivenCamera* rig = ParentRig()) return rig->Follow();
    return nullptr;
}

Transform* VirtualCameraBase::LookAt() const {
    if (Transform* t = lookAt.Get()) return t;
    if (StateDrivenCamera* rig = ParentRig()) return rig->LookAt();
    return nullptr;
}

void VirtualCameraBase::ForceCameraPosition(const Vec3& position, const Quat& rotation) {
    state.position = position;
    state.rotation = rotation;
    GetTransform().SetPositionAndRotation(position, rotation);
    // Makes the next UpdateCamera treat the previous state as valid even after skipped frames, so
    // damping starts from this pose.
    forced = true;
}

void VirtualCameraBase::OnTargetObjectWarped(Transform*, const Vec3&) {}

std::vector<std::string_view> VirtualCameraBase::BlendNames() const {
    // The names are views of strings held elsewhere, meant for immediate lookup and not for
    // keeping.
    std::vector<std::string_view> names;
    if (StateDrivenCamera* rig = ParentRig()) {
        for (std::string_view s : rig->StatesOf(*this)) names.push_back(s);
    }
    names.push_back(Name());
    return names;
}

void VirtualCameraBase::UpdateCamera(float deltaTime) {
    const int64_t frame = Time::FrameCount();
    if (frame == lastUpdateFrame) return;  // already up to date: a brain and a rig may both ask
    const bool previousValid = forced || lastUpdateFrame == frame - 1;
    ComputeState(deltaTime, previousValid);
    // Cleared only after ComputeState, which still reads it.
    forced = false;
    lastUpdateFrame = frame;
}

void VirtualCameraBase::OnEnable() {
    auto& registry = World::Current().System<CameraRegistry>();
    // Each enable takes a new, higher serial, so switching a camera off and on again makes it win
    // ties.
    activationSerial = registry.NextSerial();
    registry.Add(this);
}

void VirtualCameraBase::OnDisable() {
    // Uses the lookups that can return null, since a camera may be disabled when there is no
    // current World or registry.
    if (World* w = World::TryCurrent())
        if (auto* registry = w->GetSystem<CameraRegistry>()) registry->Remove(this);
    // Makes the next update count as the first one, even if the camera is enabled again within the
    // same frame or the next.
    lastUpdateFrame = -2;
}

// ---- blender --------------------------------------------------------------------------------

void CameraBlender::Reset() {
    live.Reset();
    blending = false;
    hasLast = false;
}

CameraState CameraBlender::Update(VirtualCameraBase* next, float deltaTime, bool allowBlend,
                                  const void* owner, BlendLookup lookup) {
    VirtualCameraBase* previous = live.Get();
    bool started = false;  // a blend starts from its first picture: weight 0 in the frame it begins
    if (next != previous) {
        // A cut is the default; a definition is looked up only when there are two cameras, an
        // unbroken run of updates and a picture to start from.
        BlendDefinition def{BlendStyle::Cut, 0.0f};
        if (previous && next && allowBlend && hasLast) def = lookup(owner, *previous, *next);
        if (!def.IsCut()) {
            CameraBlend b;
            if (blending) {
                // `from` stays null here, so the new blend starts from a frozen picture and the
                // view does not jump when a blend is interrupted.
                b.fromSnapshot = last;  // the picture as it is, mid-blend
            } else {
                b.from = previous;
                b.fromSnapshot = previous->State();
            }
            b.to = next;
            b.definition = def;
            blend = b;
            blending = true;
            started = true;
        } else {
            blending = false;
        }
        live = next;
    }
    // The live camera is now null, so the next camera given will be cut to.
    if (!next) {
        blending = false;
        return last;
    }

    next->UpdateCamera(deltaTime);
    CameraState picture = next->State();
    if (blending) {
        // With a blend time of 0.5 and steps of 0.25, elapsed is 0, then 0.25, then 0.5, where the
        // blend ends and the new camera's picture is used unmixed.
        if (!started) blend.elapsed += deltaTime;
        // Within a microsecond of the end counts as the end, so float sums of frame times land on it.
        if (blend.elapsed >= blend.definition.time - 1e-6f) {
            blending = false;
        } else {
            CameraState fromState = blend.fromSnapshot;
            if (VirtualCameraBase* from = blend.from.Get();
                from && from != next && from->IsActiveAndEnabled()) {
                // The outgoing camera is kept up to date too, so it goes on following its targets
                // while it fades out.
                from->UpdateCamera(deltaTime);
                fromState = from->State();
                blend.fromSnapshot = fromState;  // if it goes away, hold its last picture
            }
            picture = CameraState::Lerp(fromState, picture, blend.Weight());
        }
    }
    // Stores the mixed picture, which is what an interrupting blend must start from.
    last = picture;
    hasLast = true;
    return picture;
}

}  // namespace Engine
