/*
 * Makes the picture, mesh and material for each particle shape in code. Coverage gives a shape's
 * opacity at a point, Picture samples it into the alpha of a white image, and Material puts that
 * image on the flat shapes. Chunk and confetti get their outline from their mesh instead and use
 * no picture. Meshes and materials are built at the first request and kept in static arrays
 * indexed by the enum value, so a change to one shows wherever that shape is drawn.
 */
#include "game/presentation/effects/ParticleLook.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Primitives.h"

namespace Game {

namespace {

constexpr int PictureSize = 64;
// Must equal the number of ParticleShapeLook values: it sizes the name table and both caches,
// which Index addresses directly with the enum value (Dot 0 to Confetti 5).
constexpr size_t LookCount = 6;

size_t Index(ParticleShapeLook look) {
    return static_cast<size_t>(look);
}

// Eases from 0 at e0 to 1 at e1 and stays flat outside. The two edges must differ, as their
// difference is the divisor.
float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Coverage of one picture at a point in [-1, 1]^2.
float Coverage(ParticleShapeLook look, float x, float y) {
    // Distance from the centre: 1 at the middle of each side, about 1.41 in the corners. The round
    // shapes reach zero by 1, so the quad's corners stay clear.
    const float r = std::sqrt(x * x + y * y);
    switch (look) {
        case ParticleShapeLook::Dot: {
            // A bright core in a soft halo reads as a glowing sparkle at any size.
            const float core = 1.0f - SmoothStep(0.25f, 0.45f, r);
            const float halo = (1.0f - SmoothStep(0.0f, 1.0f, r)) * 0.55f;
            return std::max(core, halo);
        }
        case ParticleShapeLook::Spark: {
            const float ax = std::fabs(x), ay = std::fabs(y);
            // Each ray is thin across its axis and fades along it: at x = 0.5, y = 0 this one is
            // still about 0.8, while at y = 0.12 it is gone.
            const float rayX = (1.0f - SmoothStep(0.0f, 0.12f, ay)) * (1.0f - SmoothStep(0.3f, 1.0f, ax));
            const float rayY = (1.0f - SmoothStep(0.0f, 0.12f, ax)) * (1.0f - SmoothStep(0.3f, 1.0f, ay));
            const float core = 1.0f - SmoothStep(0.12f, 0.3f, r);
            return std::max({rayX, rayY, core});
        }
        case ParticleShapeLook::Ring:
            // Solid for r from 0.72 to 0.84, fading to nothing at 0.64 and 0.92.
            return 1.0f - SmoothStep(0.06f, 0.14f, std::fabs(r - 0.78f));
        case ParticleShapeLook::Star: {
            // Radius of a five-pointed star at this angle, eased between tips and notches.
            const float angle = std::atan2(x, y);
            const float sector = 2.0f * 3.14159265f / 5.0f;
            // atan2 can be negative and fmod keeps the sign, so ten whole sectors are added first;
            // they do not change the position within a sector.
            float a = std::fmod(angle + 10.0f * sector, sector) / sector;  // 0..1 across one point
            a = std::fabs(a - 0.5f) * 2.0f;                                // 1 at a tip, 0 at a notch
            // The edge lies at 0.92 on a tip and 0.42 in a notch. Squaring pulls the sides
            // inwards: halfway between them it is 0.545, not 0.67.
            const float edge = 0.42f + 0.5f * a * a;
            return 1.0f - SmoothStep(edge - 0.06f, edge + 0.02f, r);
        }
        case ParticleShapeLook::Chunk:
        case ParticleShapeLook::Confetti:
            return 1.0f;
    }
    return 1.0f;
}

Engine::MeshPtr DoubleSidedStrip() {
    auto mesh = std::make_shared<Engine::Mesh>("ParticleConfetti");
    const float w = 0.5f, h = 0.25f;
    // Each side has its own four vertices because the normals differ, and the two quads are wound
    // in opposite directions to match those normals.
    const Engine::Vec3 front(0, 0, -1), back(0, 0, 1);
    auto a = mesh->AddVertex({-w, -h, 0}, front, {0, 0});
    auto b = mesh->AddVertex({w, -h, 0}, front, {1, 0});
    auto c = mesh->AddVertex({w, h, 0}, front, {1, 1});
    auto d = mesh->AddVertex({-w, h, 0}, front, {0, 1});
    mesh->AddQuad(a, d, c, b);
    auto e = mesh->AddVertex({-w, -h, 0}, back, {0, 0});
    auto f = mesh->AddVertex({w, -h, 0}, back, {1, 0});
    auto g = mesh->AddVertex({w, h, 0}, back, {1, 1});
    auto k = mesh->AddVertex({-w, h, 0}, back, {0, 1});
    mesh->AddQuad(e, f, g, k);
    mesh->MarkChanged();
    return mesh;
}

}  // namespace

std::optional<ParticleShapeLook> ParticleLook::FromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, ParticleShapeLook>, LookCount> names{{
        {"dot", ParticleShapeLook::Dot},
        {"spark", ParticleShapeLook::Spark},
        {"ring", ParticleShapeLook::Ring},
        {"star", ParticleShapeLook::Star},
        {"chunk", ParticleShapeLook::Chunk},
        {"confetti", ParticleShapeLook::Confetti},
    }};
    // The match is exact and case-sensitive.
    for (const auto& [n, look] : names)
        if (n == name) return look;
    return std::nullopt;
}

