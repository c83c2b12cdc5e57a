#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

class TweenSystem;

// What a tween does at the end of each loop but the last.
enum class LoopType : uint8_t {
    Restart,      // jump back to the start value
    Yoyo,         // play backwards to the start, then forwards again, ...
    Incremental,  // carry on from where the loop ended, adding the change again each loop
};

// How a rotation tween gets to its end.
enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the end rotation (slerp); 350° to 10° passes through 0°
    FastBeyond360,  // Euler angles interpolated as numbers, so 0° to 720° spins twice
    LocalAxisAdd,   // the value is added as Euler degrees about the object's own axes; never wraps
};

using TweenCallback = std::function<void()>;

// Names one tween in one TweenSystem. Both the system and the tween slot are generation-checked,
// so a handle that outlived its tween, or its World, answers "not active" and does nothing.
struct TweenId {
    TweenSystem* system = nullptr;
    uint64_t systemSerial = 0;
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a tween

    bool operator==(const TweenId&) const = default;
};

}  // namespace Engine
