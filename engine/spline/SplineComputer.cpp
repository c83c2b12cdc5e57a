#include "engine/spline/SplineComputer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/spline/SplinePercent.h"

namespace Engine {

namespace {

[[gnu::always_inline]] inline float DistanceSquaredToBox(const Vec3& p, const Vec3& lo, const Vec3& hi) {
    const Vec3 q = glm::clamp(p, lo, hi);
    const Vec3 d = p - q;
    return glm::dot(d, d);
}

// Parameter of the point of segment ab closest to p, in 0..1.
float ClosestOnChord(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0.0f) return 0.0f;
    return static_cast<float>(SplinePercent::Clamp01(glm::dot(p - a, ab) / len2));
}

}  // namespace

void SplineComputer::SetPoints(std::vector<SplinePoint> newPoints, bool isClosed) {
    points = std::move(newPoints);
    closed = isClosed;
    Rebuild();
}

void SplineComputer::SetPoints(const std::vector<Vec3>& positions, bool isClosed) {
    std::vector<SplinePoint> converted(positions.begin(), positions.end());
    SetPoints(std::move(converted), isClosed);
}

void SplineComputer::SetClosed(bool value) {
    if (closed == value) return;
    closed = value;
    Rebuild();
}

void SplineComputer::SetSpace(Space value) {
    if (space == value) return;
    space = value;
    Rebuild();
}

void SplineComputer::SetSampleSpacing(float metres) {
    if (!std::isfinite(metres)) return;
    sampleSpacing = Clamp(metres, 0.01f, 100.0f);
    Rebuild();
}

void SplineComputer::Rebuild() {
    BuildTable();
    // A handler may query or even edit the spline; a nested rebuild raises its own event.
    Rebuilt.Invoke();
}

void SplineComputer::Awake() {
    if (!tableValid) BuildTable();
}

void SplineComputer::Update() {
    if (space == Space::Local) EnsureCurrent();
}

void SplineComputer::Refresh() const {
    if (!tableValid) {
        BuildTable();
        return;
    }
    if (space == Space::Local && GetTransform().LocalToWorldMatrix() != builtWith) {
        BuildTable();
        Rebuilt.Invoke();
    }
}

Vec3 SplineComputer::WorldPoint(int index) const {
    const Vec3& p = points[static_cast<size_t>(index)].position;
    return space == Space::Local ? GetTransform().TransformPoint(p) : p;
}

Vec3 SplineComputer::GetPointPosition(int index) const {
    if (index < 0 || index >= GetPointCount()) return Vec3(0.0f);
    return WorldPoint(index);
}

int SplineComputer::SegmentCount() const {
    const int n = GetPointCount();
    if (n < 2) return 0;
    return (closed && n >= 3) ? n : n - 1;
}