Engine::ImagePtr ParticleLook::Picture(ParticleShapeLook look) {
    auto image = std::make_shared<Engine::Image>(PictureSize, PictureSize);
    image->debugName = "ParticlePicture";
    for (int py = 0; py < PictureSize; ++py) {
        for (int px = 0; px < PictureSize; ++px) {
            // Samples at pixel centres, which keeps the picture symmetric: column 0 gives -0.984
            // and column 63 gives 0.984.
            const float x = (static_cast<float>(px) + 0.5f) / PictureSize * 2.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / PictureSize * 2.0f - 1.0f;
            uint8_t* p = image->At(px, py);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(Coverage(look, x, y), 0.0f, 1.0f) * 255.0f));
        }
    }
    image->Touch();
    return image;
}

const Engine::MeshPtr& ParticleLook::Mesh(ParticleShapeLook look) {
    static std::array<Engine::MeshPtr, LookCount> meshes;
    Engine::MeshPtr& m = meshes[Index(look)];
    if (!m) {
        switch (look) {
            case ParticleShapeLook::Chunk:
                m = Engine::Primitives::Box(Engine::Vec3(1.0f));
                break;
            case ParticleShapeLook::Confetti:
                m = DoubleSidedStrip();
                break;
            default:
                m = Engine::Primitives::Quad(1.0f, 1.0f);
                break;
        }
    }
    return m;
}

const Engine::MaterialPtr& ParticleLook::Material(ParticleShapeLook look) {
    static std::array<Engine::MaterialPtr, LookCount> materials;
    Engine::MaterialPtr& m = materials[Index(look)];
    if (!m) {
        if (look == ParticleShapeLook::Chunk) {
            m = Engine::Material::Create(Engine::ShaderKind::Lit, Engine::Colors::White);
        } else if (look == ParticleShapeLook::Confetti) {
            m = Engine::Material::Create(Engine::ShaderKind::Unlit, Engine::Colors::White);
        } else {
            // Unlit and blended: sparkles glow the same in shade and sun, and fade out by alpha.
            m = Engine::Material::Create(Engine::ShaderKind::Unlit, Engine::Colors::White);
            m->SetRenderQueue(Engine::RenderQueue::Transparent);
            m->SetTexture(Picture(look));
        }
        m->name = "Particle";
    }
    return m;
}

}  // namespace Game
