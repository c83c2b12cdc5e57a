#pragma once

#include <cstddef>
#include <cstdint>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMotion.h"
#include "engine/spline/SplineSample.h"

namespace Engine {

// Moves its object along a spline at followSpeed metres per second and places it on the sample it
// reaches: position (plus the motion offset in the sample's frame) and orientation (the sample's
// forward and up, plus the rotation offset). The orientation follows the spline's forward even when
// travelling backward, so a ball thrown back by a crash does not spin its camera round.
//
// Ends (wrapMode):
//   Default  - stops at the end it runs into. OnEndReached fires once when forward travel arrives at
//              percent 1, OnBeginningReached once when backward travel arrives at 0; moving off the
//              end (or setting the percent) re-arms them.
//   Loop     - carries on from the other end; the event of the end it passed fires on each wrap.
//   PingPong - turns round at each end (direction flips); the event of that end fires.
// Both events carry the percent the follower was left at.
class SplineFollower : public Component {
public:
    enum class WrapMode { Default, Loop, PingPong };
    enum class UpdateMethod { Update, FixedUpdate, LateUpdate };

    SplineFollower() = default;
    ~SplineFollower() override { rebuiltConnection.Disconnect(); }

    // Settings, read every step.
    float followSpeed = 1.0f;  // metres per second; a negative speed runs against `direction`
    SplineDirection direction = SplineDirection::Forward;
    bool follow = true;
    SplineMotion motion;
    WrapMode wrapMode = WrapMode::Default;
    UpdateMethod updateMethod = UpdateMethod::Update;

    Event<double> OnEndReached;
    Event<double> OnBeginningReached;

    SplineComputer* GetSpline() const { return spline.Get(); }
    // Moves to another spline (or none) at the given percent, placing the object at once. No end
    // events fire; both are re-armed.
    void SetSpline(SplineComputer* newSpline, double percent = 0.0);

    double GetPercent() const { return percent; }
    double GetDistance() const;
    // Jumps to a percent (or metres from the start) and places the object at once. With raiseEvents,
    // arriving at an end from elsewhere fires that end's event.
    void SetPercent(double value, bool raiseEvents = false);
    void SetDistance(double metres, bool raiseEvents = false);

    // Travels `metres` along the current direction (what each step does with speed x time).
    void Move(double metres);
    // Re-evaluates the sample at the current percent and places the object now (after the spline's
    // points changed, or after changing the motion offset outside a frame).
    void Rebuild();

    // The sample the follower stands on, without the motion offset.
    const SplineSample& Result() const { return result; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Step(float deltaSeconds);
    void Subscribe();
    void Apply();
    // The motion's rotation offset as a rotation, worked out again only when the offset changes
    // (it is set now and then, and the follower is placed every frame).
    const Quat& OffsetRotation();

    Ref<SplineComputer> spline;
    Vec3 offsetEuler{0.0f};
    Quat offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool offsetKnown = false;
    Connection rebuiltConnection;
    double percent = 0.0;
    SplineSample result;
    // What `result` was evaluated from: a follower standing still (or placed again after an offset
    // change) asks for the same sample, and the spline would answer it the same way.
    const SplineComputer* sampledOn = nullptr;
    uint64_t sampledRevision = 0;
    double sampledPercent = 0.0;
    bool sampleKnown = false;
    bool rotationKnown = false;
    Quat sampleRotation{1.0f, 0.0f, 0.0f, 0.0f};
    size_t tableHint = 0;  // where the last look-up landed in the spline's table
    // How the object was last placed, and its transform's placement version right after: when the
    // sample, the offsets and that version are all as they were, placing it again would write the
    // values it already holds.
    bool placedKnown = false;
    uint32_t placedVersion = 0;
    Vec2 placedOffset{0.0f};
    Vec3 placedRotationOffset{0.0f};
    bool placedPosition = false;
    bool placedRotation = false;
};

}  // namespace Engine
