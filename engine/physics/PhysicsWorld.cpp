// One fixed step: kinematic moves and poses -> shapes and broad phase -> forces and gravity ->
// contacts -> sequential-impulse solve (with a separate position-correction pass that adds no
// energy) -> poses written back -> trigger and collision callbacks.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

constexpr float PenetrationSlop = 0.003f;   // overlap left alone, so resting contacts stay touching
constexpr float PositionCorrection = 0.4f;  // share of the overlap removed per step
constexpr float MaxCorrectionSpeed = 10.0f;

uint64_t PairKey(const Collider& a, const Collider& b) {
    const uint32_t ia = static_cast<uint32_t>(a.GetInstanceID());
    const uint32_t ib = static_cast<uint32_t>(b.GetInstanceID());
    return (static_cast<uint64_t>(ia) << 32) | ib;
}

template <class T>
void InsertById(std::vector<T*>& list, T* item) {
    auto it = std::lower_bound(list.begin(), list.end(), item, [](const T* x, const T* y) {
        return x->GetInstanceID() < y->GetInstanceID();
    });
    if (it == list.end() || *it != item) list.insert(it, item);
}

template <class T>
void EraseById(std::vector<T*>& list, T* item) {
    auto it = std::lower_bound(list.begin(), list.end(), item, [](const T* x, const T* y) {
        return x->GetInstanceID() < y->GetInstanceID();
    });
    if (it != list.end() && *it == item) {
        list.erase(it);
        return;
    }
    auto found = std::find(list.begin(), list.end(), item);  // ids wrapped: fall back to a search
    if (found != list.end()) list.erase(found);
}

bool SameMatrix(const Mat4& a, const Mat4& b) {
    return std::memcmp(&a, &b, sizeof(Mat4)) == 0;
}
bool SameBounds(const Bounds& a, const Bounds& b) {
    return std::memcmp(&a, &b, sizeof(Bounds)) == 0;
}

bool RayHitsBounds(const Vec3& o, const Vec3& d, const Bounds& b, float maxT) {
    float t0 = 0.0f, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float a = (b.min[i] - o[i]) * inv, c = (b.max[i] - o[i]) * inv;
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return false;
    }
    return true;
}

// The components of an object that implement a hook, taken before any of them runs: a callback may
// add or destroy components. Most objects have a handful, kept without allocating.
class Receivers {
public:
    Receivers(const GameObject& go, Hook hook) {
        for (const auto& c : go.Components())
            if (c->Implements(hook)) Add(c.get());
    }
    size_t Count() const { return count; }
    Component* Get(size_t i) const { return (i < Inline ? local[i] : more[i - Inline]).Get(); }

private:
    static constexpr size_t Inline = 8;
    void Add(Component* c) {
        if (count < Inline)
            local[count] = c;
        else
            more.emplace_back(c);
        ++count;
    }
    std::array<Ref<Component>, Inline> local;
    std::vector<Ref<Component>> more;
    size_t count = 0;
};

bool SideAlive(const Collider* c) {
    return c && !c->IsDestroying() && c->GetGameObject().ActiveInHierarchy() &&
           !c->GetGameObject().IsDestroying();
}

// The objects whose components hear about `self`: its own and, when its body sits on another
// object, the body's.
struct ReceiverObjects {
    GameObject* objects[2];
    ReceiverObjects(Collider& self, Rigidbody* body) : objects{&self.GetGameObject(), nullptr} {
        if (body && &body->GetGameObject() != objects[0]) objects[1] = &body->GetGameObject();
    }
    bool AnyImplements(Hook hook) const {
        for (const GameObject* go : objects)
            if (go && go->AnyComponentImplements(hook)) return true;
        return false;
    }
};

// Calls f on every enabled component that implements `hook` and should hear about `self`. The
// Transform implements none, so it never hears anything.
template <class F>
void ForEachReceiver(const ReceiverObjects& to, Hook hook, F&& f) {
    for (GameObject* go : to.objects) {
        if (!go || !go->AnyComponentImplements(hook)) continue;
        Ref<GameObject> alive(go);
        const Receivers list(*go, hook);
        for (size_t i = 0; i < list.Count(); ++i) {
            if (!alive || go->IsDestroying() || !go->ActiveInHierarchy()) break;
            Component* c = list.Get(i);
            if (!c || c->IsDestroying() || !c->Enabled()) continue;
            f(*c);
        }
    }
}

Vec3 RotationVelocity(const Quat& from, const Quat& to, float dt) {
    Quat d = to * glm::conjugate(from);
    if (d.w < 0.0f) d = -d;
    const Vec3 axis(d.x, d.y, d.z);
    const float s = glm::length(axis);
    if (!(s > 1e-9f)) return Vec3(0.0f);
    const float angle = 2.0f * std::atan2(s, d.w);
    return axis / s * (angle / dt);
}

}  // namespace

namespace {
// One direction of one contact point, with the body terms worked out once: the arms crossed with
// the direction and what a unit impulse along it does to each side's velocities.
struct Row {
    Vec3 dir, angA, angB, linMA, angMA, linMB, angMB;
    float mass = 0.0f;
};
}  // namespace

struct PhysicsWorld::SolverPoint {
    Rigidbody* a;
    Rigidbody* b;
    size_t pair;
    Row rows[3];         // normal, two tangents
    Vec3 fixedVelocity;  // what kinematic sides add to the relative velocity; constant during the solve
    float bias, positionTarget, friction;
    float jn = 0, jt1 = 0, jt2 = 0, jp = 0;
};

PhysicsWorld::PhysicsWorld() {
    layerMatrix.fill(0xffffffffu);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving their World's physics (not normally possible) forget it quietly.
    for (Collider* c : colliders) {
        if (c->placement && c->placement->Observer() == this) c->placement->SetObserver(nullptr);
        c->owner = nullptr;
        c->attached = nullptr;
    }
    for (Rigidbody* rb : bodies) {
        rb->owner = nullptr;
        rb->colliders.clear();
    }
}

