#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace Game {

// The loading scene: marks the loading state, shows the loading canvas, waits, then loads the
// game scene.
class ScreenLoader : public Engine::Component {
public:
    void SetTargetSceneName(std::string name) { targetSceneName = std::move(name); }
    const std::string& TargetSceneName() const { return targetSceneName; }
    void SetDelayTime(float seconds) { delayTime = seconds; }
    // With canDelay the wait is the remote first-loading delay (default 1 s) instead of delayTime.
    void SetCanDelay(bool value) { canDelay = value; }
    void SetCanvas(Engine::GameObject* canvas) { canvasGO = canvas; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine LoadRoutine();

    std::string targetSceneName = "GameScene";
    float delayTime = 5.0f;
    bool canDelay = false;
    Engine::Ref<Engine::GameObject> canvasGO;
};

}  // namespace Game
