/*
 * Picks one camera from the world's CameraRegistry each update, hands it to the blender and writes
 * the returned picture into this object's Transform. ManualUpdate does the whole job, and
 * LateUpdate just supplies it with a time step. The blender remembers the live camera and calls
 * back through Lookup when a change of camera needs a blend definition.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/StateDrivenCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace Engine {

void CameraBrain::OnEnable() {
    // Gives CurrentState() a pose before the first update. With the blender reset there is no
    // previous camera, so the first one chosen is cut to.
    picture.position = GetTransform().Position();
    picture.rotation = GetTransform().Rotation();
    blender.Reset();
}

void CameraBrain::AddCustomBlend(std::string from, std::string to, const BlendDefinition& blend) {
    customBlends.push_back({std::move(from), std::move(to), blend});
}

bool CameraBrain::IsBlending() const {
    if (blender.IsBlending()) return true;
    VirtualCameraBase* live = blender.Live();
    return live && live->IsBlending();
}

const CameraBlend* CameraBrain::ActiveBlend() const {
    if (const CameraBlend* b = blender.ActiveBlend()) return b;
    VirtualCameraBase* live = blender.Live();
    return live ? live->ActiveBlend() : nullptr;
}

VirtualCameraBase* CameraBrain::ChooseCamera() const {
    World* world = World::TryCurrent();
    auto* registry = world ? world->GetSystem<CameraRegistry>() : nullptr;
    if (!registry) return nullptr;
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* c : registry->Cameras()) {
        // Rig children register themselves like other cameras, so they must be skipped here or
        // they would compete with their own rig.
        if (!c->IsActiveAndEnabled() || c->IsDestroying() || c->ParentRig()) continue;
        // With (priority, serial) of (10, 3), (10, 7) and (5, 9), the second camera wins.
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->ActivationSerial() > best->ActivationSerial()))
            best = c;
    }
    return best;
}

BlendDefinition CameraBrain::Lookup(const void* owner, const VirtualCameraBase& from,
                                    const VirtualCameraBase& to) {
    const auto* self = static_cast<const CameraBrain*>(owner);
    return FindBlend(self->customBlends, self->defaultBlend, from.BlendNames(), to.BlendNames());
}

void CameraBrain::LateUpdate() {
    if (mode == UpdateMode::LateUpdate)
        ManualUpdate(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void CameraBrain::ManualUpdate(float deltaTime) {
    const int64_t frame = Time::FrameCount();
    // A blend needs an unbroken run of updates: after one in frame 100, frames 100 and 101 may
    // blend, while frame 102 cuts.
    const bool continuing = lastFrame == frame - 1 || lastFrame == frame;
    lastFrame = frame;
    // Read before Update, which replaces the live camera.
    VirtualCameraBase* previous = blender.Live();
    VirtualCameraBase* next = ChooseCamera();
    if (!next) return;  // nothing to film through: the view stays where it is
    picture = blender.Update(next, deltaTime, continuing, this, &CameraBrain::Lookup);
    GetTransform().SetPositionAndRotation(picture.position, picture.rotation);
    // Raised last, so handlers already see the new picture and Transform.
    if (next != previous) CameraActivated.Invoke(next, previous);
}

}  // namespace Engine
