#include "app/SceneLookBridge.h"

#include "engine/render/RenderSettings.h"
#include "game/remote/SceneLook.h"

namespace App {

using namespace Engine;

void SceneLookBridge::OnRender() {
    const Game::SceneLook* look = Game::CurrentSceneLook();
    if (!look) return;
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = look->fogEnabled;
    rs.fogColor = look->fogColor;
    rs.fogStartDistance = 45.0f;
    rs.fogEndDistance = 160.0f;
    if (!look->skybox) return;
    const Color top = look->skybox->top;
    const Color bottom = look->skybox->bottom;
    // A new material only when the colours change: the renderer keys its work on the material.
    if (applied && top == lastTop && bottom == lastBottom) return;
    const Color horizon = glm::mix(top, bottom, 0.65f);
    rs.skybox = Material::CreateSkybox(top, horizon, bottom, 0.8f);
    lastTop = top;
    lastBottom = bottom;
    applied = true;
}

}  // namespace App
