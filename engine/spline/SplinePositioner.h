#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMotion.h"
#include "engine/spline/SplineSample.h"

namespace Engine {

// Holds its object at one place on a spline. In Percent mode the place is a fraction of the length;
// in Distance mode it is metres from the start, so a wall 40 m down the road stays at 40 m when the
// road is edited. The object is placed again whenever the spline rebuilds.
class SplinePositioner : public Component {
public:
    enum class Mode { Percent, Distance };

    SplinePositioner() = default;
    ~SplinePositioner() override { rebuiltConnection.Disconnect(); }

    SplineMotion motion;

    SplineComputer* GetSpline() const { return spline.Get(); }
    void SetSpline(SplineComputer* newSpline);

    Mode GetMode() const { return mode; }
    void SetMode(Mode value);

    // Each places the object at once and switches the mode to match.
    void SetPercent(double value);
    void SetDistance(double metres);
    // Read by every detector on the road every frame: kept where the compiler can fold it in.
    double GetPercent() const {
        if (mode == Mode::Percent) return percent;
        SplineComputer* s = spline.Get();
        return s ? s->DistanceToPercent(distance) : 0.0;
    }
    double GetDistance() const;

    // Evaluates and places now.
    void Rebuild();
    const SplineSample& Result() const { return result; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Apply();

    Ref<SplineComputer> spline;
    Connection rebuiltConnection;
    Mode mode = Mode::Percent;
    double percent = 0.0;
    double distance = 0.0;
    SplineSample result;
};

}  // namespace Engine
