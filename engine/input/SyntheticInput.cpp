/*
 * Plays scripted pointer and key steps into an input system, one list of steps per frame. Press,
 * Move, Release and Key each add a step at a frame offset, and Drag and Tap are built from them.
 * OnInput queues the front list and drops it, so offsets count from the next list to be played.
 */
#include "engine/input/SyntheticInput.h"

#include <stdexcept>
#include <utility>

#include "engine/input/ScreenSpace.h"

namespace Engine {

void SyntheticInput::Add(int frame, Step step) {
    if (frame < 0) throw std::invalid_argument("synthetic input: frame offsets start at 0");
    // Lists of frames already played are used again: a finger held and moved every frame asks
    // nothing of the heap.
    while (static_cast<size_t>(frame) >= frames.size()) {
        if (spareFrames.empty()) {
            frames.emplace_back();
        } else {
            frames.push_back(std::move(spareFrames.back()));
            spareFrames.pop_back();
        }
    }
    frames[static_cast<size_t>(frame)].push_back(std::move(step));
}

void SyntheticInput::OnInput() {
    if (frames.empty()) return;
    const Vec2 size = input->ScreenSize();
    for (const Step& s : frames.front()) {
        if (tap) tap(s);
        if (s.isKey)
            input->QueueKey(s.key, s.down);
        else
            input->QueuePointer(s.fingerId, ScreenSpace::ToPlatform(s.position, size), s.phase, s.isMouse);
    }
    std::vector<Step> played = std::move(frames.front());
    // Moves every later list one frame closer, so offset 1 becomes 0.
    frames.erase(frames.begin());
    played.clear();
    spareFrames.push_back(std::move(played));
}

Vec2 SyntheticInput::PointAlong(const std::vector<Vec2>& path, float t) {
    if (path.empty()) return Vec2(0.0f);
    if (path.size() == 1) return path.front();
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += glm::length(path[i] - path[i - 1]);
    // Covers paths whose points all coincide, and a NaN length, before anything is divided.
    if (!(total > 0.0f)) return path.front();
    float remaining = Clamp01(t) * total;
    for (size_t i = 1; i < path.size(); ++i) {
        const float len = glm::length(path[i] - path[i - 1]);
        // For (0,0), (10,0), (10,30) and t 0.5, 20 of 40 units remain; the first leg uses 10, and
        // 10/30 of the second gives (10,10). The length test skips repeated points, which would
        // divide by zero.
        if (remaining <= len && len > 0.0f) return path[i - 1] + (path[i] - path[i - 1]) * (remaining / len);
        remaining -= len;
    }
    // Reached when rounding leaves a little distance over after the last leg.
    return path.back();
}

void SyntheticInput::Drag(const DragScript& script) {
    if (script.path.empty()) throw std::invalid_argument("synthetic input: a drag needs at least one point");
    if (script.moveFrames < 0 || script.holdFrames < 0)
        throw std::invalid_argument("synthetic input: frame counts cannot be negative");
    int frame = script.startFrame;
    Press(script.path.front(), script.fingerId, frame, script.isMouse);
    // Starts at 1 so that the last move lands on the end of the path. With zero move frames the
    // loop, and its division, is skipped.
    for (int k = 1; k <= script.moveFrames; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(script.moveFrames);
        Move(PointAlong(script.path, t), script.fingerId, frame + k, script.isMouse);
    }
    // With start 0, 4 moves and 2 hold frames, the moves fall on frames 1 to 4, 5 and 6 are
    // silent, and the release is on 7.
    frame += script.moveFrames + script.holdFrames + 1;
    if (script.release) Release(script.path.back(), script.fingerId, frame, script.isMouse);
}

void SyntheticInput::Drag(Vec2 from, Vec2 to, int moveFrames, int64_t fingerId, int startFrame) {
    DragScript s;
    s.fingerId = fingerId;
    s.path = {from, to};
    s.moveFrames = moveFrames;
    s.startFrame = startFrame;
    Drag(s);
}

void SyntheticInput::Tap(Vec2 at, int64_t fingerId, int startFrame, int heldFrames) {
    Press(at, fingerId, startFrame);
    // Zero held frames puts both steps in one list, press first because it was added first.
    Release(at, fingerId, startFrame + std::max(0, heldFrames));
}

void SyntheticInput::Press(Vec2 at, int64_t fingerId, int atFrame, bool isMouse) {
    Add(atFrame, Step{false, fingerId, at, RawPhase::Down, isMouse, {}, false});
}
void SyntheticInput::Move(Vec2 to, int64_t fingerId, int atFrame, bool isMouse) {
    Add(atFrame, Step{false, fingerId, to, RawPhase::Move, isMouse, {}, false});
}
void SyntheticInput::Release(Vec2 at, int64_t fingerId, int atFrame, bool isMouse) {
    Add(atFrame, Step{false, fingerId, at, RawPhase::Up, isMouse, {}, false});
}
void SyntheticInput::Key(std::string name, bool down, int atFrame) {
    // OnInput reads only the name and down flag of a key step; the pointer fields are filler.
    Add(atFrame, Step{true, 0, Vec2(0.0f), RawPhase::Move, false, std::move(name), down});
}

}  // namespace Engine
