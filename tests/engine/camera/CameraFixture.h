/*
 * Shared ground for the camera tests: a world with one brain in it, helpers that add cameras and
 * targets, and a step of fixed length. A test sets up its objects, calls the step, then reads the
 * view, which is simply the position of the brain's object.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"

namespace Engine::Testing {

// Seconds per frame; a one-second blend takes 20 frames.
constexpr float Dt = 0.05f;

inline void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraFixture : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so nothing carries over. A derived fixture must call
    // it first to have the brain.
    void SetUp() override {
        brainObject = world.CreateObject("Main Camera");
        brain = brainObject->AddComponent<CameraBrain>();
    }
    VirtualCamera* MakeCamera(const std::string& name, const Vec3& at, int priority,
                              Transform* parent = nullptr) {
        GameObject* go = world.CreateObject(name, parent);
        go->GetTransform().SetPosition(at);
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->SetPriority(priority);
        return cam;
    }
    Transform* MakeTarget(const std::string& name, const Vec3& at) {
        GameObject* go = world.CreateObject(name);
        go->GetTransform().SetPosition(at);
        return &go->GetTransform();
    }
    void Step(int n = 1) { world.RunFrames(n, Dt); }
    Vec3 View() const { return brainObject->GetTransform().Position(); }

    World world;
    GameObject* brainObject = nullptr;
    CameraBrain* brain = nullptr;
};

}  // namespace Engine::Testing
