/*
 * Creates tweens and sequences in the current World's TweenSystem. Each creating function
 * allocates a record from the pool, stores the end value as it was given, and returns a handle
 * made of index and generation. The start value of a Transform or getter tween is not read here
 * but when the pool starts the tween, so the caller can still change settings through the handle
 * before the next update pass. The functions that kill or query look the system up without
 * requiring a World and answer 0 or false when there is none.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenSystem.h"

namespace Engine::Tweens {

namespace {

using detail::RotationGoal;
using detail::TweenKind;
using detail::TweenRecord;

// Shared by all Worlds and copied into each new tween by Make, so a change affects only tweens
// made later.
Ease defaultEase = Ease::OutQuad;

// What a creating function needs while it fills in a new tween. The references hold because the
// pool's chunks never move, but the slot can be recycled once the tween dies, so keep the handle
// and not this.
struct Made {
    TweenSystem& system;
    uint32_t index;
    TweenRecord& record;
    detail::TweenCold& cold;

    // The generation is copied into the handle, which is how it can later be told apart from
    // another tween in the same slot.
    Tween Handle() const { return Tween(TweenId{&system, system.Serial(), index, record.generation}); }
};

// The one place where records are allocated for this API. The record is already active and playing
// on return, but first moves on the next update pass, which leaves time to fill it in. Sequences
// do not take the default ease.
Made Make(TweenKind kind, float duration) {
    TweenSystem& system = System();
    detail::TweenPool& pool = system.Pool();
    const uint32_t index = pool.Allocate(kind, duration);
    TweenRecord& r = pool.Hot(index);
    if (kind != TweenKind::Sequence) r.ease = defaultEase;
    return Made{system, index, r, pool.Cold(index)};
}

// Sets both the Transform as target and its GameObject as link, so Kill and IsTweening can find
// the tween by either one. The hasTarget and hasLink flags belong with their references and must
// be set together with them.
Made MakeForTransform(TweenKind kind, Transform& transform, const Vec4& given, float duration) {
    Made m = Make(kind, duration);
    m.record.target = Ref<Object>(&transform);
    m.record.hasTarget = true;
    m.record.link = Ref<Object>(&transform.GetGameObject());
    m.record.hasLink = true;
    m.record.given = given;
    return m;
}

// axis is 0, 1 or 2 for x, y or z. For axis 1 the mask is 1 << 1 = 2, so only y is written and the
// zeros in the other components of given are never applied.
Tween Axis(TweenKind kind, Transform& transform, int axis, float value, float duration) {
    Vec4 given(0.0f);
    given[axis] = value;
    Made m = MakeForTransform(kind, transform, given, duration);
    m.record.axisMask = static_cast<uint8_t>(1u << axis);
    return m.Handle();
}

Tween Rotation(TweenKind kind, Transform& transform, const Vec3& euler, float duration, RotateMode mode) {
    Made m = MakeForTransform(kind, transform, Vec4(euler, 0.0f), duration);
    m.record.rotationGoal = RotationGoal::Euler;
    m.record.rotateMode = mode;
    return m.Handle();
}

Tween RotationQuaternion(TweenKind kind, Transform& transform, const Quat& q, float duration) {
    // The order is x, y, z, w, which Startup relies on when it rebuilds the quaternion.
    Made m = MakeForTransform(kind, transform, Vec4(q.x, q.y, q.z, q.w), duration);
    m.record.rotationGoal = RotationGoal::Quaternion;
    return m.Handle();
}

Tween Jump(TweenKind kind, Transform& transform, const Vec3& end, float power, int count, float duration) {
    Made m = MakeForTransform(kind, transform, Vec4(end, 0.0f), duration);
    // A power that is NaN or infinite becomes 0, leaving a plain move without hops.
    m.record.jumpPower = std::isfinite(power) ? power : 0.0f;
    m.record.jumpCount = std::max(1, count);
    return m.Handle();
}

Tween Punch(TweenKind kind, Transform& transform, const Vec3& punch, float duration, int vibrato,
            float elasticity) {
    Made m = MakeForTransform(kind, transform, Vec4(punch, 0.0f), duration);
    // The wave already has its own swing and fade, so the default ease is replaced to keep it from
    // being distorted.
    m.record.ease = Ease::Linear;
    // With vibrato 0 the sine would stay at 0 and nothing would move, so there is at least one
    // half swing.
    m.record.vibrato = static_cast<float>(std::max(1, vibrato));
    m.record.elasticity = std::isfinite(elasticity) ? Clamp01(elasticity) : 1.0f;
    return m.Handle();
}

}  // namespace

// Used on the creating path, which needs a current World. Kill and the queries go through
// TryCurrent instead.
TweenSystem& System() {
    return World::Current().System<TweenSystem>();
}

// No target or link is set here, so the tween is not tied to the life of anything the two
// functions capture.
Tween DoFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue,
              float duration) {
    Made m = Make(TweenKind::Value, duration);
    // The check must come before wrapping: a lambda around an empty function would itself count as
    // set, and calling it would throw. Left empty, the getter makes Startup begin from 0.
    if (getter) m.cold.getter = [g = std::move(getter)] { return Vec4(g(), 0, 0, 0); };
    if (setter) m.cold.setter = [s = std::move(setter)](const Vec4& v) { s(v.x); };
    m.record.given = Vec4(endValue, 0, 0, 0);
    return m.Handle();
}

// fixedStart makes Startup keep from as the start instead of asking a getter. If the tween is made
// relative, to is added to from.
Tween DoFloat(float from, float to, float duration, std::function<void(float)> onValue) {
    Made m = Make(TweenKind::Value, duration);
    if (onValue) m.cold.setter = [s = std::move(onValue)](const Vec4& v) { s(v.x); };
    m.record.fixedStart = true;
    m.record.start = Vec4(from, 0, 0, 0);
    m.record.given = Vec4(to, 0, 0, 0);
    return m.Handle();
}

// The two components travel in x and y of a Vec4, with z and w at 0, so all value tweens share one
// getter and setter type.
Tween DoVector(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, const Vec2& endValue,
               float duration) {
    Made m = Make(TweenKind::Value, duration);
    if (getter) m.cold.getter = [g = std::move(getter)] { return Vec4(g(), 0, 0); };
    if (setter) m.cold.setter = [s = std::move(setter)](const Vec4& v) { s(Vec2(v.x, v.y)); };
    m.record.given = Vec4(endValue, 0, 0);
    return m.Handle();
}

Tween DoVector(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& endValue,
               float duration) {
    Made m = Make(TweenKind::Value, duration);
    if (getter) m.cold.getter = [g = std::move(getter)] { return Vec4(g(), 0); };
    if (setter) m.cold.setter = [s = std::move(setter)](const Vec4& v) { s(Vec3(v.x, v.y, v.z)); };
    m.record.given = Vec4(endValue, 0);
    return m.Handle();
}

Tween DoVector(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, const Vec4& endValue,
               float duration) {
    Made m = Make(TweenKind::Value, duration);
    // The types already match, so the functions are moved in without a wrapper.
    if (getter) m.cold.getter = std::move(getter);
    if (setter) m.cold.setter = std::move(setter);
    m.record.given = endValue;
    return m.Handle();
}

Tween DoVector(const Vec3& from, const Vec3& to, float duration, std::function<void(const Vec3&)> onValue) {
    Made m = Make(TweenKind::Value, duration);
    if (onValue) m.cold.setter = [s = std::move(onValue)](const Vec4& v) { s(Vec3(v.x, v.y, v.z)); };
    m.record.fixedStart = true;
    m.record.start = Vec4(from, 0);
    m.record.given = Vec4(to, 0);
    return m.Handle();
}

// endValue is in world space; the local variants below are relative to the parent.
Tween DoMove(Transform& transform, const Vec3& endValue, float duration) {
    return MakeForTransform(TweenKind::Position, transform, Vec4(endValue, 0), duration).Handle();
}
Tween DoMoveX(Transform& transform, float endValue, float duration) {
    return Axis(TweenKind::Position, transform, 0, endValue, duration);
}
Tween DoMoveY(Transform& transform, float endValue, float duration) {
    return Axis(TweenKind::Position, transform, 1, endValue, duration);
}
Tween DoMoveZ(Transform& transform, float endValue, float duration) {
    return Axis(TweenKind::Position, transform, 2, endValue, duration);
}
Tween DoLocalMove(Transform& transform, const Vec3& endValue, float duration) {
    return MakeForTransform(TweenKind::LocalPosition, transform, Vec4(endValue, 0), duration).Handle();
}
Tween DoLocalMoveX(Transform& transform, float endValue, float duration) {
    return Axis(TweenKind::LocalPosition, transform, 0, endValue, duration);
}
Tween DoLocalMoveY(Transform& transform, float endValue, float duration) {
    return Axis(TweenKind::LocalPosition, transform, 1, endValue, duration);
}
Tween DoLocalMoveZ(Transform& transform, float endValue, float duration) {
    return Axis(TweenKind::LocalPosition, transform, 2, endValue, duration);
}

Tween DoScale(Transform& transform, const Vec3& endValue, float duration) {
    return MakeForTransform(TweenKind::Scale, transform, Vec4(endValue, 0), duration).Handle();
}
// The value is the scale to reach on all three axes, not a factor on the present one, unless the
// tween is made relative.
Tween DoScale(Transform& transform, float uniformEndValue, float duration) {
    return DoScale(transform, Vec3(uniformEndValue), duration);
}
Tween DoScaleX(Transform& transform, float endValue, float duration) {
    return Axis(TweenKind::Scale, transform, 0, endValue, duration);
}
Tween DoScaleY(Transform& transform, float endValue, float duration) {
    return Axis(TweenKind::Scale, transform, 1, endValue, duration);
}
Tween DoScaleZ(Transform& transform, float endValue, float duration) {
    return Axis(TweenKind::Scale, transform, 2, endValue, duration);
}

// From 0°, a y of 270° turns 90° backwards in Fast mode but 270° forwards in FastBeyond360.
// LocalAxisAdd takes the value as an amount to add.
Tween DoRotate(Transform& transform, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    return Rotation(TweenKind::Rotation, transform, eulerDegrees, duration, mode);
}
Tween DoLocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    return Rotation(TweenKind::LocalRotation, transform, eulerDegrees, duration, mode);
}
Tween DoRotateQuaternion(Transform& transform, const Quat& endValue, float duration) {
    return RotationQuaternion(TweenKind::Rotation, transform, endValue, duration);
}
Tween DoLocalRotateQuaternion(Transform& transform, const Quat& endValue, float duration) {
    return RotationQuaternion(TweenKind::LocalRotation, transform, endValue, duration);
}
// given carries the axis in x, y, z and the degrees in w. The turn is multiplied onto the right of
// the local rotation, which makes the axis the object's own, and 400° really turns 400°.
Tween DoRotateBy(Transform& transform, const Vec3& localAxis, float degrees, float duration) {
    Made m = MakeForTransform(TweenKind::LocalRotation, transform, Vec4(localAxis, degrees), duration);
    m.record.rotationGoal = RotationGoal::AxisAngle;
    m.record.rotateMode = RotateMode::LocalAxisAdd;
    return m.Handle();
}

// jumpPower is the height of each hop above the straight line to endValue. From y 0 to y 4 with
// power 3 and 2 hops, eased 0.25 gives 1 + 3 = 4.
Tween DoJump(Transform& transform, const Vec3& endValue, float jumpPower, int jumpCount, float duration) {
    return Jump(TweenKind::Jump, transform, endValue, jumpPower, jumpCount, duration);
}
Tween DoLocalJump(Transform& transform, const Vec3& endValue, float jumpPower, int jumpCount,
                  float duration) {
    return Jump(TweenKind::LocalJump, transform, endValue, jumpPower, jumpCount, duration);
}

// punch is the offset at full swing, added to the local position read at startup, not a place to
// go to.
Tween DoPunchPosition(Transform& transform, const Vec3& punch, float duration, int vibrato,
                      float elasticity) {
    return Punch(TweenKind::PunchPosition, transform, punch, duration, vibrato, elasticity);
}
Tween DoPunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(TweenKind::PunchScale, transform, punch, duration, vibrato, elasticity);
}
Tween DoPunchRotation(Transform& transform, const Vec3& punchDegrees, float duration, int vibrato,
                      float elasticity) {
    return Punch(TweenKind::PunchRotation, transform, punchDegrees, duration, vibrato, elasticity);
}

// A tween of no length and no setter, whose delay does the waiting and whose onComplete is the
// callback. A negative, NaN or infinite delay counts as 0, which still waits for the next update
// pass.
Tween DelayedCall(float delaySeconds, TweenCallback callback) {
    Made m = Make(TweenKind::Value, 0.0f);
    m.record.fixedStart = true;
    m.record.ease = Ease::Linear;
    m.record.delay = std::isfinite(delaySeconds) ? std::max(0.0f, delaySeconds) : 0.0f;
    m.cold.onComplete = std::move(callback);
    return m.Handle();
}

// Starts with duration 0 because it has no items yet. The id is built by hand since Handle returns
// a Tween, not a Sequence.
Sequence NewSequence() {
    Made m = Make(TweenKind::Sequence, 0.0f);
    return Sequence(TweenId{&m.system, m.system.Serial(), m.index, m.record.generation});
}

// With no current World or no tween system there is nothing to kill, so the answer is 0. This lets
// it be called while a World is closing or before one exists.
int Kill(Object* targetOrOwner, bool complete) {
    World* world = World::TryCurrent();
    TweenSystem* system = world ? world->GetSystem<TweenSystem>() : nullptr;
    return system ? system->Kill(targetOrOwner, complete) : 0;
}

int KillAll(bool complete) {
    World* world = World::TryCurrent();
    TweenSystem* system = world ? world->GetSystem<TweenSystem>() : nullptr;
    return system ? system->KillAll(complete) : 0;
}

int ActiveCount() {
    World* world = World::TryCurrent();
    TweenSystem* system = world ? world->GetSystem<TweenSystem>() : nullptr;
    return system ? system->ActiveCount() : 0;
}

bool IsTweening(Object* targetOrOwner) {
    World* world = World::TryCurrent();
    TweenSystem* system = world ? world->GetSystem<TweenSystem>() : nullptr;
    return system && system->IsTweening(targetOrOwner);
}

Ease DefaultEase() {
    return defaultEase;
}

// Unset is replaced by OutQuad, so defaultEase always holds an ease that Make can copy into a
// record.
void SetDefaultEase(Ease ease) {
    defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

}  // namespace Engine::Tweens
