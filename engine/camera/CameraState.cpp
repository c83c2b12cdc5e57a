/*
 * Mixes two camera pictures by a weight held within 0 to 1, with the lens part handed on to
 * Lens::Lerp.
 */
#include "engine/camera/CameraState.h"

namespace Engine {

Lens Lens::Lerp(const Lens& a, const Lens& b, float t) {
    t = Clamp01(t);
    Lens out;
    out.fieldOfView = LerpUnclamped(a.fieldOfView, b.fieldOfView, t);
    // A flag has no in-between value: weight 0.49 still gives a's projection, 0.5 gives b's.
    out.orthographic = t < 0.5f ? a.orthographic : b.orthographic;
    out.orthographicSize = LerpUnclamped(a.orthographicSize, b.orthographicSize, t);
    out.nearClip = LerpUnclamped(a.nearClip, b.nearClip, t);
    out.farClip = LerpUnclamped(a.farClip, b.farClip, t);
    out.dutch = LerpUnclamped(a.dutch, b.dutch, t);
    return out;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    // Without the clamp a weight outside the range would push the position beyond a or b.
    t = Clamp01(t);
    CameraState out;
    out.position = LerpUnclamped(a.position, b.position, t);
    out.rotation = Slerp(a.rotation, b.rotation, t);
    out.lens = Lens::Lerp(a.lens, b.lens, t);
    return out;
}

}  // namespace Engine
