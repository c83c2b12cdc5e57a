#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SyntheticInput.h"

namespace Engine::Testing {

// A world with an input system on a 1000 x 2000 screen and a recorder of every finger event.
class InputFixture : public ::testing::Test {
protected:
    static constexpr int Width = 1000;
    static constexpr int Height = 2000;

    struct Record {
        std::string kind;  // "down", "move", "up"
        Finger finger;
        int64_t frame;
    };

    void SetUp() override {
        input = &world.System<InputSystem>();
        input->SetScreenSize(Width, Height);
        synth = &world.AddSystem<SyntheticInput>(*input);
        subs += input->OnFingerDown.Connect([this](const Finger& f) { Log("down", f); });
        subs += input->OnFingerMove.Connect([this](const Finger& f) { Log("move", f); });
        subs += input->OnFingerUp.Connect([this](const Finger& f) { Log("up", f); });
    }

    void Log(const char* kind, const Finger& f) { records.push_back({kind, f, frame}); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.Frame(1.0f / 60.0f);
            ++frame;
        }
    }
    std::vector<Record> EventsOf(int64_t fingerId) const {
        std::vector<Record> out;
        for (const auto& r : records)
            if (r.finger.fingerId == fingerId) out.push_back(r);
        return out;
    }
    // Platform pixels (top-left origin) for a point given in game pixels (bottom-left origin).
    static Vec2 Platform(float x, float yUp) { return Vec2(x, static_cast<float>(Height) - yUp); }

    World world;
    InputSystem* input = nullptr;
    SyntheticInput* synth = nullptr;
    Subscriptions subs;
    std::vector<Record> records;
    int64_t frame = 0;
};

}  // namespace Engine::Testing
