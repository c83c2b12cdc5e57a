#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/presentation/effects/ParticleLook.h"

namespace Game {

// One particle as the draw pass places it: a mesh and material (owned by the renderer that made
// the sprite, alive for the frame) at a world pose, tinted by the particle's colour.
struct ParticleSprite {
    const Engine::MeshPtr* mesh = nullptr;
    const Engine::MaterialPtr* material = nullptr;
    Engine::Vec3 position{0.0f};
    Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vec3 scale{1.0f};
    Engine::Color color{1.0f};
};

// Draws the live particles of the ParticleSystem beside it. Each frame the ParticleDrawSystem asks
// every enabled renderer for its sprites and places pooled mesh renderers on them, so all the
// particles of one look share a mesh and a material and go out in one instanced batch.
class ParticleRenderer final : public Engine::Component {
public:
    enum class Mode {
        Billboard,  // faces the camera, spun by the particle's rotation
        Flat,       // lies on the ground plane, spun about the up axis
        Tumble,     // a solid piece turning about its own axis
    };

    ParticleRenderer() = default;
    explicit ParticleRenderer(ParticleShapeLook look, Mode mode = Mode::Billboard);

    Mode mode = Mode::Billboard;
    Engine::MeshPtr mesh;
    Engine::MaterialPtr material;
    float sizeScale = 1.0f;

    void SetLook(ParticleShapeLook look);

    // Appends one sprite per live particle and returns how many.
    int Prepare(const Engine::Quat& cameraRotation, std::vector<ParticleSprite>& out);
    int LastPreparedCount() const { return lastPrepared; }

    uint64_t RegistrationTicket() const { return ticket; }

    // For effect pools: joins the end of the draw order again, as a newly made renderer does when
    // it is enabled (an enabled one only).
    void Rejoin();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::ParticleSystem> system;
    int lastPrepared = 0;
    uint64_t ticket = 0;
};

}  // namespace Game