void SplineComputer::BuildTable() const {
    segments.clear();
    worldNormals.clear();
    table.clear();
    chunks.clear();
    chunkGroups.clear();
    spans.clear();
    lastFirstChunk = 0;
    tableValid = true;
    // Unique across every spline, so a new spline made where an old one stood never repeats it.
    static std::atomic<uint64_t> lastRevision{0};
    revision = ++lastRevision;
    if (space == Space::Local) builtWith = GetTransform().LocalToWorldMatrix();

    const int n = GetPointCount();
    if (n == 0) return;
    std::vector<Vec3> world(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) world[static_cast<size_t>(i)] = WorldPoint(i);
    worldNormals.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Vec3& nl = points[static_cast<size_t>(i)].normal;
        Vec3 w = (space == Space::Local && nl != Vec3(0.0f)) ? GetTransform().TransformDirection(nl) : nl;
        worldNormals[static_cast<size_t>(i)] = w;
    }

    const int segCount = SegmentCount();
    const bool loop = closed && n >= 3;
    auto at = [&](int i) -> Vec3 {
        if (loop) return world[static_cast<size_t>(((i % n) + n) % n)];
        if (i < 0) return 2.0f * world[0] - world[1];  // mirrored phantom: keeps the end tangent straight
        if (i >= n) return 2.0f * world[static_cast<size_t>(n - 1)] - world[static_cast<size_t>(n - 2)];
        return world[static_cast<size_t>(i)];
    };
    segments.reserve(static_cast<size_t>(segCount));
    for (int s = 0; s < segCount; ++s)
        segments.push_back(CubicSegment::CentripetalCatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2)));

    table.push_back({0.0, 0.0, world[0]});
    double distance = 0.0;
    for (int s = 0; s < segCount; ++s) {
        const CubicSegment& seg = segments[static_cast<size_t>(s)];
        // A coarse polyline estimate of the segment decides how finely to sample it.
        float estimate = 0.0f;
        Vec3 prev = seg.Position(0.0f);
        for (int k = 1; k <= 8; ++k) {
            const Vec3 p = seg.Position(static_cast<float>(k) / 8.0f);
            estimate += glm::length(p - prev);
            prev = p;
        }
        const int count = Clamp(static_cast<int>(std::ceil(estimate / sampleSpacing)), minSamplesPerSegment,
                                maxSamplesPerSegment);
        prev = table.back().position;
        for (int k = 1; k <= count; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(count);
            const Vec3 p = seg.Position(t);
            distance += static_cast<double>(glm::length(p - prev));
            table.push_back({static_cast<double>(s) + static_cast<double>(t), distance, p});
            prev = p;
        }
    }

    constexpr int chunkSize = 32;
    const int entries = static_cast<int>(table.size());
    for (int first = 0; first < entries - 1; first += chunkSize) {
        const int last = std::min(first + chunkSize, entries - 1);
        Chunk c{table[static_cast<size_t>(first)].position, table[static_cast<size_t>(first)].position, first,
                last};
        for (int i = first + 1; i <= last; ++i) {
            c.min = glm::min(c.min, table[static_cast<size_t>(i)].position);
            c.max = glm::max(c.max, table[static_cast<size_t>(i)].position);
        }
        chunks.push_back(c);
    }
    for (int first = 0; first < entries - 1; first += SpanChords) {
        const int last = std::min(first + SpanChords, entries - 1);
        Span span{table[static_cast<size_t>(first)].position, table[static_cast<size_t>(first)].position};
        for (int i = first + 1; i <= last; ++i) {
            span.min = glm::min(span.min, table[static_cast<size_t>(i)].position);
            span.max = glm::max(span.max, table[static_cast<size_t>(i)].position);
        }
        spans.push_back(span);
    }
    constexpr int groupSize = 16;
    const int chunkCount = static_cast<int>(chunks.size());
    for (int first = 0; first < chunkCount; first += groupSize) {
        const int last = std::min(first + groupSize, chunkCount);
        ChunkGroup g{chunks[static_cast<size_t>(first)].min, chunks[static_cast<size_t>(first)].max, first,
                     last};
        for (int i = first + 1; i < last; ++i) {
            g.min = glm::min(g.min, chunks[static_cast<size_t>(i)].min);
            g.max = glm::max(g.max, chunks[static_cast<size_t>(i)].max);
        }
        chunkGroups.push_back(g);
    }
}

double SplineComputer::Travel(double fromPercent, double distance, SplineDirection direction) const {
    const double length = Length();
    if (!(length > 0.0) || !std::isfinite(distance)) return SplinePercent::Clamp01(fromPercent);
    double d =
        SplinePercent::Clamp01(fromPercent) * length + (direction == SplineDirection::Forward ? distance : -distance);
    if (closed && SegmentCount() == GetPointCount()) {
        d = std::fmod(d, length);
        if (d < 0.0) d += length;
        return d / length;
    }
    return SplinePercent::Clamp01(d / length);
}

double SplineComputer::DistanceToU(double metres) const {
    if (table.size() < 2) return 0.0;
    auto it = std::upper_bound(table.begin(), table.end(), metres,
                               [](double m, const Entry& e) { return m < e.distance; });
    return UFromEntry(static_cast<size_t>(it - table.begin()), metres);
}

