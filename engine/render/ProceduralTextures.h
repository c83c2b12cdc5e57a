#pragma once

#include "engine/render/Image.h"

namespace Engine {

// Pictures made in code, so the world has texture without shipping art files.
namespace ProceduralTextures {

// A road surface to multiply a road material's colour with: u runs across the road once, v along it
// (one picture per RoadMeshSettings::metresPerTextureRepeat). Two rows of paving slabs per repeat
// with darker joints, a bright line along each edge, dashed lane lines between `lanes` lanes, and a
// little shade towards the kerbs. Every value stays below full white so a lit, pale road keeps its
// pattern instead of burning out. Repeats seamlessly along v; made mipmapped.
ImagePtr RoadSurface(int lanes = 3, int size = 128);

// A soft round shadow: black, alpha highest in the middle and falling smoothly to nothing at the
// edge of the picture. For a quad under a ball, blended.
ImagePtr BlobShadow(int size = 64, float strength = 0.55f);

}  // namespace ProceduralTextures

}  // namespace Engine
