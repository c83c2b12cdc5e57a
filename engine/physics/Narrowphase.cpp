// Contact generation between world shapes. Spheres and capsules are both "a segment with a radius"
// (a sphere's segment has no length), so three routines cover every pair: segment-segment,
// segment-box and box-box (separating axes, with face clipping for resting boxes).
#include <cmath>

#include "engine/physics/Shape.h"

namespace Engine::detail {

namespace {

constexpr float Tiny = 1e-12f;

Vec3 ToLocal(const WorldShape& box, const Vec3& p) {
    const Vec3 d = p - box.center;
    return Vec3(glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2]));
}
Vec3 ToWorld(const WorldShape& box, const Vec3& l) {
    return box.center + box.axes[0] * l.x + box.axes[1] * l.y + box.axes[2] * l.z;
}

// Positive outside the box, negative inside (minus the distance to the nearest face).
float SignedDistanceLocal(const Vec3& l, const Vec3& h) {
    const Vec3 q = glm::clamp(l, -h, h);
    const Vec3 d = l - q;
    const float out = glm::dot(d, d);
    if (out > 0.0f) return std::sqrt(out);
    const Vec3 in = h - glm::abs(l);
    return -std::min(in.x, std::min(in.y, in.z));
}

// A ball of radius r at world point c against a box. Normal from the ball to the box.
bool BallBox(const Vec3& c, float r, const WorldShape& box, Vec3& normal, Vec3& point, float& depth) {
    const Vec3 l = ToLocal(box, c);
    const Vec3& h = box.halfExtents;
    const Vec3 q = glm::clamp(l, -h, h);
    const Vec3 diff = l - q;
    const float d2 = glm::dot(diff, diff);
    Vec3 outward;  // from the box surface towards the ball centre, local
    Vec3 surface;  // local point on the box surface
    if (d2 > 0.0f) {
        if (d2 > r * r) return false;
        const float dist = std::sqrt(d2);
        outward = diff / dist;
        surface = q;
        depth = r - dist;
    } else {
        const Vec3 in = h - glm::abs(l);
        int axis = 0;
        if (in.y < in[axis]) axis = 1;
        if (in.z < in[axis]) axis = 2;
        outward = Vec3(0.0f);
        outward[axis] = l[axis] >= 0.0f ? 1.0f : -1.0f;
        surface = l;
        surface[axis] = outward[axis] * h[axis];
        depth = r + in[axis];
    }
    const Vec3 n = box.axes[0] * outward.x + box.axes[1] * outward.y + box.axes[2] * outward.z;
    normal = -n;
    const Vec3 surfaceWorld = ToWorld(box, surface);
    point = (surfaceWorld + (c - n * r)) * 0.5f;
    return true;
}

bool SegmentSegment(const WorldShape& a, const WorldShape& b, Manifold& out) {
    float s = 0.0f, t = 0.0f;
    ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, s, t);
    const Vec3 ca = a.p0 + (a.p1 - a.p0) * s;
    const Vec3 cb = b.p0 + (b.p1 - b.p0) * t;
    const Vec3 d = cb - ca;
    const float rs = a.radius + b.radius;
    const float d2 = glm::dot(d, d);
    if (d2 > rs * rs) return false;
    const float dist = std::sqrt(d2);
    Vec3 n;
    if (dist > 1e-6f) {
        n = d / dist;
    } else {
        const Vec3 cc = b.center - a.center;
        const float l = glm::length(cc);
        n = l > 1e-6f ? cc / l : Vec3(0.0f, 1.0f, 0.0f);
    }
    const float depth = rs - dist;
    out.normal = n;
    out.count = 0;
    out.Add(ca + n * (a.radius - depth * 0.5f), depth);
    return true;
}

