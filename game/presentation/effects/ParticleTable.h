#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/presentation/effects/ParticleBlueprint.h"
#include "game/presentation/effects/ParticleContainer.h"

namespace Game {

// A problem found in a particle table file: where, and what was expected there.
struct ParticleTableError {
    std::string file;
    std::string path;
    std::string expected;
    std::string Message() const { return file + ": " + path + ": expected " + expected; }
};

// The authored particle table (assets/particles/particles.json): the emitters ("blueprints") and
// the named effects made of them ("particles"). Parsing checks every field and reports each
// problem; a bad emitter or effect is left out and the rest of the table still loads.
class ParticleTable {
public:
    static ParticleTable Parse(std::string_view jsonText, const std::string& file);
    static ParticleTable LoadFile(const std::string& path);
    // The shipped table under the assets root.
    static std::string ShippedPath();

    const std::map<std::string, ParticleBlueprint>& Blueprints() const { return blueprints; }
    const std::vector<Particle>& Particles() const { return particles; }
    const std::vector<ParticleTableError>& Errors() const { return errors; }

    const ParticleBlueprint* FindBlueprint(const std::string& name) const;
    // Registers every emitter as the prefab "Particles/<name>" (the blueprint list's templates).
    void RegisterPrefabs() const;
    std::shared_ptr<ParticleContainer> MakeContainer() const;

    // Loads the shipped table once, registers its prefabs and hands out its container; errors are
    // logged. Later calls return the same container.
    static std::shared_ptr<ParticleContainer> Shipped();

private:
    std::map<std::string, ParticleBlueprint> blueprints;
    std::vector<Particle> particles;
    std::vector<ParticleTableError> errors;
};

}  // namespace Game
