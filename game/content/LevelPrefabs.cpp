// The level root prefabs, built from level data: the Level component with the level's range and
// look, the road (spline, mesh, ground and rails), the side roads, the player holder, every object
// placed along the road, and the reserved place of the bonus section.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"
#include "game/content/PrefabChild.h"
#include "game/bonus/BonusHolder.h"
#include "game/content/BonusPrefabs.h"
#include "game/content/ContentLook.h"
#include "game/content/ContentPrefabs.h"
#include "game/content/ContentTuning.h"
#include "game/content/PhysicsParts.h"
#include "game/content/RoadBounds.h"
#include "game/core/BaseLevelManager.h"
#include "game/level/AuthoringComponents.h"
#include "game/cosmetic/CosmeticPrefabs.h"
#include "game/level/CollectableController.h"
#include "game/level/EnemyBase.h"
#include "game/level/Level.h"
#include "game/level/MoverAndRotator.h"
#include "game/level/ObjectFollower.h"
#include "game/level/ObstacleBase.h"
#include "game/level/PlayerDetector.h"
#include "game/level/RandomCreator.h"
#include "game/level/RoadManager.h"
#include "game/level/Rotator.h"
#include "game/level/Scaler.h"
#include "game/level/SpeedBoostController.h"
#include "game/level/UpDownMover.h"
#include "game/player/NumberLevelText.h"
#include "game/player/PlayerHolder.h"
#include "game/player/PlayerManager.h"

