#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shape.h"
#include "engine/physics/StaticGrid.h"

namespace Engine {

class Collider;
class Rigidbody;
class World;

// Which touching solid pairs report collision callbacks. By default a pair needs a dynamic body on
// at least one side; the other modes also report kinematic bodies touching static colliders and/or
// each other (without any response: kinematic bodies go where they are put).
enum class ContactPairsMode {
    Default,
    EnableKinematicKinematicPairs,
    EnableKinematicStaticPairs,
    EnableAllContactPairs
};

// The physics simulation of one World: get it with World::Current().System<PhysicsWorld>() (colliders
// and bodies create it when they are first enabled). Each fixed step it integrates the bodies, finds
// touching pairs, resolves contacts, writes the moved bodies back to their Transforms and then sends
// trigger and collision callbacks. Everything is visited in creation order of the components, so the
// same inputs give the same results, bit for bit.
//
// Pairs. A trigger pair needs one side to be a trigger and at least one side to have a Rigidbody
// (kinematic is fine); static triggers never hear of static colliders. A solid pair is resolved when
// one side is a dynamic body. Colliders of one body never touch each other. Callbacks go to every
// enabled component of the collider's object and, when the body sits on a parent, of the body's
// object. Enter and exit come exactly once per overlap; when a collider is disabled or destroyed while
// touching, the exits are sent at that moment to each side whose object is still active and alive.
class PhysicsWorld final : public FrameSystem, private PlacementObserver {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    int Order() const override { return -100; }  // before any other fixed-step system
    void OnFixedStep(float fixedDeltaTime) override { Step(fixedDeltaTime); }
    // One simulation step; the frame loop calls it, tools and benchmarks may too.
    void Step(float dt);

    const Vec3& Gravity() const { return gravity; }
    void SetGravity(const Vec3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;
    bool QueriesHitTriggers() const { return queriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers = value; }
    int SolverIterations() const { return solverIterations; }
    void SetSolverIterations(int n) { solverIterations = std::clamp(n, 1, 100); }
    // Approach speeds below this do not bounce, so resting things stay at rest.
    float BounceThreshold() const { return bounceThreshold; }
    void SetBounceThreshold(float v) { bounceThreshold = std::max(0.0f, v); }
    // Bodies slower than this (m/s, and rad/s turning) for half a second sleep; 0 keeps them awake.
    float SleepThreshold() const { return sleepThreshold; }
    void SetSleepThreshold(float v) { sleepThreshold = std::max(0.0f, v); }
    ContactPairsMode GetContactPairsMode() const { return contactPairsMode; }
    void SetContactPairsMode(ContactPairsMode m) { contactPairsMode = m; }

    // Queries see the colliders as of the last step or, after a new frame began, as of the first
    // query of that frame; SyncTransforms brings them up to date at once.
    void SyncTransforms();
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vec3& position, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction triggers);
    bool CheckSphere(const Vec3& position, float radius, uint32_t layerMask,
                     QueryTriggerInteraction triggers);

    size_t ColliderCount() const { return colliders.size(); }
    size_t BodyCount() const { return bodies.size(); }
    size_t TriggerPairCount() const { return triggerPairs.size(); }
    size_t CollisionPairCount() const { return collisionPairs.size(); }
    int64_t StepCount() const { return stepCount; }

    // Called by the components as they are enabled and disabled.
    void Register(Collider& c);
    void Unregister(Collider& c, bool notify = true);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void ShapeChanging(Collider& c);    // its shape's parameters, before they change
    void ColliderChanged(Collider& c);  // and after
    Rigidbody* FindAttachedBody(const Collider& c) const;

private:
    struct Pair {
        uint64_t key = 0;
        Ref<Collider> a, b;  // a has the lower instance id
        Collider* ra = nullptr;
        Collider* rb = nullptr;
        Ref<Rigidbody> bodyA, bodyB;        // as attached when the pair was found
        bool response = false;              // solid pair with a dynamic side: the solver pushes it apart
        bool sentA = false, sentB = false;  // each side has heard its enter
        uint32_t shapeA = 0, shapeB = 0;    // the shapes' versions the manifold was worked out for
        detail::Manifold manifold;
        Vec3 velocityA{0.0f}, velocityB{0.0f};
        Vec3 impulseOnB{0.0f};
    };
    struct Candidate {
        uint64_t key;
        Collider* a;
        Collider* b;
    };
    enum class PairKind : uint8_t { Trigger, Collision };
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct PendingEvent {
        EventKind kind;
        uint64_t key;
        uint32_t exit;  // for an exit, its pair in the batch's exits
    };
    // The callbacks one change of the pair lists owes, in the order they go out. Exits keep a copy
    // of their pair: it has left the pair list by the time they are sent.
    struct EventBatch {
        std::vector<PendingEvent> events;
        std::vector<Pair> exits;
        void Clear() {
            events.clear();
            exits.clear();
        }
    };

