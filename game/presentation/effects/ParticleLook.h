#pragma once

#include <optional>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Game {

// The shapes particles are drawn with, all made in code: white pictures and meshes that each
// particle's colour tints, so one mesh and one material per shape batch every effect together.
enum class ParticleShapeLook {
    Dot,       // soft glowing disc
    Spark,     // four-pointed twinkle
    Ring,      // thin circle
    Star,      // five-pointed star
    Chunk,     // small lit block (debris)
    Confetti,  // two-sided paper strip
};

struct ParticleLook {
    static std::optional<ParticleShapeLook> FromName(std::string_view name);
    // Shared, made on first use.
    static const Engine::MeshPtr& Mesh(ParticleShapeLook look);
    static const Engine::MaterialPtr& Material(ParticleShapeLook look);
    // The picture the flat looks (Dot, Spark, Ring, Star) are cut from; 64 x 64, white with alpha.
    static Engine::ImagePtr Picture(ParticleShapeLook look);
};

}  // namespace Game