bool SegmentBox(const WorldShape& a, const WorldShape& box, Manifold& out) {
    out.count = 0;
    const Vec3 seg = a.p1 - a.p0;
    float best = 0.0f;
    if (glm::dot(seg, seg) > Tiny) {
        // The signed distance to a box is convex along a line: a golden-section search finds the
        // segment's deepest point, whether it grazes the box or passes through it.
        const float g = 0.6180339887f;
        float lo = 0.0f, hi = 1.0f;
        auto f = [&](float t) { return SignedDistanceLocal(ToLocal(box, a.p0 + seg * t), box.halfExtents); };
        float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        float f1 = f(x1), f2 = f(x2);
        for (int i = 0; i < 40; ++i) {
            if (f1 <= f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - g * (hi - lo);
                f1 = f(x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + g * (hi - lo);
                f2 = f(x2);
            }
        }
        best = (lo + hi) * 0.5f;
        // The ends are candidates too: a flat minimum (a capsule lying on a face) is searched badly.
        const float fb = f(best), f0 = f(0.0f), f1e = f(1.0f);
        if (f0 < fb && f0 <= f1e)
            best = 0.0f;
        else if (f1e < fb)
            best = 1.0f;
    }
    Vec3 n, p;
    float depth;
    if (!BallBox(a.p0 + seg * best, a.radius, box, n, p, depth)) return false;
    out.normal = n;
    out.Add(p, depth);
    if (glm::dot(seg, seg) > Tiny) {
        // A capsule lying along a face rests on both of its ends.
        for (float t : {0.0f, 1.0f}) {
            if (std::fabs(t - best) < 1e-3f) continue;
            Vec3 n2, p2;
            float d2;
            if (BallBox(a.p0 + seg * t, a.radius, box, n2, p2, d2) && glm::dot(n2, n) > 0.95f)
                out.Add(p2, d2);
        }
    }
    return true;
}

// Sutherland-Hodgman against one plane: keeps the points with dot(p, n) <= offset.
int ClipPolygon(const Vec3* in, int count, const Vec3& n, float offset, Vec3* out) {
    int w = 0;
    for (int i = 0; i < count; ++i) {
        const Vec3& a = in[i];
        const Vec3& b = in[(i + 1) % count];
        const float da = glm::dot(a, n) - offset;
        const float db = glm::dot(b, n) - offset;
        if (da <= 0.0f) out[w++] = a;
        if ((da <= 0.0f) != (db <= 0.0f)) {
            const float t = da / (da - db);
            out[w++] = a + (b - a) * t;
        }
        if (w >= 16) break;
    }
    return w;
}

bool BoxBox(const WorldShape& A, const WorldShape& B, Manifold& out) {
    const Vec3 T = B.center - A.center;
    const Vec3& ha = A.halfExtents;
    const Vec3& hb = B.halfExtents;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axes[static_cast<size_t>(i)], B.axes[static_cast<size_t>(j)]);
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    float bestPen = Infinity;
    int bestAxis = -1;
    Vec3 bestN(0.0f);
    // Faces of A, then faces of B, then edge pairs; a later kind must be clearly better to win, so
    // resting boxes keep a face normal rather than a near-equal edge one.
    for (int i = 0; i < 3; ++i) {
        const float pb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        const float dist = glm::dot(T, A.axes[static_cast<size_t>(i)]);
        const float pen = ha[i] + pb - std::fabs(dist);
        if (pen < 0.0f) return false;
        if (pen < bestPen) {
            bestPen = pen;
            bestAxis = i;
            bestN = A.axes[static_cast<size_t>(i)] * (dist < 0.0f ? -1.0f : 1.0f);
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float pa = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        const float dist = glm::dot(T, B.axes[static_cast<size_t>(j)]);
        const float pen = pa + hb[j] - std::fabs(dist);
        if (pen < 0.0f) return false;
        if (pen < bestPen * 0.999f - 1e-5f) {
            bestPen = pen;
            bestAxis = 3 + j;
            bestN = B.axes[static_cast<size_t>(j)] * (dist < 0.0f ? -1.0f : 1.0f);
        }
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vec3 L = glm::cross(A.axes[static_cast<size_t>(i)], B.axes[static_cast<size_t>(j)]);
            const float len = glm::length(L);
            if (len < 1e-4f) continue;  // parallel edges: the face axes already decide
            L /= len;
            float pa = 0.0f, pb = 0.0f;
            for (int k = 0; k < 3; ++k) {
                pa += ha[k] * std::fabs(glm::dot(A.axes[static_cast<size_t>(k)], L));
                pb += hb[k] * std::fabs(glm::dot(B.axes[static_cast<size_t>(k)], L));
            }
            const float dist = glm::dot(T, L);
            const float pen = pa + pb - std::fabs(dist);
            if (pen < 0.0f) return false;
            if (pen < bestPen * 0.95f - 1e-3f) {
                bestPen = pen;
                bestAxis = 6 + i * 3 + j;
                bestN = L * (dist < 0.0f ? -1.0f : 1.0f);
            }
        }

    out.normal = bestN;
    out.count = 0;
    if (bestAxis >= 6) {
        const int i = (bestAxis - 6) / 3, j = (bestAxis - 6) % 3;
        Vec3 pA = A.center, pB = B.center;
        for (int k = 0; k < 3; ++k) {
            const Vec3& ak = A.axes[static_cast<size_t>(k)];
            const Vec3& bk = B.axes[static_cast<size_t>(k)];
            if (k != i) pA += ak * (glm::dot(ak, bestN) > 0.0f ? ha[k] : -ha[k]);
            if (k != j) pB += bk * (glm::dot(bk, bestN) > 0.0f ? -hb[k] : hb[k]);
        }
        const Vec3 ea = A.axes[static_cast<size_t>(i)] * ha[i];
        const Vec3 eb = B.axes[static_cast<size_t>(j)] * hb[j];
        float s = 0.0f, t = 0.0f;
        ClosestSegmentSegment(pA - ea, pA + ea, pB - eb, pB + eb, s, t);
        const Vec3 ca = (pA - ea) + ea * (2.0f * s);
        const Vec3 cb = (pB - eb) + eb * (2.0f * t);
        out.Add((ca + cb) * 0.5f, bestPen);
        return true;
    }

    const bool refIsA = bestAxis < 3;
    const WorldShape& ref = refIsA ? A : B;
    const WorldShape& inc = refIsA ? B : A;
    const int face = refIsA ? bestAxis : bestAxis - 3;
    const Vec3 refN = refIsA ? bestN : -bestN;  // out of the reference face, towards the other box
    const size_t fi = static_cast<size_t>(face);
    const Vec3 refCenter = ref.center + refN * ref.halfExtents[face];
    const size_t ui = (fi + 1) % 3, vi = (fi + 2) % 3;
    const Vec3 u = ref.axes[ui], v = ref.axes[vi];
    const float hu = ref.halfExtents[static_cast<int>(ui)], hv = ref.halfExtents[static_cast<int>(vi)];

    // The incident face is the one of the other box that faces the reference face most.
    size_t k = 0;
    float bestDot = 0.0f;
    for (size_t c = 0; c < 3; ++c) {
        const float d = std::fabs(glm::dot(inc.axes[c], refN));
        if (d > bestDot) {
            bestDot = d;
            k = c;
        }
    }
    const float sgn = glm::dot(inc.axes[k], refN) > 0.0f ? -1.0f : 1.0f;
    const Vec3 incCenter = inc.center + inc.axes[k] * (sgn * inc.halfExtents[static_cast<int>(k)]);
    const Vec3 iu = inc.axes[(k + 1) % 3] * inc.halfExtents[static_cast<int>((k + 1) % 3)];
    const Vec3 iv = inc.axes[(k + 2) % 3] * inc.halfExtents[static_cast<int>((k + 2) % 3)];
    Vec3 polyA[16] = {incCenter + iu + iv, incCenter - iu + iv, incCenter - iu - iv, incCenter + iu - iv};
    Vec3 polyB[16];
    int n = 4;
    n = ClipPolygon(polyA, n, u, glm::dot(refCenter, u) + hu, polyB);
    n = ClipPolygon(polyB, n, -u, -glm::dot(refCenter, u) + hu, polyA);
    n = ClipPolygon(polyA, n, v, glm::dot(refCenter, v) + hv, polyB);
    n = ClipPolygon(polyB, n, -v, -glm::dot(refCenter, v) + hv, polyA);
    for (int c = 0; c < n; ++c) {
        const float depth = glm::dot(refCenter - polyA[c], refN);
        if (depth >= 0.0f) out.Add(polyA[c] + refN * (depth * 0.5f), depth);
    }
    if (out.count == 0) out.Add((A.center + B.center) * 0.5f, bestPen);  // numerically lost: keep one
    return true;
}

}  // namespace

