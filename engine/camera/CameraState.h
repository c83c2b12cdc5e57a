#pragma once

#include "engine/camera/Lens.h"
#include "engine/math/Math.h"

namespace Engine {

// Where a camera is, which way it looks (dutch included) and through what lens.
struct CameraState {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Lens lens;

    // Position and lens linearly, rotation along the shorter arc.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace Engine
