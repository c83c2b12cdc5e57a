#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Engine::Primitives {

namespace {

// Degenerate triangles (the pole rows of a sphere) are dropped; the others are wound so their face
// normal agrees with the vertex normals, which keeps every generator below free of winding slips.
void AddOrientedTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3& pa = m.vertices[a].position;
    const Vec3& pb = m.vertices[b].position;
    const Vec3& pc = m.vertices[c].position;
    const Vec3 face = glm::cross(pb - pa, pc - pa);
    if (glm::dot(face, face) < 1e-14f) return;
    const Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (glm::dot(face, n) < 0) std::swap(b, c);
    m.AddTriangle(a, b, c);
}

struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;  // (outward, up) in the profile plane
    float v;
};

// Sweeps a profile around the Y axis; the seam column is doubled so the texture wraps cleanly.
void Revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const int cols = segments + 1;
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
            const float s = std::sin(phi), c = std::cos(phi);
            Vec3 n(p.normal.x * s, p.normal.y, p.normal.x * c);
            const float len = glm::length(n);
            if (len > 0) n /= len;
            m.AddVertex(Vec3(p.radius * s, p.y, p.radius * c), n,
                        Vec2(static_cast<float>(j) / static_cast<float>(segments), p.v));
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            const uint32_t a = base + static_cast<uint32_t>(i * cols + j);
            const uint32_t b = a + 1;
            const uint32_t c = a + static_cast<uint32_t>(cols) + 1;
            const uint32_t d = a + static_cast<uint32_t>(cols);
            AddOrientedTriangle(m, a, b, c);
            AddOrientedTriangle(m, a, c, d);
        }
    }
}

// A flat disc facing up or down at height y: a centre vertex and a rim.
void Disc(Mesh& m, float y, float radius, int segments, bool facingUp) {
    const Vec3 n(0, facingUp ? 1.0f : -1.0f, 0);
    const uint32_t centre = m.AddVertex(Vec3(0, y, 0), n, Vec2(0.5f));
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
        const float s = std::sin(phi), c = std::cos(phi);
        m.AddVertex(Vec3(radius * s, y, radius * c), n, Vec2(0.5f + 0.5f * s, 0.5f - 0.5f * c));
    }
    for (int j = 0; j < segments; ++j)
        AddOrientedTriangle(m, centre, centre + 1 + static_cast<uint32_t>(j),
                            centre + 2 + static_cast<uint32_t>(j));
}

MeshPtr Finish(MeshPtr m) {
    m->MarkChanged();
    return m;
}

// Stand-ins drawn far away may be off by this many pixels at their outline.
constexpr float LodErrorPixels = 0.5f;
// Each stand-in has about this share of the previous one's segments.
constexpr float LodStep = 0.7f;
constexpr int MaxLods = 4;

// How far a regular polygon of `sides` sides falls inside its circle, as a share of the radius.
float Sag(int sides) {
    return 1.0f - std::cos(Pi / static_cast<float>(std::max(sides, 3)));
}

// The largest bounding-sphere size, in pixels, at which a surface that strays up to `error` (in
// the mesh's units) from the true shape stays within the allowed error; `diagonal` is the mesh's
// bounds diagonal. A cell curved both ways (a sphere's) strays by the sag of both its steps.
float PixelsFor(float diagonal, float error) {
    if (!(error > 0)) return std::numeric_limits<float>::infinity();
    return LodErrorPixels * diagonal / error;
}

int Scaled(int count, float share, int minimum) {
    return std::max(minimum, static_cast<int>(std::nearbyint(static_cast<float>(count) * share)));
}

// Adds up to MaxLods stand-ins made by `build(share)`, each with about LodStep times the segments
// of the one before, until `fewer(share, next)` says the next step would drop none; `pixels(share)`
// is the size below which that stand-in may show.
template <class Build, class Fewer, class Pixels>
MeshPtr WithLods(MeshPtr mesh, Build build, Fewer fewer, Pixels pixels) {
    float share = 1.0f;
    for (int i = 0; i < MaxLods; ++i) {
        const float next = share * LodStep;
        if (!fewer(share, next)) break;
        share = next;
        MeshPtr lod = build(share);
        const float below = pixels(share);
        if (!mesh->lods.empty() && !(below < mesh->lods.back().belowPixels)) break;
        mesh->lods.push_back(MeshLod{std::move(lod), below});
    }
    return mesh;
}

