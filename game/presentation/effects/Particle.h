#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Game {

// One named effect of the particle table: the effect templates (prefab names) spawned together,
// where they go, and whether they are pulled towards the camera so the ball does not hide them.
struct Particle {
    std::string particleName;
    std::vector<std::string> blueprintList;
    Engine::Vec3 offset{0.0f};
    bool checkCameraDir = false;
    float cameraDistance = 0.0f;  // a 0..1 fraction of the way to the camera

    const std::string& ParticleName() const { return particleName; }
    const std::vector<std::string>& BlueprintList() const { return blueprintList; }
    const Engine::Vec3& Offset() const { return offset; }
    bool CheckCameraDir() const { return checkCameraDir; }
    float CameraDistance() const { return cameraDistance; }
};

}  // namespace Game
