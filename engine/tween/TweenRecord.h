#pragma once

// What the pool keeps for one tween. Split in two: the part the frame loop reads for every tween
// (TweenRecord) and the callbacks and setters it touches only when they exist (TweenCold).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace Engine::detail {

inline constexpr uint32_t NoParent = 0xffffffffu;

enum class SlotState : uint8_t { Free, Active, Killed };

enum class TweenKind : uint8_t {
    Value,  // a float or vector through a setter
    Position,
    LocalPosition,
    Scale,
    Rotation,
    LocalRotation,
    Jump,
    LocalJump,
    PunchPosition,  // local position
    PunchScale,
    PunchRotation,  // local Euler degrees
    Sequence,
};

// How a rotation's end value was given.
enum class RotationGoal : uint8_t { Euler, Quaternion, AxisAngle };

struct TweenRecord {
    uint32_t generation = 1;
    uint32_t revision = 0;  // moves on whenever the playhead is set, so callbacks can see re-entry
    uint32_t bornPass = 0;  // the update pass that created it (0: outside any pass)
    uint32_t parent = NoParent;
    SlotState state = SlotState::Free;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    RotationGoal rotationGoal = RotationGoal::Euler;
    uint8_t axisMask = 7;  // which of x, y, z a position or scale tween writes
    bool customEase = false;
    bool playing = true;
    bool startupDone = false;
    bool startFired = false;
    bool complete = false;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    bool fixedStart = false;  // the start value was given, not read from a getter
    bool hasTarget = false;
    bool hasLink = false;

    int loops = 1;
    float duration = 0;
    float delay = 0;
    float overshoot = DefaultOvershoot;
    float period = DefaultPeriod;
    float jumpPower = 0;
    int jumpCount = 1;
    float vibrato = 10;
    float elasticity = 1;

    double elapsedDelay = 0;
    double position = 0;  // seconds played since the delay, all loops together
    int64_t completedLoops = 0;

    Ref<Object> target;  // what Tweens::Kill finds it by; for Transform tweens, the Transform
    Ref<Object> link;    // the owner whose death kills it

    Vec4 given{0.0f};  // the end value as given at creation
    Vec4 start{0.0f};
    Vec4 end{0.0f};
    Vec4 change{0.0f};
    Quat startRotation{1, 0, 0, 0};
    Quat endRotation{1, 0, 0, 0};
    Vec4 last{0.0f};

    // Sequences.
    double sequenceTime = -1;  // where its children were last put; -1 before the first sweep
    int64_t sequenceLoop = 0;
    float lastInsertAt = 0;
};

struct SequenceItem {
    uint32_t index = 0;  // the child tween, when callback is empty
    uint32_t generation = 0;
    double at = 0;
    double length = 0;
    TweenCallback callback;
};

struct TweenCold {
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onStepComplete;
    TweenCallback onComplete;
    TweenCallback onKill;
    std::function<Vec4()> getter;
    std::function<void(const Vec4&)> setter;
    EaseFunction easeFunction;
    std::vector<SequenceItem> items;
};

}  // namespace Engine::detail
