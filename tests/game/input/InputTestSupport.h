#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SyntheticInput.h"
#include "engine/ui/UiSystem.h"
#include "game/input/InputManager.h"
#include "game/input/TouchEventArgs.h"

namespace InputTests {

using Engine::Vec2;
using Engine::Vec3;

// What an input manager raised, in order.
struct TouchRecord {
    enum class Kind { Start, Perform, End } kind;
    Vec2 position;
    float time;
};

class TouchRecorder {
public:
    explicit TouchRecorder(Game::InputManager& manager);
    std::vector<TouchRecord> records;
    int Count(TouchRecord::Kind kind) const;

private:
    Engine::Subscriptions subscriptions;
};

// A real world with the engine's input system on a portrait screen (1080 x 1920, origin
// bottom-left for the game) and scripted fingers; the registry, remote caches and loading flag
// start empty.
class InputFixture : public ::testing::Test {
protected:
    static constexpr int ScreenWidth = 1080;
    static constexpr int ScreenHeight = 1920;
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    Game::InputManager* MakeInputManager(bool initialize = true);
    // An interface canvas with a button across the bottom `height` pixels of the screen (game
    // coordinates y in [0, height)), hit-testable at once.
    void MakeBottomButton(float height);
    // Runs frames until every scripted event has been handed over, plus `extra` frames.
    void RunScript(int extra = 0);

    std::unique_ptr<Engine::World> world;
    Engine::InputSystem* input = nullptr;
    Engine::SyntheticInput* synth = nullptr;
};

}  // namespace InputTests