double SplineComputer::DistanceToU(double metres, size_t& hint) const {
    if (table.size() < 2) return 0.0;
    // The first entry beyond `metres`, as the binary search finds it: the hinted one or the next
    // when they bracket it (distances never decrease), else the search.
    const size_t n = table.size();
    auto brackets = [&](size_t i) {
        return i >= 1 && i < n && !(metres < table[i - 1].distance) && metres < table[i].distance;
    };
    size_t upper = hint;
    if (!brackets(upper)) {
        if (brackets(upper + 1)) {
            ++upper;
        } else {
            auto it = std::upper_bound(table.begin(), table.end(), metres,
                                       [](double m, const Entry& e) { return m < e.distance; });
            upper = static_cast<size_t>(it - table.begin());
        }
    }
    hint = upper;
    return UFromEntry(upper, metres);
}

double SplineComputer::UFromEntry(size_t upper, double metres) const {
    if (upper == 0) return 0.0;
    if (upper >= table.size()) return table.back().u;
    const Entry& hi = table[upper];
    const Entry& lo = table[upper - 1];
    const double span = hi.distance - lo.distance;
    const double f = span > 0.0 ? (metres - lo.distance) / span : 0.0;
    return lo.u + (hi.u - lo.u) * f;
}

double SplineComputer::UToDistance(double u, int hintEntry) const {
    if (table.size() < 2) return 0.0;
    size_t i = static_cast<size_t>(std::max(0, hintEntry));
    if (i >= table.size() - 1 || !(table[i].u <= u && u <= table[i + 1].u)) {
        auto it =
            std::upper_bound(table.begin(), table.end(), u, [](double v, const Entry& e) { return v < e.u; });
        if (it == table.begin()) return 0.0;
        if (it == table.end()) return table.back().distance;
        i = static_cast<size_t>(it - table.begin()) - 1;
    }
    const Entry& lo = table[i];
    const Entry& hi = table[i + 1];
    const double span = hi.u - lo.u;
    const double f = span > 0.0 ? (u - lo.u) / span : 0.0;
    return lo.distance + (hi.distance - lo.distance) * f;
}

Vec3 SplineComputer::PositionAtU(double u) const {
    if (segments.empty()) return table.empty() ? Vec3(0.0f) : table.front().position;
    const int last = static_cast<int>(segments.size()) - 1;
    int s = static_cast<int>(std::floor(u));
    s = Clamp(s, 0, last);
    const float t = static_cast<float>(SplinePercent::Clamp01(u - static_cast<double>(s)));
    return segments[static_cast<size_t>(s)].Position(t);
}

SplineSample SplineComputer::SampleAtU(double u, double percent) const {
    SplineSample sample;
    sample.percent = percent;
    if (segments.empty()) {
        if (!points.empty()) {
            sample.position = table.empty() ? WorldPoint(0) : table.front().position;
            sample.size = points.front().size;
        }
        return sample;
    }
    const int n = GetPointCount();
    const int last = static_cast<int>(segments.size()) - 1;
    const int s = Clamp(static_cast<int>(std::floor(u)), 0, last);
    const float t = static_cast<float>(SplinePercent::Clamp01(u - static_cast<double>(s)));
    const CubicSegment& seg = segments[static_cast<size_t>(s)];
    sample.position = seg.Position(t);

    Vec3 forward = seg.Derivative(t);
    if (!(glm::length(forward) > 1e-6f)) {
        // A stationary point of the parametrisation (coincident points): look at the neighbours.
        forward = PositionAtU(std::min(u + 1e-3, static_cast<double>(segments.size()))) -
                  PositionAtU(std::max(u - 1e-3, 0.0));
    }
    const float fl = glm::length(forward);
    forward = fl > 1e-9f ? forward / fl : Vec3(0, 0, 1);

    const int i1 = s;
    const int i2 = (s + 1) % n;
    const SplinePoint& a = points[static_cast<size_t>(i1)];
    const SplinePoint& b = points[static_cast<size_t>(i2)];
    const Vec3 worldUp(0, 1, 0);
    Vec3 na = worldNormals[static_cast<size_t>(i1)];
    Vec3 nb = worldNormals[static_cast<size_t>(i2)];
    if (na == Vec3(0.0f)) na = worldUp;
    if (nb == Vec3(0.0f)) nb = worldUp;
    Vec3 up = LerpUnclamped(na, nb, t);
    up -= forward * glm::dot(up, forward);  // tilt, not roll: keep only the part across the road
    float ul = glm::length(up);
    if (!(ul > 1e-5f)) {
        // Running straight up or down: take the axis that a pitch from +Z would give.
        up = glm::cross(forward, Vec3(1, 0, 0));
        ul = glm::length(up);
        if (!(ul > 1e-5f)) {
            up = Vec3(0, 0, -1);
            ul = 1.0f;
        }
    }
    up /= ul;
    const float twist = LerpUnclamped(a.twist, b.twist, t);
    if (twist != 0.0f) up = glm::normalize(AngleAxis(twist, forward) * up);

    sample.forward = forward;
    sample.up = up;
    sample.right = glm::normalize(glm::cross(up, forward));
    sample.size = LerpUnclamped(a.size, b.size, t);
    return sample;
}