// ---- settings -----------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (ignore) {
        layerMatrix[ua] &= ~(1u << b);
        layerMatrix[ub] &= ~(1u << a);
    } else {
        layerMatrix[ua] |= 1u << b;
        layerMatrix[ub] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return (layerMatrix[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity = g;
    for (Rigidbody* rb : bodies) rb->Wake();  // a sleeper would hang in the air
}

// ---- registration -------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindAttachedBody(const Collider& c) const {
    for (const GameObject* go = &c.GetGameObject(); go; go = go->ParentObject())
        for (const auto& comp : go->Components())
            if (auto* rb = comp->As<Rigidbody>(); rb && rb->owner == this) return rb;
    return nullptr;
}

void PhysicsWorld::SetAttached(Collider& c, Rigidbody* body) {
    if (c.attached == body) return;
    if (c.attached) EraseById(c.attached->colliders, &c);
    c.attached = body;
    if (body) InsertById(body->colliders, &c);
}

void PhysicsWorld::SetStatic(Collider& c, bool isStatic) {
    if (c.isStatic == isStatic) return;
    if (c.stale) Materialize(c);  // what it was until its next refresh
    c.isStatic = isStatic;
    c.cachedVersion = 0;  // rebuilt at its next refresh (and a static one filed in the grid)
    c.nearValid = false;
    if (!isStatic) {
        RemoveStatic(c);
        Unfile(c);
        Unwatch(c);
        InsertById(movers, &c);
    } else {
        EraseById(movers, &c);
        AddStatic(c);
        Watch(c);
    }
}

void PhysicsWorld::AddStatic(Collider& c) {
    ++staticsVersion;
    InsertById(statics, &c);
    const std::pair<const Transform*, Collider*> entry(c.placement, &c);
    auto it = std::lower_bound(staticsByPlacement.begin(), staticsByPlacement.end(), entry);
    if (it == staticsByPlacement.end() || *it != entry) staticsByPlacement.insert(it, entry);
}

void PhysicsWorld::RemoveStatic(Collider& c) {
    ++staticsVersion;
    EraseById(statics, &c);
    const std::pair<const Transform*, Collider*> entry(c.placement, &c);
    auto it = std::lower_bound(staticsByPlacement.begin(), staticsByPlacement.end(), entry);
    if (it != staticsByPlacement.end() && *it == entry) staticsByPlacement.erase(it);
}

// A static collider is looked at again only when its Transform reports a move or its parameters
// change; its Transform reports to this world while any static collider of this world is on it.
void PhysicsWorld::Watch(Collider& c) {
    c.placement->SetObserver(this);
    changedStatics.emplace_back(&c);
}

void PhysicsWorld::Unwatch(Collider& c) {
    if (c.placement->Observer() != this) return;
    for (const auto& comp : c.GetGameObject().Components())
        if (const Collider* other = comp->As<Collider>();
            other && other != &c && other->owner == this && other->isStatic)
            return;
    c.placement->SetObserver(nullptr);
}

void PhysicsWorld::PlacementChanged(Transform& t) {
    movedPlacements.emplace_back(&t);
    // A world that takes no steps for a while (a paused game) still hears every move: keep the list
    // no longer than the distinct Transforms it can name.
    if (movedPlacements.size() > 2 * statics.size() + 64) {
        std::sort(movedPlacements.begin(), movedPlacements.end(),
                  [](const Ref<Transform>& x, const Ref<Transform>& y) { return x.Get() < y.Get(); });
        movedPlacements.erase(std::unique(movedPlacements.begin(), movedPlacements.end()),
                              movedPlacements.end());
        std::erase_if(movedPlacements, [](const Ref<Transform>& r) { return !r; });
    }
}

void PhysicsWorld::ShapeChanging(Collider& c) {
    // A query before the next refresh sees the shape as it was: build it while it still can be.
    if (c.owner == this && c.stale) Materialize(c);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.owner == this && c.isStatic) changedStatics.emplace_back(&c);
}

// Filing a static collider into the grid, or taking it out, changes what queries over its cells
// find: the moving colliders that kept what such a query found must look again.
void PhysicsWorld::File(Collider& c, const detail::StaticGrid::Span& span) {
    grid.Insert(&c, span);
    c.gridSpan = span;
    c.inGrid = true;
    for (Collider* m : movers)
        if (m->nearValid && span.Reaches(m->nearSpan)) m->nearValid = false;
}

void PhysicsWorld::Unfile(Collider& c) {
    if (!c.inGrid) return;
    grid.Remove(&c, c.gridSpan);
    c.inGrid = false;
    for (Collider* m : movers)
        if (m->nearValid && c.gridSpan.Reaches(m->nearSpan)) m->nearValid = false;
}

void PhysicsWorld::Reattach(Collider& c) {
    c.lastParent = c.placement->Parent();
    Rigidbody* body = FindAttachedBody(c);
    SetAttached(c, body);
    SetStatic(c, body == nullptr);
}

void PhysicsWorld::Register(Collider& c) {
    if (c.owner == this) return;
    if (!home) home = World::TryCurrent();  // what registers here comes from the World this system is of
    c.owner = this;
    c.attached = nullptr;
    c.placement = &c.GetTransform();
    c.inGrid = false;
    c.cachedVersion = 0;
    c.nearValid = false;
    c.isStatic = true;
    InsertById(colliders, &c);
    AddStatic(c);
    Watch(c);
    Reattach(c);
    c.shape = c.BuildShape();
    ++c.shapeVersion;
    c.bounds = c.shape.ComputeBounds();
    c.stale = false;
    c.roomFiled = false;
}

void PhysicsWorld::Unregister(Collider& c, bool notify) {
    if (c.owner != this) return;
    EraseById(colliders, &c);
    if (c.isStatic) {
        RemoveStatic(c);
        Unfile(c);
        Unwatch(c);
    } else {
        EraseById(movers, &c);
    }
    SetAttached(c, nullptr);
    c.owner = nullptr;
    if (notify)
        EndPairsOf(c);
    else {
        auto drop = [&c](std::vector<Pair>& list) {
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&c](const Pair& p) { return p.ra == &c || p.rb == &c; }),
                       list.end());
        };
        drop(triggerPairs);
        drop(collisionPairs);
    }
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.owner == this) return;
    if (!home) home = World::TryCurrent();
    rb.owner = this;
    rb.placement = &rb.GetTransform();
    rb.hasLastPose = false;
    rb.Wake();
    rb.colliders.clear();
    InsertById(bodies, &rb);
    for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>(true))
        if (c->owner == this) Reattach(*c);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb.owner != this) return;
    EraseById(bodies, &rb);
    rb.owner = nullptr;
    // Reattaching takes each one off rb.colliders: walk a copy (in room kept for this).
    detaching.assign(rb.colliders.begin(), rb.colliders.end());
    for (Collider* c : detaching) Reattach(*c);
    detaching.clear();
    rb.colliders.clear();
}

// ---- shapes ---------------------------------------------------------------------------------------

void PhysicsWorld::RefreshStatics() {
    // Only the static colliders that may have changed since the last look, by instance id (the
    // order a walk over all of them would take).
    touched.clear();
    movedNow.clear();
    for (const Ref<Transform>& r : movedPlacements) movedNow.push_back(r.Get());
    movedPlacements.clear();
    // The same Transforms as last time (turning obstacles report every step), while no static
    // collider has come or gone, name the same colliders.
    if (changedStatics.empty() && lastTouchedValid && lastTouchedStatics == staticsVersion &&
        movedNow == lastMoved) {
        touched.assign(lastTouched.begin(), lastTouched.end());
    } else {
        for (const Transform* t : movedNow) {
            if (!t) continue;
            auto it = std::lower_bound(staticsByPlacement.begin(), staticsByPlacement.end(),
                                       std::pair<const Transform*, Collider*>(t, nullptr));
            for (; it != staticsByPlacement.end() && it->first == t; ++it)
                if (Collider* c = it->second; c->owner == this && c->isStatic) touched.push_back(c);
        }
        lastTouchedValid = changedStatics.empty();
        for (const Ref<Collider>& r : changedStatics)
            if (Collider* c = r.Get(); c && c->owner == this && c->isStatic) touched.push_back(c);
        changedStatics.clear();
        std::sort(touched.begin(), touched.end(), [](const Collider* x, const Collider* y) {
            return x->GetInstanceID() < y->GetInstanceID();
        });
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        if (lastTouchedValid) {
            lastMoved.swap(movedNow);
            lastTouched.assign(touched.begin(), touched.end());
            lastTouchedStatics = staticsVersion;
        }
    }

    std::vector<Collider*> moved;  // reparented: they may belong to a body now
    for (Collider* c : touched) {
        const Transform& t = *c->placement;
        if (t.Parent() != c->lastParent) {
            moved.push_back(c);
            continue;
        }
        const bool filed = c->cachedVersion == c->version && c->inGrid;
        if (filed && t.PlacementVersion() == c->cachedPlacement) continue;  // nothing has moved it
        const Mat4& m = t.LocalToWorldMatrix();
        c->cachedPlacement = t.PlacementVersion();
        if (filed && SameMatrix(m, c->cachedMatrix)) continue;
        if (c->inGrid) WakeTouching(*c);  // what rests on it must notice it moved
        if (filed && Defer(*c, m)) continue;
        RefreshCollider(*c);
    }
    for (Collider* c : moved) {
        Reattach(*c);
        if (c->isStatic) RefreshCollider(*c);
    }
}

