#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine {

enum class Space { World, Self };

class Transform;

// Hears that a Transform's world placement may have changed (its own or a parent's): once when it
// goes from up to date to stale, and not again until its matrix has been worked out since. What
// watches a few transforms among thousands learns of their moves without looking at all of them.
class PlacementObserver {
public:
    virtual void PlacementChanged(Transform& t) = 0;

protected:
    ~PlacementObserver() = default;
};

// Position, rotation and scale relative to a parent, and the hierarchy itself: the order of a
// Transform's children is the hierarchy order every search walks. Forward is +Z, right +X, up +Y.
class Transform final : public Component {
public:
    Transform() = default;

    // Local placement.
    const Vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& p);
    const Quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& s);

    // World placement.
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    Vec3 LossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    void SetForward(const Vec3& forward);

    const Mat4& LocalToWorldMatrix() const;
    // Moves on whenever the world placement may have changed (its own or a parent's), so a cache
    // built from it can tell at a glance that it is still good.
    uint32_t PlacementVersion() const { return placementVersion; }
    // One observer at most (the physics world, for the static colliders on this object).
    PlacementObserver* Observer() const { return observer; }
    void SetObserver(PlacementObserver* o) { observer = o; }
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;  // rotation only
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;  // rotation and scale
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const { return parent; }
    // Keeping the world placement recomputes the local values so the object does not move.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Root();
    bool IsChildOf(const Transform& other) const;  // true for itself, as engines usually answer
    void DetachChildren();

protected:
    bool IsBehaviour() const override { return false; }

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    void MarkDirty();
    void RemoveChild(Transform* child);

    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};
    std::vector<Transform*> children;
    // World placement worked out on demand. A dirty node's whole subtree is dirty too, for each of
    // the two flags on its own.
    mutable Mat4 world{1.0f};
    // The inverse of `world`, kept while `world` stays as it is: children placed in world space
    // (followers, bodies) ask their parent for it every frame.
    mutable Mat4 inverseWorld{1.0f};
    mutable Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Transform* parent = nullptr;
    PlacementObserver* observer = nullptr;
    uint32_t placementVersion = 0;  // beside the parent: caches check both
    mutable bool dirty = true;
    mutable bool rotationDirty = true;
    mutable bool inverseValid = false;
};

}  // namespace Engine
