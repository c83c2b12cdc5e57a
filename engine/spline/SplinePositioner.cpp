/*
 * Keeps an object's transform at a chosen place on a spline. The setters store a percent or a
 * distance; Apply turns it into a percent through GetPercent, evaluates the spline there and
 * writes position and rotation as the motion settings allow. Subscribe ties Apply to the spline's
 * Rebuilt event while the component is enabled.
 */
#include "engine/spline/SplinePositioner.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

void SplinePositioner::SetSpline(SplineComputer* newSpline) {
    spline = newSpline;
    if (Enabled()) Subscribe();
    Apply();
}

void SplinePositioner::SetMode(Mode value) {
    if (mode == value) return;
    // Keep the place the object is at, expressed the new way.
    if (value == Mode::Distance)
        distance = GetDistance();
    else
        percent = GetPercent();
    // Set last, because the getters above convert by the old mode; set first, they would return
    // the stale field of the new mode.
    mode = value;
    Apply();
}

void SplinePositioner::SetPercent(double value) {
    if (!std::isfinite(value)) return;
    mode = Mode::Percent;
    percent = Clamp(value, 0.0, 1.0);
    Apply();
}

void SplinePositioner::SetDistance(double metres) {
    if (!std::isfinite(metres)) return;
    mode = Mode::Distance;
    distance = std::max(0.0, metres);
    Apply();
}

double SplinePositioner::GetDistance() const {
    if (mode == Mode::Distance) return distance;
    SplineComputer* s = spline.Get();
    return s ? s->PercentToDistance(percent) : 0.0;
}

void SplinePositioner::Rebuild() {
    Apply();
}

void SplinePositioner::Apply() {
    SplineComputer* s = spline.Get();
    if (!s) return;
    result = s->Evaluate(GetPercent());
    Transform& t = GetTransform();
    if (motion.applyPosition) t.SetPosition(result.Offset(motion.offset));
    // The offset multiplies on the right, so it turns in the sample's own frame.
    if (motion.applyRotation) t.SetRotation(result.Rotation() * QuatFromEuler(motion.rotationOffset));
}

void SplinePositioner::Subscribe() {
    rebuiltConnection.Disconnect();
    if (SplineComputer* s = spline.Get()) rebuiltConnection = s->Rebuilt.Connect([this] { Apply(); });
}

void SplinePositioner::OnEnable() {
    Subscribe();
    Apply();
}

void SplinePositioner::OnDisable() {
    rebuiltConnection.Disconnect();
}

}  // namespace Engine
