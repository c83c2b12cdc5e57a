#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace TweenTests {

inline constexpr float FrameTime = 1.0f / 60.0f;

// A running World, a frame counter and a log the callbacks write into.
class TweenFixture : public ::testing::Test {
protected:
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            world.Frame(FrameTime);
        }
    }
    Engine::Transform& NewTransform(const char* name = "Target", Engine::Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->GetTransform();
    }
    // A callback that appends `what` to the log.
    Engine::TweenCallback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    Engine::TweenCallback NoteAt(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(frame)); };
    }

    Engine::World world;
    int frame = 0;
    std::vector<std::string> log;
};

}  // namespace TweenTests
