/*
 * Turns the live particles of the ParticleSystem beside it into sprites, each a world pose and a
 * tint plus pointers to this renderer's mesh and material. Enabling takes a fresh ticket and
 * registers with the draw system, and Prepare then reads the particles and appends to a list the
 * caller owns. Without a mesh and a material Prepare gives nothing, so Awake fills in a look when
 * none was chosen before it.
 */
#include "game/presentation/effects/ParticleRenderer.h"

#include <cmath>

#include "engine/anim/RegisteredSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/presentation/effects/ParticleDrawSystem.h"

namespace Game {

ParticleRenderer::ParticleRenderer(ParticleShapeLook look, Mode m) : mode(m) {
    SetLook(look);
}

void ParticleRenderer::SetLook(ParticleShapeLook look) {
    mesh = ParticleLook::Mesh(look);
    material = ParticleLook::Material(look);
}

void ParticleRenderer::Awake() {
    system = GetComponent<Engine::ParticleSystem>();
    // Either half missing replaces both, so the mesh and material always belong to one look.
    if (!mesh || !material) SetLook(ParticleShapeLook::Dot);
}

void ParticleRenderer::OnEnable() {
    ticket = Engine::RegisteredSet<ParticleRenderer>::NewTicket();
    Engine::World::Current().System<ParticleDrawSystem>().Register(this, ticket);
}

void ParticleRenderer::Rejoin() {
    if (!Enabled() || !GetGameObject().ActiveInHierarchy() || IsDestroying()) return;
    lastPrepared = 0;
    // Takes a new ticket and registers again without the component ever being disabled.
    ParticleRenderer::OnEnable();
}

void ParticleRenderer::OnDisable() {
    ticket = 0;
    lastPrepared = 0;
}

// The sprites point at this renderer's own members, so they must not outlive it. The list is
// appended to, not cleared.
int ParticleRenderer::Prepare(const Engine::Quat& cameraRotation, std::vector<ParticleSprite>& out) {
    lastPrepared = 0;
    Engine::ParticleSystem* ps = system.Get();
    if (!ps || !mesh || !material) return 0;
    const auto& particles = ps->Particles();
    if (particles.empty()) return 0;

    const Engine::Transform& t = ps->GetTransform();
    const Engine::Mat4& m = t.LocalToWorldMatrix();
    const bool local = ps->main.simulationSpace == Engine::ParticleSimulationSpace::Local;
    // The effect's own scale sizes its particles too, so a scaled-up effect looks scaled up.
    const Engine::Vec3 lossy(glm::length(Engine::Vec3(m[0])), glm::length(Engine::Vec3(m[1])),
                             glm::length(Engine::Vec3(m[2])));
    // The mean of the three axis scales: (2, 1, 3) with a sizeScale of 1 gives 2.
    const float uniform = (lossy.x + lossy.y + lossy.z) / 3.0f * sizeScale;
    const Engine::Vec3 spinAxisBase = glm::normalize(Engine::Vec3(1.0f, 0.7f, 0.3f));

    out.reserve(out.size() + particles.size());
    for (size_t i = 0; i < particles.size(); ++i) {
        const Engine::Particle& p = particles[i];
        // Invisible particles get no sprite, so the count can be below the number alive.
        if (p.size <= 0.0f || p.color.w <= 0.0f) continue;
        ParticleSprite s;
        s.mesh = &mesh;
        s.material = &material;
        s.position = local ? Engine::Vec3(m * Engine::Vec4(p.position, 1.0f)) : p.position;
        s.color = p.color;
        switch (mode) {
            case Mode::Billboard:
                // The spin acts first, in the quad's own plane, and the result is then turned to
                // the camera.
                s.rotation = cameraRotation * Engine::AngleAxis(p.rotation, Engine::Vec3(0, 0, 1));
                s.scale = Engine::Vec3(p.size * uniform);
                break;
            case Mode::Flat:
                // The quad faces -Z; tipped forward it faces up.
                s.rotation = Engine::AngleAxis(p.rotation, Engine::Vec3(0, 1, 0)) *
                             Engine::AngleAxis(90.0f, Engine::Vec3(1, 0, 0));
                // Tipped over, the quad's height runs along the ground, so it takes the z scale
                // instead of y.
                s.scale = Engine::Vec3(p.size * lossy.x * sizeScale, p.size * lossy.z * sizeScale, 1.0f);
                break;
            case Mode::Tumble: {
                // Each piece turns about an axis of its own, picked from its birth values.
                const float k = p.startSize * 37.0f + p.lifetime * 11.0f;
                Engine::Vec3 axis =
                    spinAxisBase + Engine::Vec3(std::sin(k), std::cos(k * 1.3f), std::sin(k * 0.7f));
                const float len = glm::length(axis);
                // When the sum nearly cancels out, dividing by its length would give a wild axis,
                // so the base one stands in.
                axis = len > 1e-3f ? axis / len : spinAxisBase;
                s.rotation = Engine::AngleAxis(p.rotation, axis);
                s.scale = Engine::Vec3(p.size * uniform);
                break;
            }
        }
        out.push_back(s);
        ++lastPrepared;
    }
    return lastPrepared;
}

}  // namespace Game
