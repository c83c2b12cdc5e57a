/*
 * Provides the shared ground for the camera tests: a fresh world with the registered rig in it, a
 * fixed frame time, target and stepping helpers, and a log recorder. The fixture sets up global
 * state, namely screen size and singletons, before the rig is made and resets it afterwards, so
 * tests do not affect one another. Pointers held by the fixture belong to the world.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/Log.h"
#include "game/core/Singleton.h"
#include "game/presentation/camera/CameraManager.h"
#include "game/presentation/camera/CameraPrefabs.h"

namespace Game::Testing {

// Fixed so that a time in seconds maps to a known number of frames: half a second is 30 steps.
constexpr float Dt = 1.0f / 60.0f;

// The tolerance applies to each axis on its own, so the distance between the points may be
// somewhat larger.
inline void ExpectNear(const Engine::Vec3& a, const Engine::Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Collects what the game writes to the log while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, which is why copying is disabled. Levels other
        // than error and warning are dropped, and the text is copied into owned strings.
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(text);
            if (level == Engine::LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    // No earlier sink is remembered, so a capture made inside another one would end the outer
    // capture as well.
    ~LogCapture() { Engine::Log::ResetSink(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool HasError(std::string_view part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// A world with the game's camera rig in it, on a portrait phone screen unless a test says otherwise.
class CameraRigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetSize(540, 1170);
        // Singletons outlive a single test, so leftovers are cleared before the new rig brings its
        // own.
        VantorCore::Singleton::RemoveAll();
        // Comes before Instantiate, which looks the rig up by its prefab name.
        CameraPrefabs::Register();
        rig = Engine::Instantiate(CameraPrefabs::Rig);
        ASSERT_NE(rig, nullptr);
        manager = rig->GetComponentInChildren<CameraManager>();
        brain = rig->GetComponentInChildren<Engine::CameraBrain>();
        camera = rig->GetComponentInChildren<Engine::Camera>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(brain, nullptr);
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        // Runs while the world still exists, since members are destroyed after TearDown.
        VantorCore::Singleton::RemoveAll();
        Engine::Screen::SetSize(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    // The world keeps the object; the returned pointer is valid as long as that object is.
    Engine::Transform* MakeTarget(const std::string& name, const Engine::Vec3& at) {
        Engine::GameObject* go = world.CreateObject(name);
        go->GetTransform().SetPosition(at);
        return &go->GetTransform();
    }
    void Step(int frames = 1) { world.RunFrames(frames, Dt); }
    Engine::Vec3 View() const { return camera->GetTransform().Position(); }
    // Reads the child's own computed position, whether or not it is live. The state must have a
    // camera, as the lookup gives null otherwise.
    Engine::Vec3 ChildPosition(CameraStateHelper s) const {
        return manager->GetCameraByState(s)->State().position;
    }

    Engine::World world;
    Engine::GameObject* rig = nullptr;
    CameraManager* manager = nullptr;
    Engine::CameraBrain* brain = nullptr;
    Engine::Camera* camera = nullptr;
};

}  // namespace Game::Testing
