#pragma once

#include <string_view>
#include <vector>

#include "engine/camera/BlendDefinition.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Ref.h"

namespace Engine {

class VirtualCameraBase;

// A blend under way from one camera to another. The outgoing camera keeps moving while it is
// blended out; if a new blend starts in the middle of one, the picture at that moment is frozen
// and blended out instead.
class CameraBlend {
public:
    VirtualCameraBase* From() const { return from.Get(); }
    VirtualCameraBase* To() const { return to.Get(); }
    const BlendDefinition& Definition() const { return definition; }
    float Elapsed() const { return elapsed; }
    float Duration() const { return definition.time; }
    float Progress() const { return definition.time > 0 ? Clamp01(elapsed / definition.time) : 1.0f; }
    float Weight() const { return definition.Evaluate(Progress()); }

private:
    friend class CameraBlender;
    Ref<VirtualCameraBase> from;
    CameraState fromSnapshot;
    Ref<VirtualCameraBase> to;
    BlendDefinition definition;
    float elapsed = 0;
};

// Follows one live camera, blending whenever the live camera changes; shared by the brain and the
// state-driven rig.
class CameraBlender {
public:
    using BlendLookup = BlendDefinition (*)(const void* owner, const VirtualCameraBase& from,
                                            const VirtualCameraBase& to);

    // Updates the live camera (and one being blended out) and returns the picture. allowBlend
    // false makes a change of camera a cut (the owner itself just came back).
    CameraState Update(VirtualCameraBase* live, float deltaTime, bool allowBlend, const void* owner,
                       BlendLookup lookup);

    VirtualCameraBase* Live() const { return live.Get(); }
    bool IsBlending() const { return blending; }
    const CameraBlend* ActiveBlend() const { return blending ? &blend : nullptr; }
    bool HasPicture() const { return hasLast; }
    const CameraState& Picture() const { return last; }
    void Reset();

private:
    Ref<VirtualCameraBase> live;
    CameraBlend blend;
    bool blending = false;
    CameraState last;
    bool hasLast = false;
};

}  // namespace Engine
