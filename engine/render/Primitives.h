#pragma once

#include "engine/render/Mesh.h"

namespace Engine {

// Meshes made in code, centred on the origin with outward normals. Sizes follow the usual engine
// primitives: a unit box, a sphere of diameter 1, a cylinder and capsule 2 high, a 10 x 10 plane
// facing up and a unit quad facing -Z (towards a camera that looks along +Z). Round shapes carry
// coarser stand-ins (Mesh::lods) for the renderer to draw while they are small on screen.
namespace Primitives {

MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshPtr Box(const Vec3& size = Vec3(1.0f));
MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
MeshPtr Plane(float size = 10.0f, int subdivisions = 10);
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
MeshPtr Torus(float majorRadius = 0.5f, float minorRadius = 0.2f, int segments = 32, int sides = 12);
MeshPtr Quad(float width = 1.0f, float height = 1.0f);

}  // namespace Primitives
}  // namespace Engine
