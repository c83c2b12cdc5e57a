/*
 * Turns local position, rotation and scale into world placement on demand and maintains the parent
 * and child links. Setters store local values and call MarkDirty, which flags the subtree;
 * LocalToWorldMatrix and Rotation later climb through the parents and cache what they work out.
 * World-space setters convert through the parent's placement and end in the local setters.
 * SetParent has to keep links, scene membership, root lists and cached placement in step, so the
 * order of its steps matters.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
Mat4 Trs(const Vec3& p, const Quat& q, const Vec3& s) {
    Mat4 m = glm::mat4_cast(q);
    // Scaling the columns makes scale apply first, then rotation, then translation.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}
}  // namespace

void Transform::MarkDirty() {
    if (dirty && rotationDirty) return;  // a dirty node's whole subtree is already dirty
    // Reading Rotation() clears only rotationDirty. If the matrix is still stale, the next change
    // walks the subtree again but leaves the version and the observer alone.
    const bool wasClean = !dirty;
    dirty = rotationDirty = true;
    // Whoever looked at the placement since it was last dirty saw it clean: they must hear of this.
    if (wasClean) {
        ++placementVersion;
        if (observer) observer->PlacementChanged(*this);
    }
    for (Transform* c : children) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    // Normalized here so rounding does not build up over repeated Rotate calls.
    localRotation = glm::normalize(q);
    MarkDirty();
}
Vec3 Transform::LocalEulerAngles() const {
    return Engine::EulerAngles(localRotation);
}
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorldMatrix() const {
    if (dirty) {
        const Mat4 local = Trs(localPosition, localRotation, localScale);
        // Asking the parent cleans every ancestor as well, so a clean node never has a dirty
        // ancestor; the early return in MarkDirty depends on that.
        world = parent ? parent->LocalToWorldMatrix() * local : local;
        dirty = false;
        inverseValid = false;
    }
    return world;
}
Mat4 Transform::WorldToLocalMatrix() const {
    // Must come first: recomputing the matrix is what drops a stale inverse.
    const Mat4& m = LocalToWorldMatrix();
    if (!inverseValid) {
        inverseWorld = glm::inverse(m);
        inverseValid = true;
    }
    return inverseWorld;
}

Vec3 Transform::Position() const {
    return Vec3(LocalToWorldMatrix()[3]);
}
void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}
Quat Transform::Rotation() const {
    if (rotationDirty) {
        rotation = parent ? parent->Rotation() * localRotation : localRotation;
        rotationDirty = false;
    }
    return rotation;
}
void Transform::SetRotation(const Quat& q) {
    // Solves "parent rotation times local rotation equals q" for the local one.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}
Vec3 Transform::EulerAngles() const {
    return Engine::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}
Vec3 Transform::LossyScale() const {
    // Multiplied per axis and not cached. With an unevenly scaled parent and a rotated child it is
    // only an approximation, since the matrix then holds skew.
    return parent ? parent->LossyScale() * localScale : localScale;
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::Forward() const {
    return Rotation() * Vec3(0, 0, 1);
}
Vec3 Transform::Right() const {
    return Rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::Up() const {
    return Rotation() * Vec3(0, 1, 0);
}
void Transform::SetForward(const Vec3& forward) {
    SetRotation(LookRotation(forward, Vec3(0, 1, 0)));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(LocalToWorldMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocalMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return Rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(Rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
    return Vec3(LocalToWorldMatrix() * Vec4(v, 0.0f));
}
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(WorldToLocalMatrix() * Vec4(v, 0.0f));
}

void Transform::Translate(const Vec3& delta, Space space) {
    // TransformDirection ignores scale, so a Self move of 2 covers 2 world units even under a
    // parent scaled by 3.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = QuatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation * r);
    else
        SetRotation(r * Rotation());
}
void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    const Quat r = AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation * r);
    else
        SetRotation(r * Rotation());
}
void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 dir = worldTarget - Position();
    // Nearer than a millionth of a unit there is no usable direction, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // Takes the first living child of that name and never backtracks: with two children named
        // Arm, "Arm/Hand" looks only under the first. Inactive children count too.
        for (Transform* c : at->children) {
            if (!c->IsDestroying() && c->Name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (parent) {
        auto it = std::find(parent->children.begin(), parent->children.end(), this);
        return static_cast<int>(it - parent->children.begin());
    }
    const Scene* s = GetGameObject().GetScene();
    if (!s) return -1;
    const auto& roots = s->RootObjects();
    auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent) {
        auto& list = parent->children;
        list.erase(std::find(list.begin(), list.end(), this));
        // Clamped after the erase, so the index is the final place: moving A to 2 in A, B, C gives
        // B, C, A.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else if (Scene* s = GetGameObject().GetScene()) {
        GameObject* go = &GetGameObject();
        s->RemoveRoot(go);
        // AddRoot takes a negative index to mean append, so it is raised to 0 to mean first.
        s->AddRoot(go, std::max(index, 0));
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(children.begin(), children.end(), child);
    if (it != children.end()) children.erase(it);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    GameObject& go = GetGameObject();
    // World placement is read while the old parent is still linked, since the relinking below
    // changes what these return.
    const Vec3 p = Position();
    const Quat q = Rotation();
    const Vec3 s = LossyScale();

    if (parent)
        parent->RemoveChild(this);
    else if (go.GetScene())
        go.GetScene()->RemoveRoot(&go);

    parent = newParent;
    // A detached object stays in its own scene and becomes its last root.
    Scene* targetScene = newParent ? newParent->GetGameObject().GetScene() : go.GetScene();
    if (newParent) newParent->children.push_back(this);
    if (targetScene != go.GetScene()) World::Current().MoveToScene(go, *targetScene);
    if (!newParent && targetScene) targetScene->AddRoot(&go);

    dirty = rotationDirty = false;  // force the whole subtree dirty again under its new parent
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(q);
        // World scale 6 under a new parent of scale 2 becomes local 3. Where the parent's scale is
        // 0 there is nothing to divide by, and the world value is stored as it is.
        const Vec3 ps = newParent ? newParent->LossyScale() : Vec3(1.0f);
        localScale =
            Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
        MarkDirty();
    }
    if (go.GetScene()) go.GetScene()->GetWorld().RefreshActivation(go);
}

void Transform::DetachChildren() {
    // Copied because each SetParent call removes the child from the list being walked.
    auto copy = children;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace Engine
