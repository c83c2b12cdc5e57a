#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"

namespace Engine {

// One scripted drag, in game screen pixels (origin bottom-left, y up): press at path.front() in
// frame `startFrame`, move along the polyline in `moveFrames` equal arc-length steps (one move per
// frame), stay still for `holdFrames` frames, then release at the end of the path (unless
// `release` is false). Frames count from the next frame the input system processes.
struct DragScript {
    int64_t fingerId = 0;
    std::vector<Vec2> path;
    int moveFrames = 10;
    int holdFrames = 0;
    int startFrame = 0;
    bool isMouse = false;
    bool release = true;
};

// Scripted input for tests and the autoplay: it feeds the input system through the same queue the
// platform uses, frame by frame, so scripted runs take exactly the code path of real ones. It runs
// in the input phase just before the input system.
//
//   auto& input = world.System<InputSystem>();
//   auto& synth = world.AddSystem<SyntheticInput>(input);
//   synth.Drag({100, 200}, {300, 200}, 20);
//   world.RunFrames(synth.PendingFrames());
class SyntheticInput final : public FrameSystem {
public:
    explicit SyntheticInput(InputSystem& input) : input(&input) {}

    int Order() const override { return InputSystem::SystemOrder - 1; }
    void OnInput() override;

    void Drag(const DragScript& script);
    void Drag(Vec2 from, Vec2 to, int moveFrames, int64_t fingerId = 0, int startFrame = 0);
    void Tap(Vec2 at, int64_t fingerId = 0, int startFrame = 0, int heldFrames = 1);
    void Press(Vec2 at, int64_t fingerId = 0, int atFrame = 0, bool isMouse = false);
    void Move(Vec2 to, int64_t fingerId = 0, int atFrame = 0, bool isMouse = false);
    void Release(Vec2 at, int64_t fingerId = 0, int atFrame = 0, bool isMouse = false);
    void Key(std::string name, bool down, int atFrame = 0);

    // Frames still to run before every scripted event has been handed over.
    int PendingFrames() const { return static_cast<int>(frames.size()); }
    bool Idle() const { return frames.empty(); }
    void Clear() { frames.clear(); }

    // The point at fraction t (0..1) of a polyline's length.
    static Vec2 PointAlong(const std::vector<Vec2>& path, float t);

    // One event as it is handed to the input system (pointer positions in game screen pixels).
    struct Step {
        bool isKey = false;
        int64_t fingerId = 0;
        Vec2 position{0.0f};
        RawPhase phase = RawPhase::Move;
        bool isMouse = false;
        std::string key;
        bool down = false;
    };

    // Called with every event in the frame it is handed over, so a run can be recorded and fed
    // back frame for frame.
    void SetTap(std::function<void(const Step&)> tap) { this->tap = std::move(tap); }
    // Hands `step` over in the next input phase, as the scripted calls do.
    void Queue(const Step& step) { Add(0, step); }

private:
    void Add(int frame, Step step);

    InputSystem* input;
    std::function<void(const Step&)> tap;
    std::vector<std::vector<Step>> frames;  // [0] is the next frame
    std::vector<std::vector<Step>> spareFrames;
};

}  // namespace Engine
