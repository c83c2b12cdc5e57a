#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/spline/CatmullRom.h"
#include "engine/spline/SplineMotion.h"
#include "engine/spline/SplinePercent.h"
#include "engine/spline/SplinePoint.h"
#include "engine/spline/SplineSample.h"

namespace Engine {

// A path through control points: a centripetal Catmull-Rom curve (see CatmullRom.h) that passes
// through every point, open or closed. Positions along it are given as a percent of its length
// (0..1, by distance, not by curve parameter), so equal steps in percent are equal steps in metres.
//
// Space: by default the points are world coordinates and the computer's Transform is ignored (the
// level loader hands over world points). With Space::Local they are local to the Transform, and the
// table follows the Transform: a move is picked up in Update and, at the latest, by the next query.
//
// Ends: an open spline extends its end tangents with mirrored phantom points, so a two-point spline
// is the exact straight segment. Travel clamps at the ends of an open spline and wraps round a
// closed one.
//
// Accuracy: an arc-length table samples each segment at most sampleSpacing metres apart (at least
// minSamplesPerSegment times); lengths are the sums of those chords. Positions are evaluated on the
// exact curve at a parameter interpolated from the table.
class SplineComputer : public Component {
public:
    enum class Space { World, Local };

    SplineComputer() = default;

    // Replacing the points rebuilds the table at once and raises Rebuilt.
    void SetPoints(std::vector<SplinePoint> points, bool closed = false);
    void SetPoints(const std::vector<Vec3>& positions, bool closed = false);
    const std::vector<SplinePoint>& GetPoints() const { return points; }
    int GetPointCount() const { return static_cast<int>(points.size()); }
    bool IsClosed() const { return closed; }
    void SetClosed(bool value);
    Space GetSpace() const { return space; }
    void SetSpace(Space value);
    // Metres between table entries (clamped to 0.01..100); rebuilds.
    void SetSampleSpacing(float metres);
    float SampleSpacing() const { return sampleSpacing; }

    // Rebuilds the table from the current points and raises Rebuilt.
    void Rebuild();
    Event<> Rebuilt;

    // Total length in metres; 0 with fewer than two distinct points. These few are asked by every
    // track object every frame, so they are written here where the compiler can fold them in.
    double Length() const {
        EnsureCurrent();
        return table.empty() ? 0.0 : table.back().distance;
    }
    // Length between two percents (order does not matter for the magnitude; to < from gives a
    // negative value). Percents are clamped to 0..1.
    double CalculateLength(double from = 0.0, double to = 1.0) const {
        const double length = Length();
        return (SplinePercent::Clamp01(to) - SplinePercent::Clamp01(from)) * length;
    }
    double PercentToDistance(double percent) const { return SplinePercent::Clamp01(percent) * Length(); }
    double DistanceToPercent(double metres) const {
        const double length = Length();
        if (!(length > 0.0)) return 0.0;
        return SplinePercent::Clamp01(metres / length);
    }
    // The percent `distance` metres from `fromPercent` in the given direction; clamped at the ends of
    // an open spline, wrapped round a closed one.
    double Travel(double fromPercent, double distance,
                  SplineDirection direction = SplineDirection::Forward) const;

    Vec3 EvaluatePosition(double percent) const;
    SplineSample Evaluate(double percent) const;
    // The same sample, looked up from where the last look-up with this hint landed: a follower
    // moves a few centimetres a frame, and the table entry it needs is the one it had or the next.
    SplineSample Evaluate(double percent, size_t& hint) const;
    // The nearest point of the curve to worldPoint (ties go to the smaller percent).
    SplineSample Project(const Vec3& worldPoint) const;
    // Changes whenever the curve's world shape may have changed (points, settings, or a local
    // spline's transform): a projection kept from an equal revision is still right.
    uint64_t Revision() const {
        EnsureCurrent();
        return revision;
    }

    // Samples evenly spread by distance, at most metresPerSample apart, both ends included; for
    // building road meshes. Empty when the spline has no length.
    std::vector<SplineSample> GetSamples(float metresPerSample) const;

    // World position of a control point (with Space::Local, through the Transform).
    Vec3 GetPointPosition(int index) const;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Entry {
        double u;         // segment index + parameter within it
        double distance;  // metres from the start
        Vec3 position;
    };
    struct Chunk {  // a run of entries with its bounding box, to prune projections
        Vec3 min, max;
        int first, last;  // entry indices, last inclusive (shared with the next chunk)
    };
    struct ChunkGroup {  // a run of chunks with the box round all of theirs, to prune whole runs
        Vec3 min, max;
        int first, last;  // chunk indices, last exclusive
    };
    // The box round every SpanChords chords from chord 0 on: inside a chunk that is looked at, the
    // chords of a span that is clearly farther than the best so far are passed over.
    struct Span {
        Vec3 min, max;
    };
    static constexpr int SpanChords = 8;

    void BuildTable() const;
    // A world-space spline with a built table is current; anything else takes the slow path.
    void EnsureCurrent() const {
        if (tableValid && space == Space::World) return;
        Refresh();
    }
    void Refresh() const;
    Vec3 WorldPoint(int index) const;
    int SegmentCount() const;
    double DistanceToU(double metres) const;
    double DistanceToU(double metres, size_t& hint) const;
    double UFromEntry(size_t upper, double metres) const;
    double UToDistance(double u, int hintEntry) const;
    SplineSample SampleAtU(double u, double percent) const;
    Vec3 PositionAtU(double u) const;

    std::vector<SplinePoint> points;
    bool closed = false;
    Space space = Space::World;
    float sampleSpacing = 0.25f;
    static constexpr int minSamplesPerSegment = 8;
    static constexpr int maxSamplesPerSegment = 4096;

    // The table is derived data; const queries may refresh it when a local spline has moved.
    mutable std::vector<CubicSegment> segments;
    mutable std::vector<Vec3> worldNormals;
    mutable std::vector<Entry> table;
    mutable std::vector<Chunk> chunks;
    mutable std::vector<ChunkGroup> chunkGroups;
    mutable std::vector<Span> spans;
    mutable size_t lastFirstChunk = 0;  // where the last projection began its walk
    mutable Mat4 builtWith{1.0f};
    mutable bool tableValid = false;
    mutable bool inRebuild = false;
    mutable uint64_t revision = 0;
};

}  // namespace Engine
