#pragma once

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace Engine {

// The look of the world as a whole, changed at run time by the game (per-level fog colour and
// skybox, remote overrides). One set per process; tests call Reset between cases.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.62f, 0.83f, 1.0f, 1.0f};
    float fogStartDistance = 20.0f;  // linear fog, in world units from the camera
    float fogEndDistance = 120.0f;
    MaterialPtr skybox;  // a Skybox material, drawn by cameras that clear to the skybox
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    // The light used when the scene has no enabled Light component.
    Vec3 defaultLightDirection = glm::normalize(Vec3(-0.3f, -1.0f, 0.5f));  // the way the light travels
    Color defaultLightColor{1.0f, 0.96f, 0.9f, 1.0f};
    float defaultLightIntensity = 1.0f;

    static RenderSettings& Current();
    static void Reset();
};

}  // namespace Engine
