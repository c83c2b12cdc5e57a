#pragma once

#include <vector>

#include "engine/render/Image.h"
#include "game/cosmetic/CosmeticLook.h"

namespace Game::CosmeticIcon {

// The store icon of an item, drawn from its own model: the parts (and, for a costume, the ball
// they sit on) seen from the front in a square of `size` pixels, the nearest part colouring each
// pixel, shaded by how far back it lies. A silhouette is the same shape in one ink; an outline is
// its edge only.
enum class Style { Colour, Silhouette, Outline };

inline constexpr int IconSize = 128;

Engine::ImagePtr Render(const std::vector<CosmeticPart>& parts, bool withBall, Style style, int size = IconSize);

}  // namespace Game::CosmeticIcon