void PhysicsWorld::RefreshCollider(Collider& c) {
    c.cachedMatrix = c.placement->LocalToWorldMatrix();
    c.shape = c.BuildShapeAt(c.cachedMatrix);
    ++c.shapeVersion;
    c.bounds = c.shape.ComputeBounds();
    c.stale = false;
    c.cachedPlacement = c.placement->PlacementVersion();
    c.cachedVersion = c.version;
    // A collider that stays within its cells stays filed where it is.
    const detail::StaticGrid::Span span = grid.SpanFor(c.bounds);
    if (c.inGrid && span == c.gridSpan) return;
    Unfile(c);
    File(c, span);
    c.roomFiled = false;
}

namespace {
// What rounding may add to a shape built around `origin` reaching `reach` from it, with plenty to
// spare: the shape's own arithmetic is good to a few units in the last place of these.
float RoundingRoom(const Vec3& origin, float reach) {
    const Vec3 a = glm::abs(origin);
    return reach * 1.0e-3f + std::max(a.x, std::max(a.y, a.z)) * 1.0e-4f + 1.0e-3f;
}
}  // namespace

// A filed static collider whose Transform moved. Its new shape lies within its reach of the
// matrix's translation: while that sphere stays inside the room it is filed under (a turning
// obstacle turns about its own origin), the grid need not change and the shape can wait until
// something asks for it. Returns false when the shape must be built now.
bool PhysicsWorld::Defer(Collider& c, const Mat4& m) {
    const Vec3 origin(m[3]);
    float norm2 = 0.0f;
    for (int i = 0; i < 3; ++i) norm2 += glm::dot(Vec3(m[i]), Vec3(m[i]));
    if (c.reachVersion != c.version) {
        c.localReach = c.LocalReach();
        c.reachVersion = c.version;
    }
    const float reach = std::sqrt(norm2) * c.localReach;
    if (!std::isfinite(reach) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z))
        return false;
    const float slack = RoundingRoom(origin, reach);
    bool inside = false;
    if (c.roomFiled) {
        const float spare = c.roomRadius - reach - slack;
        const Vec3 d = origin - c.roomCenter;
        inside = spare >= 0.0f && glm::dot(d, d) <= spare * spare;
    }
    if (!inside) {
        // Room to move a little too: an obstacle carried along by a moving parent stays filed for
        // a good many steps before it needs other cells.
        const float radius = reach * 1.25f + 2.0f * slack + 0.25f;
        const Bounds room{origin - Vec3(radius), origin + Vec3(radius)};
        const detail::StaticGrid::Span span = grid.SpanFor(room);
        if (span != c.gridSpan) {
            Unfile(c);
            File(c, span);
        }
        c.roomFiled = true;
        c.roomCenter = origin;
        c.roomRadius = radius;
        c.room = room;
    }
    c.cachedMatrix = m;
    c.stale = true;
    return true;
}

// Builds a deferred shape for the matrix its refresh saw, exactly as that refresh would have.
void PhysicsWorld::Materialize(Collider& c) {
    c.shape = c.BuildShapeAt(c.cachedMatrix);
    ++c.shapeVersion;
    c.bounds = c.shape.ComputeBounds();
    c.stale = false;
}

void PhysicsWorld::RefreshMovers() {
    std::vector<Collider*> moved;
    for (Collider* c : movers) {
        const Transform& t = *c->placement;
        if (t.Parent() != c->lastParent) moved.push_back(c);
        // The shape is made from the world matrix and the collider's own parameters only: while
        // neither changes, rebuilding it would give the same bits.
        const bool same = c->cachedVersion == c->version;
        if (same && t.PlacementVersion() == c->cachedPlacement) continue;
        const Mat4& m = t.LocalToWorldMatrix();
        c->cachedPlacement = t.PlacementVersion();
        if (same && SameMatrix(m, c->cachedMatrix)) continue;
        c->shape = c->BuildShapeAt(m);
        ++c->shapeVersion;
        c->bounds = c->shape.ComputeBounds();
        c->stale = false;
        c->cachedMatrix = m;
        c->cachedVersion = c->version;
    }
    for (Collider* c : moved) {
        Reattach(*c);
        if (c->isStatic) RefreshCollider(*c);
    }
}

void PhysicsWorld::SyncTransforms() {
    RefreshStatics();
    RefreshMovers();
    syncedFrame = Time::FrameCount();
}

bool PhysicsWorld::Usable(const Collider& c) const {
    if (c.owner != this || c.IsDestroying()) return false;
    return !c.attached || c.attached->detectCollisions;
}

// ---- step -------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    ++stepCount;

    for (Rigidbody* rb : bodies) {
        Transform& t = *rb->placement;
        if (!rb->hasLastPose) {
            // First step as a kinematic body: a pending move is measured from where it stands now.
            rb->lastPosition = t.Position();
            rb->lastRotation = t.Rotation();
            rb->hasLastPose = true;
        }
        if (rb->hasMovePosition) t.SetPosition(rb->movePosition);
        if (rb->hasMoveRotation) t.SetRotation(rb->moveRotation);
        rb->hasMovePosition = rb->hasMoveRotation = false;
        rb->stepPosition = t.Position();
        rb->stepRotation = t.Rotation();
        if (rb->isKinematic) {
            rb->kinematicVelocity = (rb->stepPosition - rb->lastPosition) / dt;
            rb->kinematicAngularVelocity = RotationVelocity(rb->lastRotation, rb->stepRotation, dt);
        }
        rb->lastPosition = rb->stepPosition;
        rb->lastRotation = rb->stepRotation;
    }
    SyncTransforms();
    IntegrateVelocities(dt);

    GatherCandidates();
    FindPairs();

    Solve(dt);
    IntegratePositions(dt);

    EventBatch triggerEvents = std::move(spareBatches[0]);
    EventBatch collisionEvents = std::move(spareBatches[1]);
    UpdatePairs(triggerPairs, foundTriggers, pairsInPlace[0], triggerEvents);
    UpdatePairs(collisionPairs, foundCollisions, pairsInPlace[1], collisionEvents);
    DispatchAll(PairKind::Trigger, triggerEvents);
    DispatchAll(PairKind::Collision, collisionEvents);
    // Their room is used again next step (a step run from inside a callback just makes its own).
    triggerEvents.Clear();
    collisionEvents.Clear();
    spareBatches[0] = std::move(triggerEvents);
    spareBatches[1] = std::move(collisionEvents);
}

