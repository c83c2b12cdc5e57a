#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace PresentationTests {

inline constexpr float Frame60 = 1.0f / 60.0f;

// A real world with the interface system on a portrait screen, the shell's prefabs registered, a
// private data folder and an empty service registry.
class PresentationFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine::Ui::UiSystem& Ui() { return world->System<Engine::Ui::UiSystem>(); }
    void Frames(int n) { world->RunFrames(n, Frame60); }
    // Presses and lifts a finger over the middle of the element, as drawn in the last frame.
    void Tap(const Engine::GameObject& element, int finger = 0);
    void Tap(Engine::Vec2 screenPoint, int finger = 0);

    std::filesystem::path dataFolder;
    std::unique_ptr<Engine::World> world;
};

}  // namespace PresentationTests
