#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace Engine {
class GameObject;
}

namespace Game {

// One primitive of an item's model, in the space of the ball it is worn on: the ball is a sphere of
// radius 1 at the origin there, so a part at (0, 1, 0) sits on its top.
struct CosmeticPart {
    enum class Shape { Sphere, Box, Cylinder, Cone, Torus, Capsule };
    Shape shape = Shape::Sphere;
    Engine::Color colour{1, 1, 1, 1};
    Engine::Vec3 at{0.0f};
    Engine::Vec3 scale{1.0f};
    Engine::Vec3 rotate{0.0f};  // Euler degrees
    bool transparent = false;
};

// How an item looks, as authored in the catalogue. A costume may add rings that appear as the ball
// grows, a trail that follows the ball and a decoration for the collectables on the road.
struct CosmeticLook {
    std::vector<CosmeticPart> parts;
    std::vector<CosmeticPart> rings;
    std::vector<CosmeticPart> trail;
    Engine::Vec3 trailScale{1.0f};
    std::vector<CosmeticPart> collectable;
};

namespace CosmeticLookBuilder {

// Adds one child per part under `parent`, named after the part's index.
void AddParts(Engine::GameObject& parent, const std::vector<CosmeticPart>& parts, bool silhouette = false);
Engine::GameObject& AddPart(Engine::GameObject& parent, const CosmeticPart& part, bool silhouette = false);

}  // namespace CosmeticLookBuilder

}  // namespace Game