namespace Game {
namespace {

using Engine::Vec3;

// Makes a child object holding a spline through `points`, each with the same width, and then its
// mesh and ground from that spline. `renderer` is an output, and the returned spline is the
// component on the new child, so callers may keep its address as long as that object lives.
Engine::SplineComputer& BuildRoad(Engine::GameObject& parent, const std::string& name,
                                  const std::vector<Vec3>& points, float width,
                                  std::vector<Engine::MaterialPtr> slots, Engine::MeshRenderer*& renderer,
                                  float lift = 0.0f, float leadIn = 0.0f) {
    Engine::GameObject& road = Child(parent, name);
    auto* spline = road.AddComponent<Engine::SplineComputer>();
    std::vector<Engine::SplinePoint> sp;
    for (const Vec3& p : points) sp.emplace_back(p, width);
    // The spline gets its points before the next two calls, because both the mesh and the ground
    // are made from it.
    spline->SetPoints(std::move(sp));

    // `lift` and `leadIn` go to the mesh only; the ground colliders below are given the plain
    // spline and width.
    renderer = &ContentLook::AddRoadMesh(road, *spline, width, std::move(slots), lift, leadIn);
    AddGroundColliders(road, *spline, width);
    return *spline;
}

// Does nothing when the object has no SplinePositioner, so callers that start from a bare child
// add one first. `side` is the offset across the road and `at` the distance along it.
void PlaceOnRoad(Engine::GameObject& go, Engine::SplineComputer& road, const LevelObject& o) {
    if (auto* positioner = go.GetComponent<Engine::SplinePositioner>()) {
        positioner->motion.offset = Engine::Vec2(o.side, 0);
        positioner->SetSpline(&road);
        positioner->SetDistance(o.at);
    }
}

// The mover component sits on `root` but acts on `target`, a part below it. `root` itself stays
// free to be placed by a positioner or carried by a follower.
void AddMover(Engine::GameObject& root, const MoverData& mover, Engine::Transform& target) {
    switch (mover.type) {
        case MoverData::Type::None: break;
        case MoverData::Type::Rotator: {
            auto* r = root.AddComponent<Rotator>();
            r->targetTransform = &target;
            r->rotateAngle = mover.speed;
            break;
        }
        case MoverData::Type::UpDown: {
            auto* m = root.AddComponent<UpDownMover>();
            m->targetTransform = &target;
            // Both end points are children of `root`, not of `target`. Under the moving part they
            // would travel with it and never be reached.
            m->upPoint = &Child(root, "Up", Vec3(0, mover.height, 0)).GetTransform();
            m->downPoint = &Child(root, "Down", Vec3(0)).GetTransform();
            m->speed = mover.speed;
            break;
        }
        case MoverData::Type::Scaler: {
            auto* s = root.AddComponent<Scaler>();
            s->targetTransform = &target;
            // Half a cycle in time, so `speed` must not be zero. With speed 2 and amount 0.2, half
            // is 0.25 and the curve gets 0.8 and 1.2 as its end values. The three axes share one
            // curve shape, which keeps the part's proportions.
            const float half = 0.5f / mover.speed;
            for (Engine::Curve* c : {&s->curveX, &s->curveY, &s->curveZ})
                *c = Engine::Curve::EaseInOut(0, 1 - mover.amount, half, 1 + mover.amount);
            break;
        }
        case MoverData::Type::MoverAndRotator: {
            auto* m = root.AddComponent<MoverAndRotator>();
            m->targetTransform = &target;
            m->moveSpeed = mover.speed;
            m->transforms.push_back(&Child(root, "From", Vec3(mover.from, 0, 0)).GetTransform());
            m->transforms.push_back(&Child(root, "To", Vec3(mover.to, 0, 0)).GetTransform());
            // The part starts on the first of its two points, which differ only in x within the
            // root's space.
            target.SetLocalPosition(Vec3(mover.from, 0, 0));
            break;
        }
    }
}

// An obstacle's own numbers on its copy of the template: damage, width, and how it moves. Returns
// the part that moves.
Engine::Transform* ConfigureObstacle(Engine::GameObject& go, const LevelObject& o) {
    go.GetComponent<ObstacleBase>()->damageAmount = o.damageAmount;
    // The template must carry an ObstacleBase and a child named "Body"; neither is checked before
    // use. Width and movement apply to the body, leaving the root's transform to the road
    // placement.
    Engine::Transform* body = go.GetTransform().Find("Body");
    // `width` is the wanted width, so it is divided by the width the template was built with: a
    // default of 2 and a wanted 3 stretch x by 1.5. A breakable door counts as built 1 wide, so
    // its width is the stretch itself.
    const float built = o.obstacle == ObstacleKind::BreakableDoor ? 1.0f : ContentTuning::DefaultObstacleWidth(o.obstacle);
    if (std::abs(o.width - built) > 1e-4f) {
        Vec3 s = body->LocalScale();
        // Multiplies the scale already there, so whatever x scale the template gave its body still
        // counts.
        s.x *= o.width / built;
        body->SetLocalScale(s);
    }
    // Works on a copy because `o` is const. A mover named by the level replaces the default
    // completely: a rotator given an up-down mover gets no turning on top.
    MoverData mover = o.mover;
    if (mover.type == MoverData::Type::None) {
        // Rotators turn and smashers smash even when the level says nothing more.
        if (o.obstacle == ObstacleKind::RotatorCenter || o.obstacle == ObstacleKind::RotatorStick)
            mover = MoverData{MoverData::Type::Rotator, 120};
        else if (o.obstacle == ObstacleKind::Smasher)
            mover = MoverData{MoverData::Type::UpDown, 3, 2.5f};
    }
    AddMover(go, mover, *body);
    return body;
}

// What a follower naming a placed object rides with: the part of it that moves, or, for an obstacle
// whose place is picked at random, the creator that will make it.
struct Placed {
    // At most one of the two is set. Both stay null when nothing was built, and a follower naming
    // such an object is left unbound.
    Engine::Transform* leader = nullptr;
    RandomCreator* creator = nullptr;
};

// Builds one object under `objects`, on the side road if one is given and on the main road
// otherwise. The result tells BuildLevel what a follower naming this object should ride with,
// which is not always the object's root.
Placed BuildObject(Engine::GameObject& objects, Engine::SplineComputer& road, Engine::SplineComputer* sideRoad,
                   const LevelData& level, const LevelObject& o) {
    Engine::SplineComputer& spline = sideRoad ? *sideRoad : road;
    switch (o.kind) {
        case ObjectKind::Collectable: {
            Engine::GameObject* go = Engine::Instantiate(PrefabNames::Collectable, &objects.GetTransform());
            PlaceOnRoad(*go, spline, o);
            auto* c = go->GetComponent<CollectableController>();
            c->Construct(
                o.amount);  // the pickup writes its own "+N", and keeps it true as the amount changes
            c->forSideRoad = sideRoad != nullptr;
            return {&go->GetTransform(), nullptr};
        }
        case ObjectKind::Enemy: {
            Engine::GameObject* go = Engine::Instantiate(PrefabNames::EnemyBall, &objects.GetTransform());
            auto* follower = go->GetComponent<Engine::SplineFollower>();
            follower->motion.offset = Engine::Vec2(o.side, 0);
            // Only Away runs along the spline's direction. None also gets Backward here, and is
            // told apart below by its detector distance.
            follower->direction = o.roll == EnemyRoll::Away ? Engine::SplineDirection::Forward : Engine::SplineDirection::Backward;
            // The follower takes its start as a percent, unlike the positioner in PlaceOnRoad,
            // which takes a distance, so `at` is converted on the spline the enemy really rolls
            // on.
            follower->SetSpline(&spline, spline.DistanceToPercent(o.at));
            auto* enemy = go->GetComponent<EnemyBase>();
            enemy->numberLevel = o.numberLevel;
            enemy->damageAmount = o.damageAmount;
            // An enemy that stays put never hears the ball approach.
            go->GetComponent<PlayerDetector>()->distanceToEnable = o.roll == EnemyRoll::None ? -1.0f : o.distanceToEnable;
            return {&go->GetTransform(), nullptr};
        }
        case ObjectKind::Obstacle: {
            if (!o.sideChoices.empty()) {
                // It stands at one of its places across the road, picked when the level is made;
                // each place is a point on the road, the copy is built under the one picked.
                Engine::GameObject& random = Child(objects, "RandomObstacle");
                auto* creator = random.AddComponent<RandomCreator>();
                // Only the prefab's name is stored. No obstacle exists yet, so its damage, width
                // and mover cannot be set here and wait for `onCreated`.
                creator->blueprint = PrefabNames::Obstacle(o.obstacle);
                for (float side : o.sideChoices) {
                    Engine::GameObject& point = Child(random, "Point");
                    point.AddComponent<Engine::SplinePositioner>();
                    // Each point takes a copy of the object with only the side changed. Choices of
                    // -2, 0 and 2 give three points at the same distance along the road.
                    LevelObject at = o;
                    at.side = side;
                    PlaceOnRoad(point, spline, at);
                    creator->pointList.emplace_back(&point.GetTransform());
                }
                // Captures the object by value, since the callback runs after this function has
                // returned. BuildLevel may later wrap this callback to bind followers, so it has
                // to be set before that step.
                creator->onCreated = [o](Engine::GameObject& go) { ConfigureObstacle(go, o); };
                return {nullptr, creator};
            }
            Engine::GameObject* go = Engine::Instantiate(PrefabNames::Obstacle(o.obstacle), &objects.GetTransform());
            PlaceOnRoad(*go, spline, o);
            // Hands back the body instead of the root, so a follower moves along with an obstacle
            // that rises or slides.
            return {ConfigureObstacle(*go, o), nullptr};
        }
        case ObjectKind::SpeedBoost: {
            Engine::GameObject* go = Engine::Instantiate(PrefabNames::SpeedBoost, &objects.GetTransform());
            PlaceOnRoad(*go, spline, o);
            go->GetComponent<SpeedBoostController>()->duration = o.duration;
            return {&go->GetTransform(), nullptr};
        }
        case ObjectKind::Glass:
        case ObjectKind::Wall: {
            Engine::GameObject* go = Engine::Instantiate(o.kind == ObjectKind::Glass ? PrefabNames::Glass : PrefabNames::Wall,
                                                         &objects.GetTransform());
            PlaceOnRoad(*go, spline, o);
            // Here `width` is a plain factor on the template's x scale, not a wanted width as for
            // obstacles: a scale of 2 with width 1.5 becomes 3. Height and depth are kept.
            Vec3 s = go->GetTransform().LocalScale();
            go->GetTransform().SetLocalScale(Vec3(s.x * o.width, s.y, s.z));
            return {&go->GetTransform(), nullptr};
        }
        case ObjectKind::Decoration: {
            Engine::GameObject& go = Child(objects, "Decoration");
            // A decoration is held either by the road or by what it follows, never both: with a
            // `follow` name it gets no positioner, and its `at` and `side` are not used.
            if (o.follow.empty()) {
                go.AddComponent<Engine::SplinePositioner>();
                PlaceOnRoad(go, spline, o);
            } else {
                // It rides with what it follows (bound once the level is built), its shape held at
                // the offset the level gives.
                auto* follower = go.AddComponent<ObjectFollower>();
                // For any other name the target stays unset here, because the object it names may
                // not be built yet; BuildLevel fills it in at the end.
                follower->followPlayer = o.follow == FollowPlayer;
            }
            using namespace ContentLook;
            // A shape name that matches none of these becomes a box.
            const ShapeMesh& mesh = o.shape == "sphere"     ? Sphere()
                                          : o.shape == "cylinder" ? Cylinder()
                                          : o.shape == "cone"     ? Cone()
                                          : o.shape == "torus"    ? Torus()
                                          : o.shape == "capsule"  ? Capsule()
                                                                  : Box();
            // The centre is raised by half the size on top of the level's offset: size 2 lifts it
            // by 1, so a shape that tall stands on its base instead of sinking halfway.
            Engine::GameObject& shape =
                AddShape(go, "Shape", mesh, level.look.side, o.offset + Vec3(0, o.size * 0.5f, 0), Vec3(o.size));
            // The mover acts on the shape inside `go`, so its motion adds to that of whatever
            // carries `go`.
            AddMover(go, o.mover, shape.GetTransform());
            return {&shape.GetTransform(), nullptr};
        }
        case ObjectKind::CostumePreview: {
            // Only a build with the cosmetics has the gate; without them the level simply has none.
            if (!Engine::Prefabs::Has(CosmeticPrefabs::PreviewGate)) return {};
            Engine::GameObject* go = Engine::Instantiate(CosmeticPrefabs::PreviewGate, &objects.GetTransform());
            // PlaceOnRoad would silently skip the gate without this positioner.
            go->AddComponent<Engine::SplinePositioner>();
            LevelObject centred = o;
            // The gate stands in the middle of the road, whatever side the level data holds.
            centred.side = 0;
            PlaceOnRoad(*go, spline, centred);
            return {&go->GetTransform(), nullptr};
        }
    }
    return {};
}

// The land under the level: the box round every road as it curves, and round the straight the
// bonus section runs along from where it attaches, grown by the margin.
void BuildGround(Engine::GameObject& root, const LevelData& data,
                 const std::vector<const Engine::SplineComputer*>& roads,
                 const Engine::SplineComputer& mainRoad) {
    // The limits start inside out, so the first point taken sets both corners. The second
    // component of these vectors holds world z, not height.
    Engine::Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    float roadHeight = std::numeric_limits<float>::max();
    auto take = [&](const Vec3& p) {
        lo = glm::min(lo, Engine::Vec2(p.x, p.z));
        hi = glm::max(hi, Engine::Vec2(p.x, p.z));
        // Keeps the lowest height met, so the ground is set from the lowest part of the roads.
        roadHeight = std::min(roadHeight, p.y);
    };
    // Goes through samples of the curve, since the control points alone would not show how far it
    // swings out between them.
    for (const Engine::SplineComputer* road : roads)
        for (const Engine::SplineSample& sample : road->GetSamples(1.0f)) take(sample.position);
    const Engine::SplineSample bonus = mainRoad.Evaluate(mainRoad.DistanceToPercent(data.bonusAt));
    take(bonus.position);
    // The direction is flattened so the run-out stays level even if the road slopes at that point.
    // If almost nothing is left, +z is used, as normalizing a vector of near zero length gives no
    // usable direction. The two ends of the straight are enough to box it in.
    Vec3 ahead = bonus.forward;
    ahead.y = 0;
    take(bonus.position +
         (glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1)) * ContentTuning::GroundRunOut);
    const Engine::Vec2 margin(ContentTuning::GroundMargin);
    ContentLook::AddGround(root, lo - margin, hi + margin, roadHeight, data.look.ground);
}

// The forks and merges: for each side road, a branch off the main road from its half of the road
// and a merge back from anywhere across the side road's last metres.
void BuildRoadManager(Engine::GameObject& root, const LevelData& data, Engine::SplineComputer& road,
                      const std::vector<Engine::SplineComputer*>& sideSplines) {
    // A level without side roads gets no RoadManager at all, so code that looks for one must cope
    // with its absence.
    if (data.sideRoads.empty()) return;
    auto* manager = Child(root, "RoadManager").AddComponent<RoadManager>();
    const float mainBound = ContentTuning::RoadBound(data.roadWidth);
    for (size_t i = 0; i < data.sideRoads.size(); ++i) {
        const SideRoadData& side = data.sideRoads[i];
        // Relies on `sideSplines` having the same order and length as `data.sideRoads`, which
        // BuildLevel ensures by adding one spline per side road in turn.
        Engine::SplineComputer& spline = *sideSplines[i];
        const float sideBound = ContentTuning::RoadBound(side.width);
        RoadTransition branch;
        branch.fromComputer = &road;
        branch.toComputer = &spline;
        // The start is a percent of the main road but the window is in metres: a branch at 100
        // with a window of 15 is open from 100 m to 115 m.
        branch.transitionBeginPercent = road.DistanceToPercent(side.branchAt);
        branch.transitionDistanceByMeter = static_cast<float>(side.branchWindow);
        branch.left = side.branchFrom == BranchSide::Left;
        branch.toSideRoad = true;
        // Each transition carries the bound of the road it leaves and of the one it enters; the
        // merge below has them the other way round.
        branch.fromXBound = mainBound;
        branch.toXBound = sideBound;
        manager->roadTransitions.push_back(branch);

        RoadTransition merge;
        merge.fromComputer = &spline;
        merge.toComputer = &road;
        const double length = spline.Length();
        // On a side road 80 m long with a merge window of 10, the merge starts at 70 m and reaches
        // 11 m on, just past the end. A window longer than the road starts at 0 instead of a
        // negative distance.
        merge.transitionBeginPercent = spline.DistanceToPercent(std::max(0.0, length - side.mergeWindow));
        // Up to the very end, where the follower stops if nothing took it off before.
        merge.transitionDistanceByMeter = static_cast<float>(side.mergeWindow) + 1.0f;
        merge.center = true;
        merge.toSideRoad = false;
        merge.fromXBound = sideBound;
        merge.toXBound = mainBound;
        manager->roadTransitions.push_back(merge);
    }
}

// The order matters. The splines come first because ground, player holder, transitions, rails and
// objects all need them, and followers are bound last, when the objects they name are known.
void BuildLevel(Engine::GameObject& root, const LevelData& data) {
    using namespace ContentLook;
    auto* level = root.AddComponent<Level>();
    level->minPlayerLevel = data.minPlayerLevel;
    level->maxPlayerLevel = data.maxPlayerLevel;
    level->fogColor = data.look.fog;
    level->skyboxMaterial = SkyboxFor(data.look.skyTop, data.look.skyHorizon, data.look.skyBottom);
    // The materials are kept on the Level and the same ones are passed to the road meshes below.
    level->roadMaterial = RoadSurfaceFor(data.look.road, data.look.side);
    level->sideMaterial = MaterialFor(data.look.side);
    // A fork's road is paved as the main one, in its own colours: a flat pale road would read as a void.
    level->sideRoadMaterial = RoadSurfaceFor(data.look.sideRoad, data.look.sideRoadSide);
    level->sideRoadSideMaterial = MaterialFor(data.look.sideRoadSide);
    level->sideRoadSecondSideMaterial = MaterialFor(data.look.sideRoadSecondSide);

    Engine::MeshRenderer* roadRenderer = nullptr;
    Engine::SplineComputer& road =
        BuildRoad(root, "Road", data.roadPoints, data.roadWidth, {level->roadMaterial, level->sideMaterial},
                  roadRenderer, 0.0f, ContentTuning::RoadLeadIn);
    level->roadRenderer = roadRenderer;

    // Entry i belongs to `data.sideRoads[i]`; BuildRoadManager and the lookup by road name below
    // both depend on that.
    std::vector<Engine::SplineComputer*> sideSplines;
    for (const SideRoadData& side : data.sideRoads) {
        Engine::MeshRenderer* r = nullptr;
        sideSplines.push_back(&BuildRoad(root, "SideRoad/" + side.name, side.points, side.width,
            {level->sideRoadMaterial, level->sideRoadSideMaterial, level->sideRoadSecondSideMaterial}, r,
            ContentTuning::SideRoadLift));
        level->sideRoadMeshList.emplace_back(r);
    }
    std::vector<const Engine::SplineComputer*> roads{&road};
    roads.insert(roads.end(), sideSplines.begin(), sideSplines.end());
    BuildGround(root, data, roads, road);

    Engine::GameObject& holderObject = Child(root, "PlayerHolder");
    auto* follower = holderObject.AddComponent<Engine::SplineFollower>();
    // With following off and the speed at zero, the holder waits at the start of the main road
    // until something else sets it going.
    follower->follow = false;
    follower->followSpeed = 0;
    follower->SetSpline(&road, 0.0);
    auto* holder = holderObject.AddComponent<PlayerHolder>();
    holder->ballTemplate = PrefabNames::PlayerBall;
    holder->SetFollower(follower);
    // Hands over its bound in RoadBounds::Start, since the player ball is not created here.
    holderObject.AddComponent<RoadBounds>(ContentTuning::RoadBound(data.roadWidth));
    level->progressRoad = &road;
    level->progressRunner = &holderObject.GetTransform();
    // Progress ends where the bonus section attaches, which need not be the end of the road.
    level->progressEndDistance = data.bonusAt;

    BuildRoadManager(root, data, road, sideSplines);
    for (const RailwayData& rail : data.railways) {
        Engine::GameObject& railway = Child(root, "Railway");
        // A railway from 40 to 65 is 25 long. The rails, their colliders and the two gates below
        // use the same two distances and must stay in step with it.
        railway.AddComponent<Railway>()->length = static_cast<float>(rail.to - rail.from);
        ContentLook::AddRailsLook(railway, road, rail.from, rail.to);
        AddRailColliders(railway, road, rail.from, rail.to);
        AddRailwayGate(railway, road, rail.from, data.roadWidth, true);
        AddRailwayGate(railway, road, rail.to, data.roadWidth, false);
    }

    Engine::GameObject& objects = Child(root, "Objects");
    std::map<std::string, Placed> named;
    std::vector<std::pair<const LevelObject*, ObjectFollower*>> followers;
    for (const LevelObject& o : data.objects) {
        // Stays null for an object with no road name, and also for a name that matches no side
        // road; BuildObject then uses the main road.
        Engine::SplineComputer* sideRoad = nullptr;
        if (!o.road.empty())
            for (size_t i = 0; i < data.sideRoads.size(); ++i)
                if (data.sideRoads[i].name == o.road) sideRoad = sideSplines[i];
        const Placed placed = BuildObject(objects, road, sideRoad, data, o);
        // If two objects share a name, the later one is what followers find.
        if (!o.name.empty()) named[o.name] = placed;
        // For a decoration the leader is its inner shape, while the ObjectFollower sits on the
        // parent, hence the search upwards. Kinds that have no such component give null and are
        // passed over when binding.
        if (!o.follow.empty() && placed.leader)
            followers.emplace_back(&o, placed.leader->GetGameObject().GetComponentInParent<ObjectFollower>(true));
    }
    // Followers bind once everything is placed (a follower may come before what it follows); one
    // following an obstacle placed at random binds when the obstacle is made.
    std::map<RandomCreator*, std::vector<Engine::Ref<ObjectFollower>>> waiting;
    // The stored object pointers point into `data.objects`, which does not change during this
    // function.
    for (const auto& [o, rider] : followers) {
        if (!rider || o->follow == FollowPlayer) continue;
        auto it = named.find(o->follow);
        if (it == named.end()) continue;  // the loader refuses such a level
        if (it->second.leader)
            rider->transformToFollow = it->second.leader;
        else if (it->second.creator)
            waiting[it->second.creator].emplace_back(rider);
    }
    for (auto& entry : waiting) {
        RandomCreator* creator = entry.first;
        // Each creator has a single callback, so the one set by BuildObject is taken out and
        // called from inside the new one. Followers were grouped per creator first, so the
        // wrapping happens once however many there are.
        auto configure = std::move(creator->onCreated);
        std::vector<Engine::Ref<ObjectFollower>> list = entry.second;
        // Both captures are copies because `waiting` is gone by the time the obstacle is made.
        // Followers are held by Ref and looked up then, so one that no longer exists is skipped.
        creator->onCreated = [configure, list](Engine::GameObject& go) {
            if (configure) configure(go);
            // Binds to the moving body, as for obstacles placed directly, and to the root if there
            // is no body.
            Engine::Transform* body = go.GetTransform().Find("Body");
            for (const Engine::Ref<ObjectFollower>& f : list)
                if (ObjectFollower* rider = f.Get()) rider->transformToFollow = body ? body : &go.GetTransform();
        };
    }

    // The bonus section attaches where the road ends (or where the level says).
    Engine::GameObject& bonus = Child(root, "BonusPlace");
    auto* place = bonus.AddComponent<Engine::SplinePositioner>();
    place->SetSpline(&road);
    // The same distance is used by BuildGround for the land under the bonus straight and above as
    // the end of progress; change them together.
    place->SetDistance(data.bonusAt);
    auto* bonusHolder = bonus.AddComponent<BonusHolder>();
    bonusHolder->bonusManagerBlueprint = BonusPrefabNames::Manager;
    bonusHolder->constructPositioner = place;
}

}  // namespace

// Without a PlayerHolder on the same object this does nothing. The bound is copied to a local so
// that the callback does not depend on this component, and the connection is kept in `link`.
void RoadBounds::Start() {
    if (auto* holder = GetComponent<PlayerHolder>()) {
        const float b = bound;
        link = holder->CallWhenPlayerExists([b](PlayerManager& player) { player.SetNewBounds(b); });
    }
}

void RegisterLevelPrefabs(const LevelSet& set) {
    RegisterTrackPrefabs();
    RegisterBonusPrefabs();
    // Each builder captures its own copy of the level, so `set` need not outlive this call.
    // Nothing is built here; BuildLevel runs when the registry calls the builder with a root
    // object.
    for (const LevelData& level : set.levels)
        Engine::Prefabs::Register(level.prefabName, [level](Engine::GameObject& root) { BuildLevel(root, level); });
}

// Passes on prefab names only, so the same set must also go through RegisterLevelPrefabs for those
// names to lead to a level.
void ConfigureLevelManager(VantorCore::BaseLevelManager& manager, const LevelSet& set) {
    manager.SetLevelList(set.orderedPrefabs);
    manager.SetRandomLevelList(set.randomPrefabs);
}

}  // namespace Game