Bounds WorldShape::ComputeBounds() const {
    switch (type) {
        case ShapeType::Sphere:
            return {center - Vec3(radius), center + Vec3(radius)};
        case ShapeType::Capsule:
            return {glm::min(p0, p1) - Vec3(radius), glm::max(p0, p1) + Vec3(radius)};
        case ShapeType::Box: {
            const Vec3 e = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                           glm::abs(axes[2]) * halfExtents.z;
            return {center - e, center + e};
        }
    }
    return {center, center};
}

Vec3 ClosestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    if (l2 <= Tiny) return a;
    return a + ab * Clamp01(glm::dot(p - a, ab) / l2);
}

void ClosestSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, float& s,
                           float& t) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    if (a <= Tiny && e <= Tiny) {
        s = t = 0.0f;
        return;
    }
    if (a <= Tiny) {
        s = 0.0f;
        t = Clamp01(f / e);
        return;
    }
    const float c = glm::dot(d1, r);
    if (e <= Tiny) {
        t = 0.0f;
        s = Clamp01(-c / a);
        return;
    }
    const float b = glm::dot(d1, d2);
    const float denom = a * e - b * b;
    // Parallel segments: any s works; the middle of the overlap would be nicer, zero is stable.
    s = denom > Tiny * a * e ? Clamp01((b * f - c * e) / denom) : 0.0f;
    t = (b * s + f) / e;
    if (t < 0.0f) {
        t = 0.0f;
        s = Clamp01(-c / a);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp01((b - c) / a);
    }
}

bool Collide(const WorldShape& a, const WorldShape& b, Manifold& out) {
    if (a.type > b.type) {
        if (!Collide(b, a, out)) return false;
        out.normal = -out.normal;
        return true;
    }
    if (b.type != ShapeType::Box) return SegmentSegment(a, b, out);
    if (a.type != ShapeType::Box) return SegmentBox(a, b, out);
    return BoxBox(a, b, out);
}

}  // namespace Engine::detail
