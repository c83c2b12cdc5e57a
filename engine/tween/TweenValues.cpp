// What each kind of tween reads when it starts and writes as it plays.
#include <cmath>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/TweenPool.h"

namespace Engine::detail {

namespace {

// Startup uses this to reject kinds that have no Transform behind them.
bool UsesTransform(TweenKind kind) {
    return kind != TweenKind::Value && kind != TweenKind::Sequence;
}

// The cast is unchecked, so call it only for kinds that move a Transform. MakeForTransform stores
// the Transform as their target, while a Value tween's target need not be one.
Transform* TargetTransform(const TweenRecord& r) {
    return static_cast<Transform*>(r.target.Get());
}

Vec3 Xyz(const Vec4& v) {
    return Vec3(v.x, v.y, v.z);
}

// World or local space is decided here by the kind, and ApplyValue has to write back in the same
// space. Kinds without a vector of their own get zero.
Vec3 ReadVector(TweenKind kind, const Transform& t) {
    switch (kind) {
        case TweenKind::Position:
        case TweenKind::Jump:
            return t.Position();
        case TweenKind::LocalPosition:
        case TweenKind::LocalJump:
        case TweenKind::PunchPosition:
            return t.LocalPosition();
        case TweenKind::Scale:
        case TweenKind::PunchScale:
            return t.LocalScale();
        default:
            return Vec3(0.0f);
    }
}

// Every kind but Rotation reads the local rotation.
Quat ReadRotation(TweenKind kind, const Transform& t) {
    return kind == TweenKind::Rotation ? t.Rotation() : t.LocalRotation();
}

// Height of a hop at jump progress e (0..1) for `count` hops of height 1: a parabola per hop, which
// is the ease-out rise and ease-in fall of a thrown object.
float JumpArc(float e, int count) {
    // Clamping keeps an ease that overshoots on the ground instead of starting another hop. With
    // count 2, e = 0.25 gives x = 0.5 and u = 0.5, so the height is 1, the top of the first hop.
    const float x = Clamp01(e) * static_cast<float>(count);
    float u = x - std::floor(x);
    if (x >= static_cast<float>(count)) u = 0.0f;
    return 4.0f * u * (1.0f - u);
}

// The punch wave at progress t: `vibrato` half swings fading out linearly, the swings back past the
// start scaled by elasticity (0: never past the start, 1: as far as forwards). Ends exactly at 0.
float PunchWave(float t, float vibrato, float elasticity) {
    t = Clamp01(t);
    if (t >= 1.0f) return 0.0f;
    // With vibrato 10, t = 0.05 is the first forward peak, 1 * 0.95 = 0.95. At t = 0.15 the sine
    // is -1, and elasticity 0.5 makes that -0.5 * 0.85 = -0.425.
    float wave = std::sin(t * vibrato * Pi);
    if (wave < 0.0f) wave *= elasticity;
    return wave * (1.0f - t);
}

// Rotation by `turns` times the rotation from a to b (for Incremental loops of a Fast rotation).
Quat RepeatDelta(const Quat& a, const Quat& b, int64_t turns) {
    if (turns == 0) return Quat(1, 0, 0, 0);
    Quat delta = b * glm::inverse(a);
    // A quaternion and its negation are the same rotation. Taking the one with w >= 0 keeps the
    // angle at 180° or less, the same short way the slerp goes.
    if (delta.w < 0.0f) delta = -delta;
    const float angle = glm::angle(delta);
    // Written as a negation so that a NaN angle also ends here. A rotation this small has no
    // useful axis to repeat about.
    if (!(angle > 1e-7f)) return Quat(1, 0, 0, 0);
    return glm::angleAxis(angle * static_cast<float>(turns), glm::axis(delta));
}

// Slerp that may leave 0..1 (eases that overshoot swing past the end rotation and come back).
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    // Normalizing matters because glm blends nearly equal quaternions linearly, which can leave
    // the length slightly off 1.
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace

// Fixes the start from the target as it is now and derives the end and change that ApplyValue
// plays. It returns false when the Transform is gone. startupDone is set before anything can fail
// or call out, so ApplyFrom does nothing from then on.
bool TweenPool::Startup(uint32_t index) {
    TweenRecord& r = Hot(index);
    TweenCold& c = Cold(index);
    r.startupDone = true;
    if (r.kind == TweenKind::Sequence) return true;
    if (r.kind == TweenKind::Value) {
        // A start given at creation is kept. Without a getter the tween starts from zero.
        if (!r.fixedStart) r.start = c.getter ? c.getter() : Vec4(0.0f);
        // With start 2 and given 3, a relative tween ends at 5 (change 3) and an absolute one at 3
        // (change 1).
        r.end = r.relative ? r.start + r.given : r.given;
        r.change = r.end - r.start;
        r.last = r.start;
        return true;
    }
    Transform* t = TargetTransform(r);
    if (!t || !UsesTransform(r.kind)) return false;
    if (r.kind == TweenKind::Rotation || r.kind == TweenKind::LocalRotation) {
        r.startRotation = ReadRotation(r.kind, *t);
        const Vec3 given = Xyz(r.given);
        switch (r.rotationGoal) {
            case RotationGoal::Quaternion: {
                // given holds x, y, z, w, but the Quat constructor takes w first.
                const Quat q(r.given.w, r.given.x, r.given.y, r.given.z);
                // Multiplying on the right turns about the object's own axes.
                r.endRotation = r.relative ? r.startRotation * q : q;
                break;
            }
            case RotationGoal::AxisAngle:
                break;  // always relative: given is axis and degrees
            case RotationGoal::Euler:
                if (r.rotateMode == RotateMode::Fast) {
                    // The sum is turned into a quaternion, so whole turns are lost: a relative
                    // 270° from 0° plays as 90° backwards.
                    r.endRotation = r.relative ? QuatFromEuler(EulerAngles(r.startRotation) + given)
                                               : QuatFromEuler(given);
                } else if (r.rotateMode == RotateMode::FastBeyond360) {
                    r.start = Vec4(EulerAngles(r.startRotation), 0.0f);
                    r.end = r.relative ? r.start + Vec4(given, 0.0f) : Vec4(given, 0.0f);
                    r.change = r.end - r.start;
                } else {
                    // Only the change is needed, as ApplyValue multiplies it onto startRotation.
                    // The relative flag makes no difference here.
                    r.change = Vec4(given, 0.0f);
                }
                break;
        }
        return true;
    }
    if (r.kind == TweenKind::PunchRotation) {
        r.startRotation = t->LocalRotation();
        return true;
    }
    r.start = Vec4(ReadVector(r.kind, *t), 0.0f);
    if (r.kind == TweenKind::PunchPosition || r.kind == TweenKind::PunchScale) {
        r.end = r.start;  // a punch comes back where it began
        r.change = Vec4(0.0f);
        return true;
    }
    // For a single-axis tween the other components are meaningless: x to 5 from (1, 2, 3) gives
    // end (5, 0, 0). ApplyValue drops them through axisMask.
    r.end = r.relative ? r.start + r.given : r.given;
    r.end.w = 0.0f;
    r.change = r.end - r.start;
    return true;
}

// Turns a tween that has not started into one that plays from the given value to the present one.
// Startup reads the relative flag and the rotation mode, so both must be set before this call. A
// second call returns early, because startupDone is set, and so cannot swap the ends back.
void TweenPool::ApplyFrom(uint32_t index) {
    TweenRecord& r = Hot(index);
    if (r.state != SlotState::Active || r.startupDone) return;
    if (r.kind == TweenKind::Sequence || r.kind == TweenKind::PunchPosition ||
        r.kind == TweenKind::PunchScale || r.kind == TweenKind::PunchRotation)
        return;  // nothing to play backwards
    if (TargetGone(r) || !Startup(index)) return;
    if (r.kind == TweenKind::Rotation || r.kind == TweenKind::LocalRotation) {
        switch (r.rotationGoal) {
            case RotationGoal::AxisAngle:
                // For 90° the start moves 90° ahead and the tween then plays -90°, ending on the
                // rotation that was read.
                r.startRotation = r.startRotation * AngleAxis(r.given.w, Xyz(r.given));
                r.given.w = -r.given.w;
                break;
            case RotationGoal::Quaternion:
                std::swap(r.startRotation, r.endRotation);
                break;
            case RotationGoal::Euler:
                if (r.rotateMode == RotateMode::Fast) {
                    std::swap(r.startRotation, r.endRotation);
                } else if (r.rotateMode == RotateMode::FastBeyond360) {
                    std::swap(r.start, r.end);
                    r.change = r.end - r.start;
                } else {
                    r.startRotation = r.startRotation * QuatFromEuler(Xyz(r.change));
                    r.change = -r.change;
                }
                break;
        }
    } else {
        std::swap(r.start, r.end);
        r.change = r.end - r.start;
    }
    // Writes the new start at once, so the object does not show its old value until the next pass.
    ApplyValue(index, 0, 0.0f);
}

// Writes the value for one point of one loop. loop counts whole changes already added: start 10,
// change 4, loop 2 and eased 0.25 give 10 + 4 * 2.25 = 19.
void TweenPool::ApplyValue(uint32_t index, int64_t loop, float eased) {
    TweenRecord& r = Hot(index);
    const float progress = static_cast<float>(loop) + eased;
    if (r.kind == TweenKind::Value) {
        r.last = r.start + r.change * progress;
        TweenCold& c = Cold(index);
        if (c.setter) c.setter(r.last);
        return;
    }
    Transform* t = TargetTransform(r);
    if (!t) return;
    switch (r.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::Scale: {
            Vec3 v = Xyz(r.start + r.change * progress);
            // The axes not tweened are read again just before each write, so a DoMoveX and a
            // DoMoveY can run on one Transform without undoing each other.
            if (r.axisMask != 7) {
                const Vec3 current = ReadVector(r.kind, *t);
                for (int a = 0; a < 3; ++a)
                    if (!(r.axisMask & (1 << a))) v[a] = current[a];
            }
            r.last = Vec4(v, 0.0f);
            if (r.kind == TweenKind::Position)
                t->SetPosition(v);
            else if (r.kind == TweenKind::LocalPosition)
                t->SetLocalPosition(v);
            else
                t->SetLocalScale(v);
            return;
        }
        case TweenKind::Jump:
        case TweenKind::LocalJump: {
            Vec3 v = Xyz(r.start + r.change * progress);
            // The arc takes eased, not progress, so each loop hops the same way while the travel
            // underneath adds up.
            v.y += r.jumpPower * JumpArc(eased, r.jumpCount);
            r.last = Vec4(v, 0.0f);
            if (r.kind == TweenKind::Jump)
                t->SetPosition(v);
            else
                t->SetLocalPosition(v);
            return;
        }
        case TweenKind::PunchPosition:
        case TweenKind::PunchScale: {
            // The offset is always taken from the start and ignores loop, so punches do not pile
            // up.
            const Vec3 v = Xyz(r.start + r.given * PunchWave(eased, r.vibrato, r.elasticity));
            r.last = Vec4(v, 0.0f);
            if (r.kind == TweenKind::PunchPosition)
                t->SetLocalPosition(v);
            else
                t->SetLocalScale(v);
            return;
        }
        case TweenKind::PunchRotation: {
            const Quat q =
                r.startRotation * QuatFromEuler(Xyz(r.given) * PunchWave(eased, r.vibrato, r.elasticity));
            r.last = Vec4(q.x, q.y, q.z, q.w);
            t->SetLocalRotation(q);
            return;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            Quat q;
            if (r.rotationGoal == RotationGoal::AxisAngle) {
                // The angle is scaled as a number and never takes a shorter way: 90° at loop 1,
                // eased 0.5, is 135°.
                q = r.startRotation * AngleAxis(r.given.w * progress, Xyz(r.given));
            } else if (r.rotationGoal == RotationGoal::Quaternion || r.rotateMode == RotateMode::Fast) {
                q = SlerpUnclamped(r.startRotation, r.endRotation, eased);
                // The whole loops go on the left because RepeatDelta measures its turn as b *
                // inverse(a). For 0° to 90° at loop 2, eased 0.5, this is 180° after 45°, or 225°.
                if (loop != 0) q = RepeatDelta(r.startRotation, r.endRotation, loop) * q;
            } else if (r.rotateMode == RotateMode::FastBeyond360) {
                q = QuatFromEuler(Xyz(r.start + r.change * progress));
            } else {
                q = r.startRotation * QuatFromEuler(Xyz(r.change) * progress);
            }
            r.last = Vec4(q.x, q.y, q.z, q.w);
            if (r.kind == TweenKind::Rotation)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            return;
        }
        default:
            return;
    }
}

}  // namespace Engine::detail
