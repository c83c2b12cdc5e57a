#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/math/Color.h"

namespace App {

// Shows the level's look: the fog and gradient sky the level (and remote overrides) choose are
// handed to the renderer's settings each frame, just before it draws.
class SceneLookBridge final : public Engine::FrameSystem {
public:
    int Order() const override { return 900; }  // in the render phase, before the renderer
    void OnRender() override;

private:
    bool applied = false;
    Engine::Color lastTop{0.0f};
    Engine::Color lastBottom{0.0f};
};

}  // namespace App