MeshPtr BuildSphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>("Sphere");
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float lat =
            Pi * 0.5f - Pi * static_cast<float>(i) / static_cast<float>(rings);  // top to bottom
        const float c = std::cos(lat), s = std::sin(lat);
        profile.push_back(
            {radius * c, radius * s, Vec2(c, s), static_cast<float>(i) / static_cast<float>(rings)});
    }
    Revolve(*m, profile, segments);
    return Finish(m);
}

MeshPtr BuildCylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cylinder");
    const float h = height * 0.5f;
    Revolve(*m, {{radius, h, Vec2(1, 0), 0.0f}, {radius, -h, Vec2(1, 0), 1.0f}}, segments);
    Disc(*m, h, radius, segments, true);
    Disc(*m, -h, radius, segments, false);
    return Finish(m);
}

MeshPtr BuildCapsule(float radius, float height, int segments, int capRings) {
    auto m = std::make_shared<Mesh>("Capsule");
    const float straight = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    const int total = capRings * 2 + 1;
    auto vAt = [&](int i) { return static_cast<float>(i) / static_cast<float>(total); };
    for (int i = 0; i <= capRings; ++i) {  // top cap, pole to equator
        const float lat = Pi * 0.5f * (1.0f - static_cast<float>(i) / static_cast<float>(capRings));
        const float c = std::cos(lat), s = std::sin(lat);
        profile.push_back({radius * c, straight + radius * s, Vec2(c, s), vAt(i)});
    }
    for (int i = 0; i <= capRings; ++i) {  // bottom cap, equator to pole
        const float lat = -Pi * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
        const float c = std::cos(lat), s = std::sin(lat);
        profile.push_back({radius * c, -straight + radius * s, Vec2(c, s), vAt(capRings + 1 + i)});
    }
    Revolve(*m, profile, segments);
    return Finish(m);
}

MeshPtr BuildCone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cone");
    const float h = height * 0.5f;
    // The slanted side's normal leans up by the cone's half angle. The apex is a ring of zero radius
    // (one vertex per column) so each side face gets its own normal there.
    const Vec2 n = glm::normalize(Vec2(height, radius));
    Revolve(*m, {{0.0f, h, n, 0.0f}, {radius, -h, n, 1.0f}}, segments);
    Disc(*m, -h, radius, segments, false);
    return Finish(m);
}

MeshPtr BuildTorus(float majorRadius, float minorRadius, int segments, int sides) {
    auto m = std::make_shared<Mesh>("Torus");
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= sides; ++i) {
        const float t = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(sides);
        const float c = std::cos(t), s = std::sin(t);
        profile.push_back({majorRadius + minorRadius * c, minorRadius * s, Vec2(c, s),
                           static_cast<float>(i) / static_cast<float>(sides)});
    }
    Revolve(*m, profile, segments);
    return Finish(m);
}

float Diagonal(const MeshPtr& m) {
    return glm::length(m->GetBounds().Size());
}

}  // namespace

// Round shapes come with stand-ins of fewer segments for when they are small on screen.
MeshPtr Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    const MeshPtr base = BuildSphere(radius, segments, rings);
    const float d = Diagonal(base);
    // The rings step half a circle, so they err like a polygon of twice as many sides.
    auto seg = [=](float k) { return Scaled(segments, k, std::min(segments, 6)); };
    auto ring = [=](float k) { return Scaled(rings, k, std::min(rings, 4)); };
    return WithLods(
        base, [&](float k) { return BuildSphere(radius, seg(k), ring(k)); },
        [&](float k, float next) { return seg(next) < seg(k) || ring(next) < ring(k); },
        [&](float k) { return PixelsFor(d, std::fabs(radius) * (Sag(seg(k)) + Sag(2 * ring(k)))); });
}

MeshPtr Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>("Box");
    const Vec3 h = size * 0.5f;
    // Each face: normal, and two axes spanning it.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        const Vec3 up = std::fabs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Vec3 side = glm::cross(up, n);
        const uint32_t base = static_cast<uint32_t>(m->vertices.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            const Vec3 p = (n + side * c.x + up * c.y) * h;
            m->AddVertex(p, n, Vec2(0.5f + 0.5f * c.x, 0.5f - 0.5f * c.y));
        }
        AddOrientedTriangle(*m, base, base + 1, base + 2);
        AddOrientedTriangle(*m, base, base + 2, base + 3);
    }
    return Finish(m);
}

