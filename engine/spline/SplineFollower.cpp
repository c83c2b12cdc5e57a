/*
 * Keeps one percent along a spline and writes the matching sample to the object's transform. Timed
 * steps and direct jumps both change that percent first, then place the object through Apply, and
 * raise end events last, so handlers see the object already at its new place. Apply remembers the
 * last sample and placement, which makes repeated calls with nothing changed cheap. While enabled,
 * the follower also listens for the spline's Rebuilt event and places itself again at the same
 * percent.
 */
#include "engine/spline/SplineFollower.h"

#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/spline/SplinePercent.h"

namespace Engine {

void SplineFollower::SetSpline(SplineComputer* newSpline, double newPercent) {
    spline = newSpline;
    percent = SplinePercent::Clamp01(newPercent);
    // While disabled no handler is connected; OnEnable subscribes to whatever spline is set by
    // then.
    if (Enabled()) Subscribe();
    Rebuild();
}

double SplineFollower::GetDistance() const {
    SplineComputer* s = spline.Get();
    return s ? percent * s->Length() : 0.0;
}

// An event needs a real arrival: going from 0.4 to 1 raises OnEndReached, while setting 1 when
// already at 1 raises nothing.
void SplineFollower::SetPercent(double value, bool raiseEvents) {
    const double before = percent;
    percent = SplinePercent::Clamp01(value);
    Rebuild();
    if (!raiseEvents) return;
    if (percent >= 1.0 && before < 1.0) OnEndReached.Invoke(percent);
    if (percent <= 0.0 && before > 0.0) OnBeginningReached.Invoke(percent);
}

void SplineFollower::SetDistance(double metres, bool raiseEvents) {
    SplineComputer* s = spline.Get();
    SetPercent(s ? s->DistanceToPercent(metres) : 0.0, raiseEvents);
}

void SplineFollower::Move(double metres) {
    SplineComputer* s = spline.Get();
    // A NaN or infinite step is dropped here, before it can reach the stored percent.
    if (!s || !std::isfinite(metres)) return;
    const double length = s->Length();
    // Keeps the fmod and the division by length below from working with zero.
    if (!(length > 0.0)) return;
    // The sign combines with that of metres, so a negative distance under Backward travels towards
    // percent 1.
    const double sign = direction == SplineDirection::Forward ? 1.0 : -1.0;
    const double before = percent * length;
    double d = before + metres * sign;

    // Which end events to raise, decided before handlers run (they may move or re-point us).
    bool reachedEnd = false;
    bool reachedBeginning = false;
    switch (wrapMode) {
        case WrapMode::Default:
            if (d >= length) {
                // Comparing with the starting distance keeps a follower that is pushed against the
                // end from raising the event on every step.
                d = length;
                reachedEnd = before < length;
            } else if (d <= 0.0) {
                d = 0.0;
                reachedBeginning = before > 0.0;
            }
            break;
        case WrapMode::Loop:
            if (d >= length || d < 0.0) {
                reachedEnd = d >= length;
                reachedBeginning = d < 0.0;
                d = std::fmod(d, length);
                // fmod keeps the sign of d, so backward travel needs one more length: on a 10 m
                // spline, 4 m back from 1 m gives -3, then 7.
                if (d < 0.0) d += length;
            }
            break;
        case WrapMode::PingPong:
            // Fold the overshoot back; a step longer than the spline folds more than once.
            for (int guard = 0; (d > length || d < 0.0) && guard < 64; ++guard) {
                // On a 10 m spline, 25 m forward from 9 m gives 34, then -14, 14 and 6: three
                // folds, so the direction ends up reversed and both events are due, once each.
                if (d > length) {
                    d = 2.0 * length - d;
                    reachedEnd = true;
                } else {
                    d = -d;
                    reachedBeginning = true;
                }
                direction = direction == SplineDirection::Forward ? SplineDirection::Backward
                                                                  : SplineDirection::Forward;
            }
            // The loop stops after 64 folds, so a huge step may still be outside the spline here.
            d = Clamp(d, 0.0, length);
            // A step that lands exactly on an end never enters the loop, so its event is decided
            // here.
            if (d == length && before < length && !reachedEnd) reachedEnd = true;
            if (d == 0.0 && before > 0.0 && !reachedBeginning) reachedBeginning = true;
            break;
    }
    percent = SplinePercent::Clamp01(d / length);
    Apply();
    // Copied because the first handler may move the follower; both events then still carry the
    // percent this step reached.
    const double at = percent;
    if (reachedEnd) OnEndReached.Invoke(at);
    if (reachedBeginning) OnBeginningReached.Invoke(at);
}

void SplineFollower::Rebuild() {
    Apply();
}

const Quat& SplineFollower::OffsetRotation() {
    // Compared bit for bit: an offset that only reads equal (-0 and 0) is worked out anew.
    if (!offsetKnown || std::memcmp(&offsetEuler, &motion.rotationOffset, sizeof offsetEuler) != 0) {
        offsetEuler = motion.rotationOffset;
        offsetRotation = QuatFromEuler(offsetEuler);
        offsetKnown = true;
    }
    return offsetRotation;
}

void SplineFollower::Apply() {
    SplineComputer* s = spline.Get();
    // Without a spline the transform and the last result stay as they are.
    if (!s) return;
    // Asking the revision first brings the table up to date, as evaluating would.
    const uint64_t revision = s->Revision();
    const bool sameSample = sampleKnown && sampledOn == s && sampledRevision == revision &&
                            std::memcmp(&sampledPercent, &percent, sizeof percent) == 0;
    Transform& t = GetTransform();
    // Compared bit for bit, like the sample.
    if (sameSample && placedKnown && placedVersion == t.PlacementVersion() &&
        placedPosition == motion.applyPosition && placedRotation == motion.applyRotation &&
        std::memcmp(&placedOffset, &motion.offset, sizeof placedOffset) == 0 &&
        std::memcmp(&placedRotationOffset, &motion.rotationOffset, sizeof placedRotationOffset) == 0)
        return;
    if (!sameSample) {
        result = s->Evaluate(percent, tableHint);
        sampledOn = s;
        sampledRevision = revision;
        sampledPercent = percent;
        sampleKnown = true;
        // The cached rotation belonged to the previous sample.
        rotationKnown = false;
    }
    // Worked out on first need and kept for later calls, so a follower that applies only position
    // never pays for it.
    auto rotation = [&]() -> const Quat& {
        if (!rotationKnown) {
            sampleRotation = result.Rotation();
            rotationKnown = true;
        }
        return sampleRotation;
    };
    if (motion.applyPosition && motion.applyRotation) {
        t.SetPositionAndRotation(result.Offset(motion.offset), rotation() * OffsetRotation());
    } else if (motion.applyPosition) {
        t.SetPosition(result.Offset(motion.offset));
    } else if (motion.applyRotation) {
        t.SetRotation(rotation() * OffsetRotation());
    }
    // Worked out now, so that any later change to the transform (or a parent) moves its version on.
    t.LocalToWorldMatrix();
    placedKnown = true;
    // Must be read after the writes above, or the follower's own placement would look like an
    // outside change on the next call.
    placedVersion = t.PlacementVersion();
    placedOffset = motion.offset;
    placedRotationOffset = motion.rotationOffset;
    placedPosition = motion.applyPosition;
    placedRotation = motion.applyRotation;
}

void SplineFollower::Subscribe() {
    // Dropping the old connection first leaves at most one handler, on the current spline.
    rebuiltConnection.Disconnect();
    if (SplineComputer* s = spline.Get()) rebuiltConnection = s->Rebuilt.Connect([this] { Apply(); });
}

void SplineFollower::OnEnable() {
    Subscribe();
    // Catches up with rebuilds and setting changes that happened while disabled.
    Apply();
}

void SplineFollower::OnDisable() {
    rebuiltConnection.Disconnect();
}

void SplineFollower::Step(float deltaSeconds) {
    if (follow && spline.Get()) {
        Move(static_cast<double>(followSpeed) * static_cast<double>(deltaSeconds));
    } else {
        Apply();  // offsets may still change while standing still
    }
}

void SplineFollower::Update() {
    // The three frame callbacks test the same setting, so only the chosen one advances the
    // follower.
    if (updateMethod == UpdateMethod::Update) Step(Time::DeltaTime());
}

void SplineFollower::FixedUpdate() {
    if (updateMethod == UpdateMethod::FixedUpdate) Step(Time::FixedDeltaTime());
}

void SplineFollower::LateUpdate() {
    if (updateMethod == UpdateMethod::LateUpdate) Step(Time::DeltaTime());
}

}  // namespace Engine
