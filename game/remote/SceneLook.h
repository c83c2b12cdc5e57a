#pragma once

// What the level's visual overrides change in the running world: fog and the gradient skybox.
// The renderer's own settings are not there yet, so the values live here, in a world-owned
// system the renderer (or the presentation layer that feeds it) reads each frame; when the
// renderer brings its settings, GeneralHelperRemote writes to them instead and this goes.
// Each World has its own look, so tests and simulations never see one another's.

#include <optional>
#include <string>

#include "engine/core/FrameSystem.h"
#include "engine/math/Color.h"

namespace Game {

// A gradient skybox as the renderer draws it: top colour at the zenith, bottom at the horizon.
struct SkyboxMaterial {
    std::string name;
    Engine::Color top = Engine::Colors::White;
    Engine::Color bottom = Engine::Colors::Gray;
};

struct SceneLook {
    bool fogEnabled = false;  // levels turn it on when they start
    Engine::Color fogColor = Engine::Colors::Gray;
    std::optional<SkyboxMaterial> skybox;  // none: the renderer's default sky
};

// Holds the look; it has no per-frame work of its own.
class SceneLookSystem final : public Engine::FrameSystem {
public:
    SceneLook look;
};

// The current world's look (made on first use), or none when no world is running.
SceneLook* CurrentSceneLook();

}  // namespace Game
