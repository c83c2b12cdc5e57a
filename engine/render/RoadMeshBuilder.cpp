#include "engine/render/RoadMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-8f && std::isfinite(len) ? v / len : fallback;
}

// One strip along the road between two cross-section points `a` and `b` per frame, facing `normal`
// (given per frame). Strips get their own vertices so kerb edges stay sharp.
struct StripPoint {
    Vec3 a, b, normal;
};

void AddStrip(Mesh& m, const std::vector<StripPoint>& points, const std::vector<float>& v, float uA,
              float uB) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (size_t i = 0; i < points.size(); ++i) {
        m.AddVertex(points[i].a, points[i].normal, Vec2(uA, v[i]));
        m.AddVertex(points[i].b, points[i].normal, Vec2(uB, v[i]));
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const uint32_t a0 = base + static_cast<uint32_t>(2 * i), b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        const Vec3 face = glm::cross(m.vertices[a1].position - m.vertices[a0].position,
                                     m.vertices[b0].position - m.vertices[a0].position);
        // Wind each quad to face its normal whatever order the caller gave a and b in.
        if (glm::dot(face, points[i].normal + points[i + 1].normal) >= 0) {
            m.AddTriangle(a0, a1, b0);
            m.AddTriangle(b0, a1, b1);
        } else {
            m.AddTriangle(a0, b0, a1);
            m.AddTriangle(b0, b1, a1);
        }
    }
}

struct CleanFrame {
    Vec3 position, right, up;
    float half;
};

// True when every frame strictly between `from` and `to` sits on the straight section joining
// them, within `tolerance`: same facing, position and half width where the section puts them.
bool Straight(const std::vector<CleanFrame>& f, const std::vector<float>& along, size_t from, size_t to,
              float tolerance) {
    const float span = along[to] - along[from];
    if (!(span > 0)) return false;
    constexpr float SameDirection = 1e-5f;  // about 0.3 mm across a 10 m wide road
    for (size_t i = from + 1; i < to; ++i) {
        const float t = (along[i] - along[from]) / span;
        if (glm::distance(f[i].position, glm::mix(f[from].position, f[to].position, t)) > tolerance)
            return false;
        if (std::fabs(f[i].half - (f[from].half + (f[to].half - f[from].half) * t)) > tolerance) return false;
        if (glm::distance(f[i].right, f[from].right) > SameDirection ||
            glm::distance(f[i].up, f[from].up) > SameDirection)
            return false;
    }
    return glm::distance(f[to].right, f[from].right) <= SameDirection &&
           glm::distance(f[to].up, f[from].up) <= SameDirection;
}

}  // namespace

MeshPtr RoadMeshBuilder::Build(const std::vector<RoadFrame>& frames) const {
    auto mesh = std::make_shared<Mesh>("Road");
    BuildInto(*mesh, frames);
    return mesh;
}

MeshPtr RoadMeshBuilder::BuildLater(std::vector<RoadFrame> frames) const {
    auto mesh = std::make_shared<Mesh>("Road");
    mesh->builder = [builder = *this, frames = std::move(frames)](Mesh& m) { builder.BuildInto(m, frames); };
    return mesh;
}

void RoadMeshBuilder::BuildInto(Mesh& m, const std::vector<RoadFrame>& given) const {
    std::vector<RoadFrame> extended;
    if (settings.leadIn > 0 && given.size() >= 2) {
        const Vec3 ahead = given[1].position - given[0].position;
        if (glm::length(ahead) > 1e-6f) {
            extended.reserve(given.size() + 1);
            RoadFrame before = given[0];
            before.position -= glm::normalize(ahead) * settings.leadIn;
            extended.push_back(before);
            extended.insert(extended.end(), given.begin(), given.end());
        }
    }
    const std::vector<RoadFrame>& frames = extended.empty() ? given : extended;
    m.vertices.clear();
    m.indices.clear();
    m.subMeshes.assign(2, SubMesh{});
    if (frames.size() < 2) {
        m.MarkChanged();
        return;
    }

    std::vector<CleanFrame> clean;
    clean.reserve(frames.size());
    for (const RoadFrame& f : frames)
        clean.push_back({f.position, SafeNormalize(f.right, Vec3(1, 0, 0)),
                         SafeNormalize(f.up, Vec3(0, 1, 0)), std::max(0.0f, f.width) * 0.5f});
    // Distance along the road, which also gives v.
    // The lead-in counts back from the road's start, so the pattern along it stays where it was.
    std::vector<float> along(frames.size(), extended.empty() ? 0.0f : -settings.leadIn);
    for (size_t i = 1; i < frames.size(); ++i)
        along[i] = along[i - 1] + glm::distance(frames[i].position, frames[i - 1].position);

    // Each kept frame reaches as far on as a straight section can go. Checking a longer section
    // re-reads every frame in it, so sections stop at a few hundred frames to keep long roads quick.
    constexpr size_t MaxSectionFrames = 512;
    std::vector<size_t> kept{0};
    const float tolerance = std::max(0.0f, settings.mergeTolerance);
    for (size_t from = 0; from + 1 < frames.size();) {
        size_t to = from + 1;
        if (tolerance > 0)
            while (to + 1 < frames.size() && to - from < MaxSectionFrames &&
                   Straight(clean, along, from, to + 1, tolerance))
                ++to;
        kept.push_back(to);
        from = to;
    }

    const float repeat = settings.metresPerTextureRepeat > 0 ? settings.metresPerTextureRepeat : 1.0f;
    std::vector<float> v;
    std::vector<StripPoint> surface, leftInner, leftTop, leftOuter, rightInner, rightTop, rightOuter;
    for (size_t k : kept) {
        const CleanFrame& f = clean[k];
        v.push_back(along[k] / repeat);
        const Vec3 up = f.up, right = f.right;
        const Vec3 l0 = f.position - right * f.half, r0 = f.position + right * f.half;
        const Vec3 lift = up * settings.kerbHeight;
        const Vec3 out = right * settings.kerbWidth;
        const Vec3 drop = up * (settings.kerbHeight + settings.sideDepth);
        surface.push_back({l0, r0, up});
        leftInner.push_back({l0 + lift, l0, right});
        leftTop.push_back({l0 - out + lift, l0 + lift, up});
        leftOuter.push_back({l0 - out + lift, l0 - out + lift - drop, -right});
        rightInner.push_back({r0, r0 + lift, -right});
        rightTop.push_back({r0 + lift, r0 + out + lift, up});
        rightOuter.push_back({r0 + out + lift, r0 + out + lift - drop, right});
    }

    m.subMeshes[SurfaceSubMesh].indexStart = 0;
    AddStrip(m, surface, v, 0.0f, 1.0f);
    m.subMeshes[SurfaceSubMesh].indexCount = static_cast<uint32_t>(m.indices.size());

    m.subMeshes[SidesSubMesh].indexStart = static_cast<uint32_t>(m.indices.size());
    for (const auto* strip : {&leftOuter, &leftTop, &leftInner}) AddStrip(m, *strip, v, 0.0f, 1.0f);
    for (const auto* strip : {&rightInner, &rightTop, &rightOuter}) AddStrip(m, *strip, v, 0.0f, 1.0f);
    m.subMeshes[SidesSubMesh].indexCount =
        static_cast<uint32_t>(m.indices.size()) - m.subMeshes[SidesSubMesh].indexStart;
    m.MarkChanged();
}

}  // namespace Engine