void PhysicsWorld::FindPairs() {
    foundTriggers.clear();
    foundCollisions.clear();
    // Last step's pairs are sorted by key, as the candidates are: one cursor each walks them along.
    size_t lastAt[2] = {0, 0};
    // Most steps find exactly last step's pairs, in the same order: while they keep coming so, each
    // is brought up to date where it stands in the pair list. At the first that differs the step
    // falls back to building a new list, which begins with the pairs brought up to date so far.
    bool inPlace[2] = {true, true};
    size_t matched[2] = {0, 0};
    for (const Candidate& cand : candidates) {
        Collider& a = *cand.a;
        Collider& b = *cand.b;
        if (!LayersCollide(a.Layer(), b.Layer())) continue;
        Rigidbody* ba = a.attached;
        Rigidbody* bb = b.attached;
        if (ba && ba == bb) continue;
        const bool trigger = a.isTrigger || b.isTrigger;
        bool response = false;
        if (!trigger) {
            const bool dynA = ba && !ba->isKinematic, dynB = bb && !bb->isKinematic;
            response = dynA || dynB;
            if (!response) {
                const bool kinKin = ba && bb;
                const bool allowed =
                    contactPairsMode == ContactPairsMode::EnableAllContactPairs ||
                    (kinKin ? contactPairsMode == ContactPairsMode::EnableKinematicKinematicPairs
                            : contactPairsMode == ContactPairsMode::EnableKinematicStaticPairs);
                if (!allowed) continue;
            }
        }
        const size_t kind = trigger ? 0 : 1;
        std::vector<Pair>& last = trigger ? triggerPairs : collisionPairs;
        std::vector<Pair>& found = trigger ? foundTriggers : foundCollisions;
        Pair* p = nullptr;
        if (inPlace[kind]) {
            const size_t w = matched[kind];
            if (w < last.size() && last[w].key == cand.key && last[w].ra == &a && last[w].rb == &b) {
                Pair& old = last[w];
                // Two shapes that have not changed since the last step touch exactly as they did then
                // (the contacts are a function of the shapes alone).
                if (old.shapeA == a.shapeVersion && old.shapeB == b.shapeVersion) {
                    p = &old;
                } else {
                    scratch = detail::Manifold{};
                    if (detail::Collide(a.shape, b.shape, scratch)) {
                        old.manifold = scratch;
                        old.shapeA = a.shapeVersion;
                        old.shapeB = b.shapeVersion;
                        p = &old;
                    }
                }
            }
            if (p) {
                ++matched[kind];
            } else {
                inPlace[kind] = false;
                found.assign(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(w));
                lastAt[kind] = w;
            }
        }
        if (!p) {
            size_t& at = lastAt[kind];
            while (at < last.size() && last[at].key < cand.key) ++at;
            const bool unchanged = at < last.size() && last[at].key == cand.key && last[at].ra == &a &&
                                   last[at].rb == &b && last[at].shapeA == a.shapeVersion &&
                                   last[at].shapeB == b.shapeVersion;
            if (unchanged) {
                found.push_back(last[at]);  // the same colliders, shapes and contacts
            } else {
                Pair& fresh = found.emplace_back();
                if (!detail::Collide(a.shape, b.shape, fresh.manifold)) {
                    found.pop_back();
                    continue;
                }
                fresh.key = cand.key;
                fresh.a = Ref<Collider>(&a);
                fresh.b = Ref<Collider>(&b);
                fresh.ra = &a;
                fresh.rb = &b;
                fresh.shapeA = a.shapeVersion;
                fresh.shapeB = b.shapeVersion;
            }
            p = &found.back();
        }
        p->bodyA = Ref<Rigidbody>(ba);
        p->bodyB = Ref<Rigidbody>(bb);
        p->response = response;
        p->velocityA = ba ? ba->v : Vec3(0.0f);
        p->velocityB = bb ? bb->v : Vec3(0.0f);
        p->impulseOnB = Vec3(0.0f);
    }
    // Pairs of last step that were not found again end: the list is built anew after all.
    for (size_t kind = 0; kind < 2; ++kind) {
        std::vector<Pair>& last = kind == 0 ? triggerPairs : collisionPairs;
        if (inPlace[kind] && matched[kind] < last.size()) {
            inPlace[kind] = false;
            (kind == 0 ? foundTriggers : foundCollisions)
                .assign(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(matched[kind]));
        }
        pairsInPlace[kind] = inPlace[kind];
    }
}

void PhysicsWorld::GatherCandidates() {
    candidates.clear();
    auto push = [this](Collider* x, Collider* y) {
        if (x->GetInstanceID() > y->GetInstanceID()) std::swap(x, y);
        candidates.push_back({PairKey(*x, *y), x, y});
    };
    for (Collider* mv : movers) {
        if (!Usable(*mv)) continue;
        // The list stays right while the bounds cover the same cells: a query over them would walk
        // the same cells, holding the same colliders in the same order (filing into or out of them
        // clears nearValid), and so collect the same list.
        bool kept = mv->nearValid && SameBounds(mv->nearBounds, mv->bounds);
        if (!kept && mv->nearValid && grid.SpanFor(mv->bounds) == mv->nearSpan) {
            mv->nearBounds = mv->bounds;
            kept = true;
        }
        if (!kept) {
            if (++stampCounter == 0) {
                for (Collider* c : colliders) c->stamp = 0;
                stampCounter = 1;
            }
            const uint32_t stamp = stampCounter;
            mv->nearStatics.clear();
            auto collect = [&](Collider* s) {
                if (s->stamp == stamp) return;
                s->stamp = stamp;
                mv->nearStatics.push_back(s);
            };
            mv->nearValid = grid.Query(mv->bounds, collect);
            // Too big for the grid: it meets every static collider, and is looked at anew each step.
            if (!mv->nearValid)
                for (Collider* s : statics) collect(s);
            mv->nearBounds = mv->bounds;
            mv->nearSpan = grid.SpanFor(mv->bounds);
        }
        for (Collider* s : mv->nearStatics) {
            if (!Usable(*s)) continue;
            if (s->stale) {
                if (!s->room.Intersects(mv->bounds)) continue;  // nowhere near, however it turned
                Materialize(*s);
            }
            if (s->bounds.Intersects(mv->bounds)) push(mv, s);
        }
    }
    // Movers among themselves: sort and sweep along the axis they are most spread out on (a road
    // runs far along one axis), which finds the same pairs as any other axis would.
    sweep.clear();
    sweepUsable.clear();
    Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    for (size_t i = 0; i < movers.size(); ++i) {
        if (!Usable(*movers[i])) continue;
        lo = glm::min(lo, movers[i]->bounds.min);
        hi = glm::max(hi, movers[i]->bounds.min);
        sweepUsable.emplace_back(static_cast<int>(i), movers[i]);
    }
    const Vec3 spread = hi - lo;
    const int axis = spread.z > spread.x ? (spread.z > spread.y ? 2 : 1) : (spread.x >= spread.y ? 0 : 1);
    // Things move little from one step to the next, so last step's order mostly still holds. The
    // entries differ in their index, so there is exactly one sorted order: when last step's order,
    // with this step's places, is sorted, it is the order a sort would give.
    bool sorted = false;
    if (sweepUsable == lastSweepUsable && sweepOrder.size() == sweepUsable.size()) {
        sorted = true;
        for (int i : sweepOrder) {
            const float at = movers[static_cast<size_t>(i)]->bounds.min[axis];
            if (std::isnan(at) || (!sweep.empty() && !(sweep.back() < std::pair<float, int>(at, i)))) {
                sorted = false;
                break;
            }
            sweep.emplace_back(at, i);
        }
    }
    if (!sorted) {
        sweep.clear();
        for (const auto& entry : sweepUsable)
            sweep.emplace_back(movers[static_cast<size_t>(entry.first)]->bounds.min[axis], entry.first);
        std::sort(sweep.begin(), sweep.end());
        sweepOrder.clear();
        for (const auto& entry : sweep) sweepOrder.push_back(entry.second);
        lastSweepUsable = sweepUsable;
    }
    for (size_t i = 0; i < sweep.size(); ++i) {
        Collider* a = movers[static_cast<size_t>(sweep[i].second)];
        const float reach = a->bounds.max[axis];
        for (size_t j = i + 1; j < sweep.size() && sweep[j].first <= reach; ++j) {
            Collider* b = movers[static_cast<size_t>(sweep[j].second)];
            if (a->bounds.Intersects(b->bounds)) push(a, b);
        }
    }
    // Each pair comes once, so the keys differ and the sorted list depends on the gathered one
    // alone: the same pairs gathered in the same order as last step sort as they did then.
    auto same = [](const std::vector<Candidate>& x, const std::vector<Candidate>& y) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i].key != y[i].key || x[i].a != y[i].a || x[i].b != y[i].b) return false;
        return true;
    };
    if (same(candidates, lastGathered)) {
        candidates = lastSorted;
        return;
    }
    lastGathered = candidates;
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
    lastSorted = candidates;
}

