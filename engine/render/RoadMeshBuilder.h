#pragma once

#include <vector>

#include "engine/render/Mesh.h"

namespace Engine {

// One cross-section of a road: where its centre line is and which way its sides and top face.
// The spline module's samples map onto it field by field (position, right, up, size as width).
struct RoadFrame {
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    float width = 1.0f;
};

struct RoadMeshSettings {
    float kerbWidth = 0.25f;   // each side, outside the road width
    float kerbHeight = 0.15f;  // above the road surface
    float sideDepth = 0.5f;    // outer walls go this far below the surface
    // Metres of road per texture repeat along v; u spans the road width once.
    float metresPerTextureRepeat = 4.0f;
    // Frames that a straight section between their neighbours already passes within this distance
    // (same facing, width changing evenly) are left out, so a straight run is one long section
    // rather than one per sample: far away, hundreds of thin sections cost a software rasteriser
    // dearly and show nothing more. Zero keeps every frame.
    float mergeTolerance = 0.002f;
    // Metres of straight road laid before the first frame, along the way the road starts: a camera
    // behind the start then sees road and kerbs down to the bottom of the screen, not their end.
    float leadIn = 0.0f;
};

// Turns frames along a path into a road: submesh 0 is the driving surface, submesh 1 the kerbs and
// side walls, so a renderer gives them separate material slots (road and road side).
class RoadMeshBuilder {
public:
    static constexpr int SurfaceSubMesh = 0;
    static constexpr int SidesSubMesh = 1;

    explicit RoadMeshBuilder(RoadMeshSettings settings = {}) : settings(settings) {}

    // Fewer than two frames gives an empty mesh with both submeshes present (and empty).
    MeshPtr Build(const std::vector<RoadFrame>& frames) const;
    // The same mesh, made on first need (Mesh::builder): a run with no screen never makes it.
    MeshPtr BuildLater(std::vector<RoadFrame> frames) const;
    // Rebuilds into an existing mesh (same id, new version), for roads edited at run time.
    void BuildInto(Mesh& mesh, const std::vector<RoadFrame>& frames) const;

private:
    RoadMeshSettings settings;
};

}  // namespace Engine
