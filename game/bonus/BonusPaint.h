#pragma once

#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

namespace Game {

// Colours one bonus piece (a block, a shard, a stretch of the bonus road, a podium) through its
// renderer's instance tint. The pieces' prefabs give them white materials shared by every piece of
// a kind, so the tint is the colour seen, and a section of differently coloured pieces still draws
// in a few instanced calls instead of one call (and one material) per piece.
inline void PaintPiece(Engine::MeshRenderer* renderer, const Engine::Color& color) {
    if (renderer) renderer->SetInstanceColor(color);
}

}  // namespace Game
