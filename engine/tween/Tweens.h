#pragma once

// Making tweens. Each function creates a tween in the current World's TweenSystem, playing from the
// next animation phase; the start value is read from the target when the tween starts (after its
// delay). Transform tweens write through the Transform and are owned by its GameObject: destroying
// the object kills them (OnKill runs, OnComplete does not). The default ease is OutQuad.
//
//   Tweens::DoMove(t, Vec3(0, 2, 0), 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
//   Tweens::DoFloat(0.0f, 1.0f, 0.3f, [&](float a) { group.SetAlpha(a); });
//   Tweens::DoRotateBy(wheel, Vec3(0, 0, 1), 720.0f, 2.0f);  // two full turns

#include <functional>

#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Object;
class Transform;
class TweenSystem;

namespace Tweens {

// The current World's tween system (created on first use).
TweenSystem& System();

// Values.
Tween DoFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue,
              float duration);
// From a given start, handing each value to onValue (no getter needed).
Tween DoFloat(float from, float to, float duration, std::function<void(float)> onValue);
Tween DoVector(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, const Vec2& endValue,
               float duration);
Tween DoVector(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& endValue,
               float duration);
Tween DoVector(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, const Vec4& endValue,
               float duration);
Tween DoVector(const Vec3& from, const Vec3& to, float duration, std::function<void(const Vec3&)> onValue);

// Transform placement. The X/Y/Z forms animate one axis and leave the others to whoever else moves them.
Tween DoMove(Transform& transform, const Vec3& endValue, float duration);
Tween DoMoveX(Transform& transform, float endValue, float duration);
Tween DoMoveY(Transform& transform, float endValue, float duration);
Tween DoMoveZ(Transform& transform, float endValue, float duration);
Tween DoLocalMove(Transform& transform, const Vec3& endValue, float duration);
Tween DoLocalMoveX(Transform& transform, float endValue, float duration);
Tween DoLocalMoveY(Transform& transform, float endValue, float duration);
Tween DoLocalMoveZ(Transform& transform, float endValue, float duration);
// Local scale.
Tween DoScale(Transform& transform, const Vec3& endValue, float duration);
Tween DoScale(Transform& transform, float uniformEndValue, float duration);
Tween DoScaleX(Transform& transform, float endValue, float duration);
Tween DoScaleY(Transform& transform, float endValue, float duration);
Tween DoScaleZ(Transform& transform, float endValue, float duration);

// Rotation to Euler angles (degrees), world or local; see RotateMode.
Tween DoRotate(Transform& transform, const Vec3& eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DoRotateQuaternion(Transform& transform, const Quat& endValue, float duration);
Tween DoLocalRotateQuaternion(Transform& transform, const Quat& endValue, float duration);
// Turns the local rotation by `degrees` about `localAxis` (the object's own axis), never wrapping.
Tween DoRotateBy(Transform& transform, const Vec3& localAxis, float degrees, float duration);

// Hops to endValue: jumpCount parabolic hops of jumpPower metres above the straight path, along
// world up (DoLocalJump: the parent's up). The ease shapes the whole trip, hops included.
Tween DoJump(Transform& transform, const Vec3& endValue, float jumpPower, int jumpCount, float duration);
Tween DoLocalJump(Transform& transform, const Vec3& endValue, float jumpPower, int jumpCount, float duration);

// A punch towards `punch` (an offset: local metres, scale or Euler degrees) that swings back and
// forth `vibrato` half times, fading out, and ends exactly where it began. elasticity 0..1 says how
// far the swings back go past the start. Linear unless eased otherwise.
Tween DoPunchPosition(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DoPunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DoPunchRotation(Transform& transform, const Vec3& punchDegrees, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

// Calls `callback` after `delaySeconds` (scaled time unless SetUpdate(true)).
Tween DelayedCall(float delaySeconds, TweenCallback callback);

// An empty sequence to Append to.
Sequence NewSequence();

// Kills the tweens whose target or owner is `targetOrOwner`; returns how many were killed.
int Kill(Object* targetOrOwner, bool complete = false);
int KillAll(bool complete = false);
int ActiveCount();
bool IsTweening(Object* targetOrOwner);

// The ease of new tweens (sequences start Linear). OutQuad unless changed.
Ease DefaultEase();
void SetDefaultEase(Ease ease);

}  // namespace Tweens
}  // namespace Engine