    void RefreshCollider(Collider& c);
    bool Defer(Collider& c, const Mat4& m);
    void Materialize(Collider& c);
    void RefreshStatics();
    void RefreshMovers();
    void Reattach(Collider& c);
    void SetAttached(Collider& c, Rigidbody* body);
    void SetStatic(Collider& c, bool isStatic);
    void AddStatic(Collider& c);
    void RemoveStatic(Collider& c);
    void File(Collider& c, const detail::StaticGrid::Span& span);
    void Unfile(Collider& c);
    void PlacementChanged(Transform& t) override;
    void Watch(Collider& c);
    void Unwatch(Collider& c);
    void GatherCandidates();
    void ComputeMassProperties(Rigidbody& rb);
    void IntegrateVelocities(float dt);
    void Solve(float dt);
    void IntegratePositions(float dt);
    void FindPairs();
    void UpdatePairs(std::vector<Pair>& pairs, std::vector<Pair>& found, bool inPlace, EventBatch& out);
    void DispatchAll(PairKind kind, const EventBatch& batch);
    void Dispatch(PairKind kind, const EventBatch& batch, const PendingEvent& e);
    void Notify(PairKind kind, EventKind what, const Pair& pair, int side, Collider& self, Rigidbody* body,
                const Ref<Collider>& other);
    std::vector<Pair>& PairsOf(PairKind kind) {
        return kind == PairKind::Trigger ? triggerPairs : collisionPairs;
    }
    bool PairAlive(std::vector<Pair>& pairs, uint64_t key, Pair*& out);
    void EndPairsOf(Collider& c);
    EventBatch TakeBatch();
    void GiveBack(EventBatch&& b);
    void WakeTouching(const Collider& c);
    bool Usable(const Collider& c) const;
    bool Accepts(const Collider& c, uint32_t layerMask, QueryTriggerInteraction triggers) const;
    void SyncForQuery();
    template <class F>
    void ForQueryCandidates(const Bounds& area, F&& f);

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> layerMatrix{};  // bit b of row a set: layers a and b collide
    bool queriesHitTriggers = true;
    int solverIterations = 10;
    float bounceThreshold = 2.0f;
    float sleepThreshold = 0.05f;
    ContactPairsMode contactPairsMode = ContactPairsMode::Default;
    const World* home = nullptr;  // the World whose system this is (its components are the receivers)

    std::vector<Collider*> colliders;  // every registered collider, by instance id
    std::vector<Collider*> statics;    // by instance id
    // The same colliders by the Transform that places them, to find those a reported move concerns
    // without looking through the moved objects' components.
    std::vector<std::pair<const Transform*, Collider*>> staticsByPlacement;
    std::vector<Collider*> movers;   // by instance id
    std::vector<Rigidbody*> bodies;  // by instance id
    detail::StaticGrid grid;
    // What may have changed among the static colliders since the last refresh: the Transforms that
    // reported a move, and colliders with new parameters or new to the static list.
    std::vector<Ref<Transform>> movedPlacements;
    std::vector<Ref<Collider>> changedStatics;
    std::vector<Collider*> touched;
    // The last refresh's moved Transforms and the static colliders they named, kept while
    // staticsVersion (moved on whenever the static list changes) stays.
    std::vector<const Transform*> movedNow, lastMoved;
    std::vector<Collider*> lastTouched;
    uint64_t staticsVersion = 0, lastTouchedStatics = 0;
    bool lastTouchedValid = false;
    std::vector<Collider*> detaching;
    uint32_t stampCounter = 0;
    int64_t stepCount = 0;
    int64_t syncedFrame = -1;
    uint64_t callbacksRun = 0;  // moves on before any receiver may run (and add or remove receivers)

    std::vector<Candidate> candidates;
    std::vector<Pair> foundTriggers, foundCollisions;
    // This step's pairs of each kind (triggers, collisions) were found in the pair list itself, not
    // in found*; a contact worked out anew is put together in `scratch` first.
    bool pairsInPlace[2] = {false, false};
    detail::Manifold scratch;
    std::vector<Pair> triggerPairs, collisionPairs;  // by key
    EventBatch spareBatches[2];                      // kept between steps so a step allocates nothing new
    std::vector<EventBatch> freeBatches;             // the same for ending a collider's pairs
    std::vector<std::pair<float, int>> sweep;
    // What the last gathering sorted, to be taken again when it comes out the same: the movers
    // that were usable (by their place in `movers`), the sweep's order of them, and the pairs
    // before and after sorting.
    std::vector<std::pair<int, const Collider*>> sweepUsable, lastSweepUsable;
    std::vector<int> sweepOrder;
    std::vector<Candidate> lastGathered, lastSorted;
    struct SolverPoint;
    std::vector<SolverPoint> points;
};

}  // namespace Engine