// ---- dynamics -----------------------------------------------------------------------------------------

void PhysicsWorld::ComputeMassProperties(Rigidbody& rb) {
    Vec3 sum(0.0f);
    int n = 0;
    const Collider* primary = nullptr;
    for (const Collider* c : rb.colliders) {
        if (c->isTrigger) continue;
        if (!primary) primary = c;
        sum += c->shape.center;
        ++n;
    }
    rb.com = n > 0 ? sum / static_cast<float>(n) : rb.stepPosition;
    if (rb.isKinematic) return;  // nothing pushes a kinematic body: its mass and inertia go unused

    // The rest comes from the first solid collider's shape, the mass and the constraints alone:
    // while none of them changes (a body at rest, or asleep) it is kept.
    const int primaryId = primary ? primary->GetInstanceID() : 0;
    const uint32_t primaryShape = primary ? primary->shapeVersion : 0;
    if (rb.inertiaKnown && rb.inertiaPrimary == primaryId && rb.inertiaShape == primaryShape &&
        rb.inertiaHasPrimary == (primary != nullptr) && rb.inertiaMass == rb.mass &&
        rb.inertiaConstraints == rb.constraints)
        return;
    rb.inertiaKnown = true;
    rb.inertiaPrimary = primaryId;
    rb.inertiaShape = primaryShape;
    rb.inertiaHasPrimary = primary != nullptr;
    rb.inertiaMass = rb.mass;
    rb.inertiaConstraints = rb.constraints;

    const float m = rb.mass;
    const float invMass = 1.0f / m;
    const RigidbodyConstraints k = rb.constraints;
    rb.invMassAxes = Vec3(HasAny(k, RigidbodyConstraints::FreezePositionX) ? 0.0f : invMass,
                          HasAny(k, RigidbodyConstraints::FreezePositionY) ? 0.0f : invMass,
                          HasAny(k, RigidbodyConstraints::FreezePositionZ) ? 0.0f : invMass);

    // The inertia of the first solid collider stands for the whole body: good enough for blocks and
    // balls, which is what the game throws around.
    glm::mat3 inv(0.0f);
    const float minI = 1e-9f;
    auto sphere = [&](float r) {
        r = std::max(r, 0.01f);
        inv = glm::mat3(1.0f) * (1.0f / std::max(0.4f * m * r * r, minI));
    };
    if (!primary) {
        sphere(0.5f);
    } else if (primary->shape.type == detail::ShapeType::Sphere) {
        sphere(primary->shape.radius);
    } else if (primary->shape.type == detail::ShapeType::Box) {
        const Vec3 d = glm::max(primary->shape.halfExtents * 2.0f, Vec3(0.01f));
        const Vec3 I(m / 12.0f * (d.y * d.y + d.z * d.z), m / 12.0f * (d.x * d.x + d.z * d.z),
                     m / 12.0f * (d.x * d.x + d.y * d.y));
        const glm::mat3 A(primary->shape.axes[0], primary->shape.axes[1], primary->shape.axes[2]);
        glm::mat3 D(0.0f);
        for (int i = 0; i < 3; ++i) D[i][i] = 1.0f / std::max(I[i], minI);
        inv = A * D * glm::transpose(A);
    } else {
        const Vec3 seg = primary->shape.p1 - primary->shape.p0;
        const float len = glm::length(seg);
        const float r = std::max(primary->shape.radius, 0.01f);
        if (len < 1e-6f) {
            sphere(r);
        } else {
            // A solid cylinder of the capsule's full height.
            const Vec3 u = seg / len;
            const float H = len + 2.0f * r;
            const float Iaxis = std::max(0.5f * m * r * r, minI);
            const float Iperp = std::max(m * (3.0f * r * r + H * H) / 12.0f, minI);
            const glm::mat3 uu = glm::outerProduct(u, u);
            inv = (glm::mat3(1.0f) - uu) * (1.0f / Iperp) + uu * (1.0f / Iaxis);
        }
    }
    const bool frozen[3] = {HasAny(k, RigidbodyConstraints::FreezeRotationX),
                            HasAny(k, RigidbodyConstraints::FreezeRotationY),
                            HasAny(k, RigidbodyConstraints::FreezeRotationZ)};
    for (int i = 0; i < 3; ++i)
        if (frozen[i])
            for (int j = 0; j < 3; ++j) inv[i][j] = inv[j][i] = 0.0f;
    rb.invInertia = inv;
}

void PhysicsWorld::IntegrateVelocities(float dt) {
    for (Rigidbody* rb : bodies) {
        rb->solverDynamic = false;
        rb->pv = rb->pw = Vec3(0.0f);
        ComputeMassProperties(*rb);
        if (rb->isKinematic || rb->sleeping) {
            rb->v = rb->isKinematic ? rb->kinematicVelocity : Vec3(0.0f);
            rb->w = rb->isKinematic ? rb->kinematicAngularVelocity : Vec3(0.0f);
            rb->pendingAcceleration = rb->pendingVelocityChange = Vec3(0.0f);
            rb->pendingTorque = rb->pendingAngularImpulse = Vec3(0.0f);
            rb->pendingAngularAcceleration = rb->pendingAngularVelocityChange = Vec3(0.0f);
            continue;
        }
        rb->solverDynamic = true;
        Vec3 v = rb->velocity + rb->pendingVelocityChange +
                 (rb->pendingAcceleration + (rb->useGravity ? gravity : Vec3(0.0f))) * dt;
        Vec3 w = rb->angularVelocity + rb->pendingAngularVelocityChange +
                 rb->pendingAngularAcceleration * dt +
                 rb->invInertia * (rb->pendingAngularImpulse + rb->pendingTorque * dt);
        v *= 1.0f / (1.0f + rb->drag * dt);
        w *= 1.0f / (1.0f + rb->angularDrag * dt);
        const float wl = glm::length(w);
        if (wl > rb->maxAngularVelocity && wl > 0.0f) w *= rb->maxAngularVelocity / wl;
        const RigidbodyConstraints k = rb->constraints;
        if (HasAny(k, RigidbodyConstraints::FreezePositionX)) v.x = 0.0f;
        if (HasAny(k, RigidbodyConstraints::FreezePositionY)) v.y = 0.0f;
        if (HasAny(k, RigidbodyConstraints::FreezePositionZ)) v.z = 0.0f;
        if (HasAny(k, RigidbodyConstraints::FreezeRotationX)) w.x = 0.0f;
        if (HasAny(k, RigidbodyConstraints::FreezeRotationY)) w.y = 0.0f;
        if (HasAny(k, RigidbodyConstraints::FreezeRotationZ)) w.z = 0.0f;
        rb->v = v;
        rb->w = w;
        rb->pendingAcceleration = rb->pendingVelocityChange = Vec3(0.0f);
        rb->pendingTorque = rb->pendingAngularImpulse = Vec3(0.0f);
        rb->pendingAngularAcceleration = rb->pendingAngularVelocityChange = Vec3(0.0f);
    }
}