Vec3 SplineComputer::EvaluatePosition(double percent) const {
    EnsureCurrent();
    const double length = table.empty() ? 0.0 : table.back().distance;
    return PositionAtU(DistanceToU(SplinePercent::Clamp01(percent) * length));
}

SplineSample SplineComputer::Evaluate(double percent) const {
    EnsureCurrent();
    const double p = SplinePercent::Clamp01(percent);
    const double length = table.empty() ? 0.0 : table.back().distance;
    return SampleAtU(DistanceToU(p * length), length > 0.0 ? p : 0.0);
}

SplineSample SplineComputer::Evaluate(double percent, size_t& hint) const {
    EnsureCurrent();
    const double p = SplinePercent::Clamp01(percent);
    const double length = table.empty() ? 0.0 : table.back().distance;
    return SampleAtU(DistanceToU(p * length, hint), length > 0.0 ? p : 0.0);
}

SplineSample SplineComputer::Project(const Vec3& worldPoint) const {
    EnsureCurrent();
    if (table.size() < 2 || chunks.empty()) return SampleAtU(0.0, 0.0);

    // Coarse: visit the chunk whose box is nearest first, so the rest are mostly pruned by their boxes.
    // A group's box holds its chunks' boxes, so no chunk is nearer than its group: a group no nearer
    // than the best so far is passed over whole, and the answer is the one a walk over every chunk
    // would give, ties and all.
    // That walk keeps the first chunk of the least distance. Starting from the chunk the last
    // projection chose (points asked one after another are mostly near each other) and keeping the
    // least distance with the lowest index picks the same chunk while passing over more groups.
    size_t firstChunk = 0;
    float firstBox = Infinity;
    if (lastFirstChunk < chunks.size()) {
        const float d = DistanceSquaredToBox(worldPoint, chunks[lastFirstChunk].min, chunks[lastFirstChunk].max);
        if (d < Infinity) firstBox = d, firstChunk = lastFirstChunk;
    }
    for (const ChunkGroup& g : chunkGroups) {
        const float gd = DistanceSquaredToBox(worldPoint, g.min, g.max);
        if (!(gd < firstBox) && !(gd == firstBox && static_cast<size_t>(g.first) < firstChunk)) continue;
        for (int ci = g.first; ci < g.last; ++ci) {
            const size_t c = static_cast<size_t>(ci);
            const float d = DistanceSquaredToBox(worldPoint, chunks[c].min, chunks[c].max);
            if (d < firstBox || (d == firstBox && c < firstChunk)) firstBox = d, firstChunk = c;
        }
    }
    lastFirstChunk = firstChunk;
    float best = Infinity;
    int bestEntry = 0;
    float bestF = 0.0f;
    // A span is passed over only when its box is farther than the best with room to spare (a
    // hundredth of a square metre and a percent), far beyond what rounding can take off a chord's
    // distance: none of its chords could have been the best, so the answer is the full walk's.
    auto clearlyFarther = [&](const Span& span) {
        return DistanceSquaredToBox(worldPoint, span.min, span.max) > best * 1.01f + 0.01f;
    };
    auto scan = [&](const Chunk& c) {
        for (int i = c.first; i < c.last;) {
            const int spanEnd = std::min((i / SpanChords + 1) * SpanChords, c.last);
            if (clearlyFarther(spans[static_cast<size_t>(i / SpanChords)])) {
                i = spanEnd;
                continue;
            }
            for (; i < spanEnd; ++i) {
                const Vec3& a = table[static_cast<size_t>(i)].position;
                const Vec3& b = table[static_cast<size_t>(i + 1)].position;
                const float f = ClosestOnChord(a, b, worldPoint);
                const Vec3 d = a + (b - a) * f - worldPoint;
                const float d2 = glm::dot(d, d);
                if (d2 < best) best = d2, bestEntry = i, bestF = f;
            }
        }
    };
    scan(chunks[firstChunk]);
    for (const ChunkGroup& g : chunkGroups) {
        if (DistanceSquaredToBox(worldPoint, g.min, g.max) > best) continue;
        for (int ci = g.first; ci < g.last; ++ci) {
            const size_t c = static_cast<size_t>(ci);
            if (c == firstChunk) continue;
            if (DistanceSquaredToBox(worldPoint, chunks[c].min, chunks[c].max) > best) continue;
            scan(chunks[c]);
        }
    }

    // Refine on the exact curve around the best chord: Newton steps on the slope of the squared
    // distance, in double precision. (A search on the distance itself cannot resolve better than
    // sqrt(float epsilon) times the distance, a millimetre at a few metres off the road.)
    const int last = static_cast<int>(table.size()) - 1;
    const double lo = table[static_cast<size_t>(std::max(bestEntry - 1, 0))].u;
    const double hi = table[static_cast<size_t>(std::min(bestEntry + 2, last))].u;
    const glm::dvec3 x(worldPoint);
    const int segLast = static_cast<int>(segments.size()) - 1;
    auto cost = [&](double at) {
        const int s = Clamp(static_cast<int>(std::floor(at)), 0, segLast);
        const CubicSegment& seg = segments[static_cast<size_t>(s)];
        const double t = Clamp(at - s, 0.0, 1.0);
        const glm::dvec3 pos =
            ((glm::dvec3(seg.a) * t + glm::dvec3(seg.b)) * t + glm::dvec3(seg.c)) * t + glm::dvec3(seg.d);
        return glm::dot(pos - x, pos - x);
    };
    double u =
        table[static_cast<size_t>(bestEntry)].u +
        (table[static_cast<size_t>(bestEntry + 1)].u - table[static_cast<size_t>(bestEntry)].u) * bestF;
    const double chordU = u;
    for (int iter = 0; iter < 8; ++iter) {
        const int s = Clamp(static_cast<int>(std::floor(u)), 0, segLast);
        const CubicSegment& seg = segments[static_cast<size_t>(s)];
        const double t = u - s;
        const glm::dvec3 a(seg.a), b(seg.b), c(seg.c), d(seg.d);
        const glm::dvec3 pos = ((a * t + b) * t + c) * t + d;
        const glm::dvec3 d1 = (3.0 * a * t + 2.0 * b) * t + c;
        const glm::dvec3 d2 = 6.0 * a * t + 2.0 * b;
        const double g = glm::dot(pos - x, d1);
        double gp = glm::dot(d1, d1) + glm::dot(pos - x, d2);
        if (!(gp > 1e-12)) gp = glm::dot(d1, d1);  // not convex here: fall back to a gradient step
        if (!(gp > 1e-12)) break;
        const double next = Clamp(u - g / gp, lo, hi);
        if (std::fabs(next - u) < 1e-12) {
            u = next;
            break;
        }
        u = next;
    }
    // Newton can be thrown off near sharp corners; the chord answer is kept if it is better.
    if (cost(chordU) < cost(u)) u = chordU;

    const double length = table.back().distance;
    const double distance = UToDistance(u, bestEntry);
    return SampleAtU(u, length > 0.0 ? SplinePercent::Clamp01(distance / length) : 0.0);
}

std::vector<SplineSample> SplineComputer::GetSamples(float metresPerSample) const {
    std::vector<SplineSample> out;
    const double length = Length();
    if (!(length > 0.0) || !(metresPerSample > 0.0f) || !std::isfinite(metresPerSample)) return out;
    const double wanted = std::ceil(length / static_cast<double>(metresPerSample));
    const int count = static_cast<int>(std::min(wanted, 1.0e6));
    out.reserve(static_cast<size_t>(count) + 1);
    for (int k = 0; k <= count; ++k) out.push_back(Evaluate(static_cast<double>(k) / count));
    return out;
}

}  // namespace Engine