MeshPtr Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const MeshPtr base = BuildCylinder(radius, height, segments);
    const float d = Diagonal(base);
    auto seg = [=](float k) { return Scaled(segments, k, std::min(segments, 6)); };
    return WithLods(
        base, [&](float k) { return BuildCylinder(radius, height, seg(k)); },
        [&](float k, float next) { return seg(next) < seg(k); },
        [&](float k) { return PixelsFor(d, std::fabs(radius) * Sag(seg(k))); });
}

MeshPtr Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    const MeshPtr base = BuildCapsule(radius, height, segments, capRings);
    const float d = Diagonal(base);
    auto seg = [=](float k) { return Scaled(segments, k, std::min(segments, 6)); };
    auto ring = [=](float k) { return Scaled(capRings, k, std::min(capRings, 2)); };
    // A cap's rings step a quarter circle.
    return WithLods(
        base, [&](float k) { return BuildCapsule(radius, height, seg(k), ring(k)); },
        [&](float k, float next) { return seg(next) < seg(k) || ring(next) < ring(k); },
        [&](float k) { return PixelsFor(d, std::fabs(radius) * (Sag(seg(k)) + Sag(4 * ring(k)))); });
}

MeshPtr Plane(float size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    auto m = std::make_shared<Mesh>("Plane");
    const int cols = subdivisions + 1;
    for (int z = 0; z <= subdivisions; ++z) {
        for (int x = 0; x <= subdivisions; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(subdivisions);
            const float v = static_cast<float>(z) / static_cast<float>(subdivisions);
            m->AddVertex(Vec3((u - 0.5f) * size, 0, (0.5f - v) * size), Vec3(0, 1, 0), Vec2(u, v));
        }
    }
    for (int z = 0; z < subdivisions; ++z) {
        for (int x = 0; x < subdivisions; ++x) {
            const uint32_t a = static_cast<uint32_t>(z * cols + x);
            AddOrientedTriangle(*m, a, a + 1, a + static_cast<uint32_t>(cols) + 1);
            AddOrientedTriangle(*m, a, a + static_cast<uint32_t>(cols) + 1, a + static_cast<uint32_t>(cols));
        }
    }
    return Finish(m);
}

MeshPtr Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const MeshPtr base = BuildCone(radius, height, segments);
    const float d = Diagonal(base);
    auto seg = [=](float k) { return Scaled(segments, k, std::min(segments, 6)); };
    return WithLods(
        base, [&](float k) { return BuildCone(radius, height, seg(k)); },
        [&](float k, float next) { return seg(next) < seg(k); },
        [&](float k) { return PixelsFor(d, std::fabs(radius) * Sag(seg(k))); });
}

MeshPtr Torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    const MeshPtr base = BuildTorus(majorRadius, minorRadius, segments, sides);
    const float d = Diagonal(base);
    auto seg = [=](float k) { return Scaled(segments, k, std::min(segments, 6)); };
    auto side = [=](float k) { return Scaled(sides, k, std::min(sides, 3)); };
    // The outer edge of the ring strays most around the big circle.
    const float outer = std::fabs(majorRadius) + std::fabs(minorRadius), tube = std::fabs(minorRadius);
    return WithLods(
        base, [&](float k) { return BuildTorus(majorRadius, minorRadius, seg(k), side(k)); },
        [&](float k, float next) { return seg(next) < seg(k) || side(next) < side(k); },
        [&](float k) { return PixelsFor(d, outer * Sag(seg(k)) + tube * Sag(side(k))); });
}

MeshPtr Quad(float width, float height) {
    auto m = std::make_shared<Mesh>("Quad");
    const float w = width * 0.5f, h = height * 0.5f;
    const Vec3 n(0, 0, -1);
    const uint32_t a = m->AddVertex(Vec3(-w, h, 0), n, Vec2(0, 0));
    const uint32_t b = m->AddVertex(Vec3(w, h, 0), n, Vec2(1, 0));
    const uint32_t c = m->AddVertex(Vec3(w, -h, 0), n, Vec2(1, 1));
    const uint32_t d = m->AddVertex(Vec3(-w, -h, 0), n, Vec2(0, 1));
    AddOrientedTriangle(*m, a, b, c);
    AddOrientedTriangle(*m, a, c, d);
    return Finish(m);
}

}  // namespace Engine::Primitives