void PhysicsWorld::Solve(float dt) {
    points.clear();
    auto active = [](const Rigidbody* b) {
        return b && (b->solverDynamic ||
                     (b->isKinematic && (glm::dot(b->v, b->v) > 0.0f || glm::dot(b->w, b->w) > 0.0f)));
    };
    std::vector<Pair>& touching = pairsInPlace[1] ? collisionPairs : foundCollisions;
    for (size_t pi = 0; pi < touching.size(); ++pi) {
        Pair& p = touching[pi];
        if (!p.response) continue;
        Rigidbody* A = p.ra->attached;
        Rigidbody* B = p.rb->attached;
        // Something moving touches a sleeping body: it wakes for this step.
        for (Rigidbody* s : {A, B}) {
            Rigidbody* other = s == A ? B : A;
            if (s && s->sleeping && !s->isKinematic && active(other)) {
                s->sleeping = false;
                s->solverDynamic = true;
            }
        }
        const bool dA = A && A->solverDynamic, dB = B && B->solverDynamic;
        if (!dA && !dB) continue;
        const float friction = (p.ra->friction + p.rb->friction) * 0.5f;
        const float restitution = (p.ra->bounciness + p.rb->bounciness) * 0.5f;
        const Vec3 n = p.manifold.normal;
        const Vec3 t1 =
            glm::normalize(glm::cross(n, std::fabs(n.x) < 0.57735f ? Vec3(1, 0, 0) : Vec3(0, 1, 0)));
        const Vec3 t2 = glm::cross(n, t1);
        for (int k = 0; k < p.manifold.count; ++k) {
            const Vec3 point = p.manifold.points[static_cast<size_t>(k)];
            SolverPoint sp;
            sp.a = dA ? A : nullptr;
            sp.b = dB ? B : nullptr;
            sp.pair = pi;
            const Vec3 rA = A ? point - A->com : Vec3(0.0f);
            const Vec3 rB = B ? point - B->com : Vec3(0.0f);
            const Vec3 dirs[3] = {n, t1, t2};
            for (int r = 0; r < 3; ++r) {
                Row& row = sp.rows[r];
                row.dir = dirs[r];
                row.angA = glm::cross(rA, row.dir);
                row.angB = glm::cross(rB, row.dir);
                row.linMA = dA ? A->invMassAxes * row.dir : Vec3(0.0f);
                row.angMA = dA ? A->invInertia * row.angA : Vec3(0.0f);
                row.linMB = dB ? B->invMassAxes * row.dir : Vec3(0.0f);
                row.angMB = dB ? B->invInertia * row.angB : Vec3(0.0f);
                const float K = glm::dot(row.dir, row.linMA) + glm::dot(row.angA, row.angMA) +
                                glm::dot(row.dir, row.linMB) + glm::dot(row.angB, row.angMB);
                row.mass = K > 1e-12f ? 1.0f / K : 0.0f;
            }
            const Vec3 va = A ? A->v + glm::cross(A->w, rA) : Vec3(0.0f);
            const Vec3 vb = B ? B->v + glm::cross(B->w, rB) : Vec3(0.0f);
            sp.fixedVelocity = (dB ? Vec3(0.0f) : vb) - (dA ? Vec3(0.0f) : va);
            const float vn = glm::dot(vb - va, n);
            sp.bias = vn < -bounceThreshold ? -restitution * vn : 0.0f;
            const float depth = p.manifold.depths[static_cast<size_t>(k)];
            sp.positionTarget = std::min(std::max(depth - PenetrationSlop, 0.0f) * (PositionCorrection / dt),
                                         MaxCorrectionSpeed);
            sp.friction = friction;
            points.push_back(sp);
        }
    }
    if (points.empty()) return;

    // Relative velocity of B against A along a row, and an impulse along it.
    auto speed = [](const SolverPoint& sp, const Row& row, bool pseudo) {
        float v = pseudo ? 0.0f : glm::dot(sp.fixedVelocity, row.dir);
        if (sp.a) {
            const Vec3& lv = pseudo ? sp.a->pv : sp.a->v;
            const Vec3& av = pseudo ? sp.a->pw : sp.a->w;
            v -= glm::dot(row.dir, lv) + glm::dot(row.angA, av);
        }
        if (sp.b) {
            const Vec3& lv = pseudo ? sp.b->pv : sp.b->v;
            const Vec3& av = pseudo ? sp.b->pw : sp.b->w;
            v += glm::dot(row.dir, lv) + glm::dot(row.angB, av);
        }
        return v;
    };
    auto push = [](SolverPoint& sp, const Row& row, float lambda, bool pseudo) {
        if (sp.a) {
            (pseudo ? sp.a->pv : sp.a->v) -= row.linMA * lambda;
            (pseudo ? sp.a->pw : sp.a->w) -= row.angMA * lambda;
        }
        if (sp.b) {
            (pseudo ? sp.b->pv : sp.b->v) += row.linMB * lambda;
            (pseudo ? sp.b->pw : sp.b->w) += row.angMB * lambda;
        }
    };

    for (int it = 0; it < solverIterations; ++it) {
        for (SolverPoint& sp : points) {
            const Row& nr = sp.rows[0];
            float lambda = nr.mass * (sp.bias - speed(sp, nr, false));
            const float jn = std::max(sp.jn + lambda, 0.0f);
            lambda = jn - sp.jn;
            sp.jn = jn;
            push(sp, nr, lambda, false);

            const float maxF = sp.friction * sp.jn;
            for (int r = 1; r < 3; ++r) {
                const Row& tr = sp.rows[r];
                float& acc = r == 1 ? sp.jt1 : sp.jt2;
                float l = -tr.mass * speed(sp, tr, false);
                const float j = std::clamp(acc + l, -maxF, maxF);
                l = j - acc;
                acc = j;
                push(sp, tr, l, false);
            }
        }
    }
    for (int it = 0; it < solverIterations; ++it) {
        for (SolverPoint& sp : points) {
            const Row& nr = sp.rows[0];
            float lambda = nr.mass * (sp.positionTarget - speed(sp, nr, true));
            const float jp = std::max(sp.jp + lambda, 0.0f);
            lambda = jp - sp.jp;
            sp.jp = jp;
            push(sp, nr, lambda, true);
        }
    }
    for (const SolverPoint& sp : points)
        touching[sp.pair].impulseOnB +=
            sp.rows[0].dir * sp.jn + sp.rows[1].dir * sp.jt1 + sp.rows[2].dir * sp.jt2;
}

