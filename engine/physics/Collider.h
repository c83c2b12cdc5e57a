#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shape.h"
#include "engine/physics/StaticGrid.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;

// A shape the physics world knows about. Without a Rigidbody on its object or a parent it is static;
// with one it moves with that body. A trigger takes part in no collision response and reports
// OnTriggerEnter/Stay/Exit instead. Its layer is its object's Layer(); it is enabled while the
// component is enabled and its object active.
class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    // Offset of the shape from the object's origin, in the object's local space (scaled with it).
    const Vec3& Center() const { return center; }
    void SetCenter(const Vec3& c);
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value) { isTrigger = value; }
    // Surface response; a touching pair uses the averages of both sides.
    float Friction() const { return friction; }
    void SetFriction(float value) { friction = std::max(0.0f, value); }
    float Bounciness() const { return bounciness; }
    void SetBounciness(float value) { bounciness = Clamp01(value); }

    int Layer() const {
        const int l = GetGameObject().Layer();
        return l >= 0 && l < 32 ? l : 0;  // an out-of-range layer behaves as the default one
    }
    // The nearest enabled Rigidbody on this object or a parent, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // World-space axis-aligned bounds of the shape as the transform places it now.
    Bounds GetBounds() const;
    // This collider alone against a ray (unit direction or not); layers and trigger flag ignored.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const;
    // The point of the shape closest to p (p itself when inside).
    Vec3 ClosestPoint(const Vec3& p) const;

    // The shape placed in world space with the transform's position, rotation and scale.
    detail::WorldShape BuildShape() const;
    // The same for a given local-to-world matrix.
    virtual detail::WorldShape BuildShapeAt(const Mat4& localToWorld) const = 0;
    // How far from the object's origin the shape reaches at unit scale: no point of the shape built
    // for a matrix lies farther than this times the matrix's Frobenius norm from its translation.
    virtual float LocalReach() const = 0;

protected:
    void OnEnable() final;
    void OnDisable() final;
    // Shape parameters are about to change (call before assigning) and have changed: the physics
    // world refreshes its cached copy of a static collider.
    void ChangingShape();
    void MarkChanged();

private:
    friend class PhysicsWorld;
    // Bookkeeping of the physics world that holds this collider; what every step looks at first.
    PhysicsWorld* owner = nullptr;
    Rigidbody* attached = nullptr;
    Transform* placement = nullptr;  // its object's Transform, which never changes
    const Transform* lastParent = nullptr;
    uint32_t version = 1;          // moves on with every change of the shape's parameters
    uint32_t cachedVersion = 0;    // `version` when the shape was last built
    uint32_t cachedPlacement = 0;  // the Transform's placement version when cachedMatrix was last seen
    uint32_t shapeVersion = 0;     // moves on whenever `shape` is rebuilt
    uint32_t stamp = 0;
    bool isTrigger = false;
    bool isStatic = true;
    bool inGrid = false;
    // A static collider moved only by turning (or within its filed room) keeps its shape unbuilt
    // until a query or a nearby collider needs it: `stale` says `shape` and `bounds` lag
    // `cachedMatrix`. While filed by `room`, the grid holds it under cells covering all of `room`,
    // a box around a sphere that holds the shape for any matrix seen since.
    bool stale = false;
    bool roomFiled = false;
    Vec3 roomCenter{0.0f};
    float roomRadius = 0.0f;
    float localReach = 0.0f;    // LocalReach() for shape parameters `reachVersion`
    uint32_t reachVersion = 0;
    Bounds room;
    // A moving collider keeps the static colliders filed around its bounds while those bounds stay
    // and nothing is filed into or taken out of the cells they cover.
    bool nearValid = false;
    Bounds bounds;
    Bounds nearBounds;
    std::vector<Collider*> nearStatics;
    detail::StaticGrid::Span nearSpan;

    Vec3 center{0.0f};
    float friction = 0.6f;
    float bounciness = 0.0f;
    detail::WorldShape shape;
    Mat4 cachedMatrix{0.0f};
    detail::StaticGrid::Span gridSpan;
};

}  // namespace Engine