void PhysicsWorld::IntegratePositions(float dt) {
    for (Rigidbody* rb : bodies) {
        if (!rb->solverDynamic) continue;
        const RigidbodyConstraints k = rb->constraints;
        rb->velocity = rb->v;
        rb->angularVelocity = rb->w;
        Vec3 lin = rb->v + rb->pv;
        const Vec3 ang = rb->w + rb->pw;
        const Vec3 pos = rb->stepPosition;
        const Quat q = rb->stepRotation;
        const Vec3 com = rb->com + lin * dt;
        Quat nq = q;
        const float angle = glm::length(ang) * dt;
        if (angle > 0.0f) nq = glm::normalize(glm::angleAxis(angle, ang / glm::length(ang)) * q);
        Vec3 np = com - nq * (glm::conjugate(q) * (rb->com - pos));
        if (HasAny(k, RigidbodyConstraints::FreezePositionX)) np.x = pos.x;
        if (HasAny(k, RigidbodyConstraints::FreezePositionY)) np.y = pos.y;
        if (HasAny(k, RigidbodyConstraints::FreezePositionZ)) np.z = pos.z;
        Transform& t = *rb->placement;
        if (np != pos) t.SetPosition(np);
        if (angle > 0.0f) t.SetRotation(nq);
        rb->lastPosition = np;
        rb->lastRotation = nq;
        const float limit = sleepThreshold * sleepThreshold;
        if (sleepThreshold > 0.0f && glm::dot(rb->v, rb->v) < limit && glm::dot(rb->w, rb->w) < limit) {
            rb->restingTime += dt;
            if (rb->restingTime >= 0.5f) {
                rb->Sleep();
                rb->restingTime = 0.0f;
            }
        } else {
            rb->restingTime = 0.0f;
        }
    }
}

// ---- callbacks ------------------------------------------------------------------------------------------

// The pairs found this step become the pair list; each keeps what its sides heard while it lasts.
// Found in place, they are the pair list already.
void PhysicsWorld::UpdatePairs(std::vector<Pair>& pairs, std::vector<Pair>& found, bool inPlace,
                               EventBatch& out) {
    if (inPlace) {
        for (const Pair& p : pairs)
            out.events.push_back({p.sentA || p.sentB ? EventKind::Stay : EventKind::Enter, p.key, 0});
        return;
    }
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < found.size()) {
        if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key)) {
            if (pairs[i].sentA || pairs[i].sentB) {
                out.events.push_back(
                    {EventKind::Exit, pairs[i].key, static_cast<uint32_t>(out.exits.size())});
                out.exits.push_back(pairs[i]);
            }
            ++i;
        } else if (i == pairs.size() || found[j].key < pairs[i].key) {
            out.events.push_back({EventKind::Enter, found[j].key, 0});
            ++j;
        } else {
            Pair& p = found[j];
            p.sentA = pairs[i].sentA;
            p.sentB = pairs[i].sentB;
            const bool entered = p.sentA || p.sentB;
            out.events.push_back({entered ? EventKind::Stay : EventKind::Enter, p.key, 0});
            ++i;
            ++j;
        }
    }
    pairs.swap(found);
}

bool PhysicsWorld::PairAlive(std::vector<Pair>& pairs, uint64_t key, Pair*& out) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    if (it == pairs.end() || it->key != key) return false;
    if (!it->a || !it->b) return false;
    out = &*it;
    return true;
}

void PhysicsWorld::DispatchAll(PairKind kind, const EventBatch& batch) {
    // A stay changes nothing but what its receivers do, and most worlds have none at all. Only a
    // callback can add or remove a receiver, so the answer is asked again once one has run.
    const Hook stay = kind == PairKind::Trigger ? Hook::TriggerStay : Hook::CollisionStay;
    uint64_t askedAt = callbacksRun - 1;
    bool stayHeard = true;
    for (const PendingEvent& e : batch.events) {
        if (e.kind == EventKind::Stay) {
            if (askedAt != callbacksRun) {
                stayHeard = !home || home->AnyImplements(stay);
                askedAt = callbacksRun;
            }
            if (!stayHeard) continue;
        }
        Dispatch(kind, batch, e);
    }
}

// One pair's enter, stay or exit, to side A and then side B. Triggers and collisions go the same
// way; only what the receivers are handed differs (see Notify).
void PhysicsWorld::Dispatch(PairKind kind, const EventBatch& batch, const PendingEvent& e) {
    if (e.kind == EventKind::Exit) {
        const Pair& pair = batch.exits[e.exit];
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        if (!a || !b) return;
        const Ref<Collider> sides[2] = {a, b};
        if (pair.sentA && SideAlive(a))
            Notify(kind, EventKind::Exit, pair, 0, *a, pair.bodyA.Get(), sides[1]);
        if (pair.sentB && sides[0] && sides[1] && SideAlive(b))
            Notify(kind, EventKind::Exit, pair, 1, *b, pair.bodyB.Get(), sides[0]);
        return;
    }
    for (int side = 0; side < 2; ++side) {
        Pair* p = nullptr;
        // Re-read every time: a callback may have ended the pair (a collider disabled meanwhile).
        if (!PairAlive(PairsOf(kind), e.key, p)) return;
        Collider* self = side == 0 ? p->ra : p->rb;
        Collider* other = side == 0 ? p->rb : p->ra;
        Rigidbody* body = (side == 0 ? p->bodyA : p->bodyB).Get();
        bool& sent = side == 0 ? p->sentA : p->sentB;
        if (!SideAlive(self)) continue;
        if (e.kind == EventKind::Stay && !sent) continue;
        const bool enter = !sent;
        sent = true;
        Notify(kind, enter ? EventKind::Enter : EventKind::Stay, *p, side, *self, body, Ref<Collider>(other));
    }
}

// Tells every receiver of one side of a pair; `other` is the collider on the far side. The pair may
// be gone once the first receiver has run, so everything taken from it is taken before.
void PhysicsWorld::Notify(PairKind kind, EventKind what, const Pair& pair, int side, Collider& self,
                          Rigidbody* body, const Ref<Collider>& other) {
    static constexpr Hook Hooks[2][3] = {{Hook::TriggerEnter, Hook::TriggerStay, Hook::TriggerExit},
                                         {Hook::CollisionEnter, Hook::CollisionStay, Hook::CollisionExit}};
    const Hook hook = Hooks[static_cast<size_t>(kind)][static_cast<size_t>(what)];
    const ReceiverObjects to(self, body);
    if (!to.AnyImplements(hook)) return;  // nobody would do anything with it
    ++callbacksRun;
    if (kind == PairKind::Trigger) {
        ForEachReceiver(to, hook, [&](Component& c) {
            Collider* o = other.Get();
            if (!o) return;
            if (what == EventKind::Enter)
                c.OnTriggerEnter(*o);
            else if (what == EventKind::Stay)
                c.OnTriggerStay(*o);
            else
                c.OnTriggerExit(*o);
        });
        return;
    }
    Collision col;
    Collider* me = side == 0 ? pair.a.Get() : pair.b.Get();
    Collider* them = side == 0 ? pair.b.Get() : pair.a.Get();
    col.collider = them;
    col.rigidbody = (side == 0 ? pair.bodyB : pair.bodyA).Get();
    col.gameObject = them ? &them->GetGameObject() : nullptr;
    if (what != EventKind::Exit) {
        const float s = side == 0 ? -1.0f : 1.0f;  // normals point at the receiver
        col.contacts.reserve(static_cast<size_t>(pair.manifold.count));
        for (int k = 0; k < pair.manifold.count; ++k) {
            ContactPoint cp;
            cp.point = pair.manifold.points[static_cast<size_t>(k)];
            cp.normal = pair.manifold.normal * s;
            cp.separation = -pair.manifold.depths[static_cast<size_t>(k)];
            cp.thisCollider = me;
            cp.otherCollider = them;
            col.contacts.push_back(cp);
        }
        col.relativeVelocity = side == 0 ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
        col.impulse = pair.impulseOnB * s;
    }
    ForEachReceiver(to, hook, [&](Component& c) {
        if (!other) return;
        if (what == EventKind::Enter)
            c.OnCollisionEnter(col);
        else if (what == EventKind::Stay)
            c.OnCollisionStay(col);
        else
            c.OnCollisionExit(col);
    });
}

void PhysicsWorld::WakeTouching(const Collider& c) {
    for (Pair& p : collisionPairs) {
        if (p.ra != &c && p.rb != &c) continue;
        if (Rigidbody* a = p.bodyA.Get()) a->Wake();
        if (Rigidbody* b = p.bodyB.Get()) b->Wake();
    }
}

PhysicsWorld::EventBatch PhysicsWorld::TakeBatch() {
    if (freeBatches.empty()) return EventBatch{};
    EventBatch b = std::move(freeBatches.back());
    freeBatches.pop_back();
    return b;
}

void PhysicsWorld::GiveBack(EventBatch&& b) {
    b.Clear();
    freeBatches.push_back(std::move(b));
}

void PhysicsWorld::EndPairsOf(Collider& c) {
    WakeTouching(c);
    // Exits may destroy more colliders, which end their pairs from inside this: each level takes
    // its own batches from the kept ones.
    EventBatch triggerExits = TakeBatch();
    EventBatch collisionExits = TakeBatch();
    auto take = [&c](std::vector<Pair>& list, EventBatch& out) {
        // The pairs that stay keep their order; the ones of `c` that were entered owe an exit.
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Pair& p = list[i];
            if (p.ra != &c && p.rb != &c) {
                if (kept != i) list[kept] = p;
                ++kept;
            } else if (p.sentA || p.sentB) {
                out.events.push_back({EventKind::Exit, p.key, static_cast<uint32_t>(out.exits.size())});
                out.exits.push_back(p);
            }
        }
        list.resize(kept);
    };
    take(triggerPairs, triggerExits);
    take(collisionPairs, collisionExits);
    DispatchAll(PairKind::Trigger, triggerExits);
    DispatchAll(PairKind::Collision, collisionExits);
    GiveBack(std::move(collisionExits));
    GiveBack(std::move(triggerExits));
}

// ---- queries -----------------------------------------------------------------------------------------

void PhysicsWorld::SyncForQuery() {
    if (syncedFrame != Time::FrameCount()) SyncTransforms();
}

bool PhysicsWorld::Accepts(const Collider& c, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    if (!Usable(c)) return false;
    if (!((layerMask >> c.Layer()) & 1u)) return false;
    if (c.isTrigger) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        if (triggers == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers) return false;
    }
    return true;
}

template <class F>
void PhysicsWorld::ForQueryCandidates(const Bounds& area, F&& f) {
    if (++stampCounter == 0) {
        for (Collider* c : colliders) c->stamp = 0;
        stampCounter = 1;
    }
    const uint32_t stamp = stampCounter;
    auto visit = [&](Collider* s) {
        if (s->stamp == stamp) return;
        s->stamp = stamp;
        if (s->stale) Materialize(*s);
        f(s);
    };
    if (!grid.Query(area, visit))
        for (Collider* s : statics) visit(s);
    for (Collider* m : movers) visit(m);
}

namespace {
bool Better(float t, const Collider* c, float bestT, const Collider* best) {
    return !best || t < bestT || (t == bestT && c->GetInstanceID() < best->GetInstanceID());
}
Bounds SweepBounds(const Vec3& o, const Vec3& d, float maxDistance, float grow) {
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1.0e7f;
    const Vec3 e = o + d * reach;
    return Bounds{glm::min(o, e) - Vec3(grow), glm::max(o, e) + Vec3(grow)};
}
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
    const Vec3 d = direction / len;
    SyncForQuery();
    const Collider* best = nullptr;
    float bestT = maxDistance;
    Vec3 bestN(0.0f);
    ForQueryCandidates(SweepBounds(origin, d, maxDistance, 0.0f), [&](Collider* c) {
        if (!Accepts(*c, layerMask, triggers) || !RayHitsBounds(origin, d, c->bounds, bestT)) return;
        float t;
        Vec3 n;
        if (detail::RaycastShape(c->shape, origin, d, bestT, t, n) && Better(t, c, bestT, best)) {
            best = c;
            bestT = t;
            bestN = n;
        }
    });
    if (!best) return false;
    hit.point = origin + d * bestT;
    hit.normal = bestN;
    hit.distance = bestT;
    hit.collider = const_cast<Collider*>(best);
    hit.rigidbody = best->attached;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return out;
    const Vec3 d = direction / len;
    SyncForQuery();
    ForQueryCandidates(SweepBounds(origin, d, maxDistance, 0.0f), [&](Collider* c) {
        if (!Accepts(*c, layerMask, triggers) || !RayHitsBounds(origin, d, c->bounds, maxDistance)) return;
        float t;
        Vec3 n;
        if (!detail::RaycastShape(c->shape, origin, d, maxDistance, t, n)) return;
        RaycastHit h;
        h.point = origin + d * t;
        h.normal = n;
        h.distance = t;
        h.collider = c;
        h.rigidbody = c->attached;
        out.push_back(h);
    });
    std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->GetInstanceID() < y.collider->GetInstanceID();
    });
    return out;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers) {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f) || !(radius >= 0.0f) ||
        !std::isfinite(radius))
        return false;
    const Vec3 d = direction / len;
    SyncForQuery();
    const Collider* best = nullptr;
    float bestT = maxDistance;
    Vec3 bestN(0.0f), bestP(0.0f);
    ForQueryCandidates(SweepBounds(origin, d, maxDistance, radius), [&](Collider* c) {
        if (!Accepts(*c, layerMask, triggers) || !RayHitsBounds(origin, d, c->bounds.Expanded(radius), bestT))
            return;
        float t;
        Vec3 n, p;
        if (detail::SphereCastShape(c->shape, origin, radius, d, bestT, t, n, p) &&
            Better(t, c, bestT, best)) {
            best = c;
            bestT = t;
            bestN = n;
            bestP = p;
        }
    });
    if (!best) return false;
    hit.point = bestP;
    hit.normal = bestN;
    hit.distance = bestT;
    hit.collider = const_cast<Collider*>(best);
    hit.rigidbody = best->attached;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& position, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!(radius >= 0.0f) || !std::isfinite(radius) || !std::isfinite(position.x) ||
        !std::isfinite(position.y) || !std::isfinite(position.z))
        return out;
    SyncForQuery();
    detail::WorldShape probe;
    probe.type = detail::ShapeType::Sphere;
    probe.center = probe.p0 = probe.p1 = position;
    probe.radius = radius;
    const Bounds area = probe.ComputeBounds();
    detail::Manifold m;
    ForQueryCandidates(area, [&](Collider* c) {
        if (!Accepts(*c, layerMask, triggers) || !c->bounds.Intersects(area)) return;
        if (detail::Collide(probe, c->shape, m)) out.push_back(c);
    });
    std::sort(out.begin(), out.end(),
              [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    return out;
}

bool PhysicsWorld::CheckSphere(const Vec3& position, float radius, uint32_t layerMask,
                               QueryTriggerInteraction triggers) {
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

}  // namespace Engine
