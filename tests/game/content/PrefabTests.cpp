// The prefab builders on the shipped levels: each level builds in a real World with its road,
// holder and one object per authored entry, and each kind of track object looks unlike the others.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtx/string_cast.hpp>
#include <map>
#include <set>
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RoadMeshBuilder.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplinePositioner.h"
#include "game/bonus/BonusManager.h"
#include "game/content/ContentPrefabs.h"
#include "game/content/ContentTuning.h"
#include "game/content/RoadBounds.h"
#include "game/core/LevelManager.h"
#include "game/level/CollectableController.h"
#include "game/level/EnemyBase.h"
#include "game/level/Level.h"
#include "game/level/ObstacleBase.h"
#include "game/level/SpeedBoostController.h"
#include "game/level/RailwayZone.h"
#include "game/level/RoadManager.h"
#include "game/player/PlayerHolder.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerPhysicHandler.h"

namespace {

// Builds the shipped levels as prefabs and compares the resulting objects with the LevelData they
// came from. ShippedLevels() loads the folder and registers its prefabs once, which has to happen
// before Instantiate can find them by name; gtest triggers it early, when it asks Prefabs() for
// the parameters of BuiltLevel. Each test then opens its own World, instantiates into it and reads
// the components back. The later tests compare the looks of the track prefabs and hand the level
// lists to a LevelManager.
const Game::LevelSet& ShippedLevels() {
    static const Game::LevelSet set = [] {
        auto s = Game::LoadLevelSet(VANTOR_LEVELS_DIR);
        Game::RegisterLevelPrefabs(s);
        return s;
    }();
    return set;
}

// Takes a prefab name, which serves both to find the authored data and to instantiate the level
// made from it.
class BuiltLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(BuiltLevel, HasItsRoadHolderAndEveryObject) {
    const Game::LevelData* data = ShippedLevels().Find(GetParam());
    ASSERT_NE(data, nullptr);
    // Declared before anything is instantiated, so the World exists when the objects are made and
    // outlives the last check on them.
    Engine::World world;
    Engine::GameObject* root = Engine::Instantiate(data->prefabName);
    ASSERT_NE(root, nullptr);
    auto* level = root->GetComponent<Game::Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->MaxPlayerLevel(), data->maxPlayerLevel);
    ASSERT_NE(level->roadRenderer.Get(), nullptr);
    EXPECT_EQ(level->roadRenderer->MaterialCount(), 2) << "road and road side slots";
    EXPECT_EQ(level->sideRoadMeshList.size(), data->sideRoads.size());
    // The main road and every fork's road are paved with the road's pattern, not a flat pale colour.
    ASSERT_NE(level->roadRenderer->SharedMaterial(), nullptr);
    EXPECT_NE(level->roadRenderer->SharedMaterial()->Texture(), nullptr) << "main road";
    for (const auto& side : level->sideRoadMeshList) {
        ASSERT_NE(side.Get(), nullptr);
        ASSERT_NE(side->SharedMaterial(), nullptr);
        EXPECT_NE(side->SharedMaterial()->Texture(), nullptr) << side->GetGameObject().Name();
    }

    // The child name "Road" is a contract with the level builder; the tests below find the main
    // road the same way.
    auto* road = root->GetTransform().Find("Road")->GetGameObject().GetComponent<Engine::SplineComputer>();
    ASSERT_NE(road, nullptr);
    EXPECT_NEAR(road->Length(), data->roadLength, 1e-3);
    auto* holder = root->GetComponentInChildren<Game::PlayerHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->Follower(), nullptr);
    EXPECT_EQ(holder->Follower()->GetSpline(), road);
    // The bound is half the road's width less 0.6 m: a 6 m road gives 2.4.
    EXPECT_NEAR(holder->GetGameObject().GetComponent<Game::RoadBounds>()->Bound(), data->roadWidth * 0.5f - 0.6f, 1e-6);

    std::map<Game::ObjectKind, size_t> authored;
    // Indexing the map creates missing kinds with 0, so a kind that this level does not use is
    // later compared with 0 and needs no special case.
    for (const auto& o : data->objects) ++authored[o.kind];
    // The argument is a typed null pointer that only carries the component type into the lambda;
    // it is never dereferenced.
    auto count = [&](auto* tag) { return root->GetComponentsInChildren<std::remove_pointer_t<decltype(tag)>>(true).size(); };
    EXPECT_EQ(count(static_cast<Game::CollectableController*>(nullptr)), authored[Game::ObjectKind::Collectable]);
    EXPECT_EQ(count(static_cast<Game::EnemyBase*>(nullptr)), authored[Game::ObjectKind::Enemy]);
    EXPECT_EQ(count(static_cast<Game::ObstacleBase*>(nullptr)), authored[Game::ObjectKind::Obstacle]);
    EXPECT_EQ(count(static_cast<Game::SpeedBoostController*>(nullptr)), authored[Game::ObjectKind::SpeedBoost]);
    // Glass and walls are told by the name of the prefab they were made from, and the two kinds
    // are checked as one sum.
    size_t breakables = 0;
    for (auto* t : root->GetComponentsInChildren<Engine::Transform>(true))
        breakables += t->GetGameObject().PrefabName() == Game::PrefabNames::Glass ||
                      t->GetGameObject().PrefabName() == Game::PrefabNames::Wall;
    EXPECT_EQ(breakables, authored[Game::ObjectKind::Glass] + authored[Game::ObjectKind::Wall]);

    // Objects stand where the file puts them.
    size_t i = 0;
    // Walked in step with the authored list: i advances only on a collectable, so the n-th one in
    // the file must be the n-th one found. A builder that grouped pickups by road would break this
    // pairing even with every pickup in place.
    auto collectables = root->GetComponentsInChildren<Game::CollectableController>(true);
    for (const auto& o : data->objects) {
        if (o.kind != Game::ObjectKind::Collectable) continue;
        auto* c = collectables.at(i++);
        auto* p = c->GetGameObject().GetComponent<Engine::SplinePositioner>();
        // The distance is counted along the road the pickup stands on, so an entry for a side road
        // is compared with its place on that side road.
        EXPECT_NEAR(p->GetDistance(), o.at, 1e-3) << o.path;
        EXPECT_EQ(c->amount, o.amount) << o.path;
        EXPECT_EQ(c->ForSideRoad(), !o.road.empty()) << o.path;
    }
    world.RunFrames(2);  // wakes everything: the ball is created and nothing throws
    EXPECT_TRUE(holder->HasPlayer());
}

// Forks and rails as the level file has them: a branch and a merge per side road on the road
// manager, two gates and bars per railway, and the ball ready for its physics mode.
TEST_P(BuiltLevel, CarriesItsForksAndRails) {
    const Game::LevelData* data = ShippedLevels().Find(GetParam());
    ASSERT_NE(data, nullptr);
    Engine::World world;
    Engine::GameObject* root = Engine::Instantiate(data->prefabName);
    world.RunFrames(2);
    auto* roads = root->GetComponentInChildren<Game::RoadManager>();
    auto* mainRoad =
        root->GetTransform().Find("Road")->GetGameObject().GetComponent<Engine::SplineComputer>();
    // A level without forks carries no RoadManager at all, so code that looks for one has to
    // accept null.
    if (data->sideRoads.empty()) {
        EXPECT_EQ(roads, nullptr);
    } else {
        ASSERT_NE(roads, nullptr);
        // Transitions come in pairs in the order of the side roads: the branch of road i at 2 * i
        // and its merge right after. Road 1 has entries 2 and 3.
        ASSERT_EQ(roads->roadTransitions.size(), data->sideRoads.size() * 2);
        EXPECT_EQ(roads->CurrentComputer(), mainRoad);
        for (size_t i = 0; i < data->sideRoads.size(); ++i) {
            const Game::SideRoadData& side = data->sideRoads[i];
            const Game::RoadTransition& branch = roads->roadTransitions[2 * i];
            const Game::RoadTransition& merge = roads->roadTransitions[2 * i + 1];
            Engine::SplineComputer* sideSpline = branch.ToComputer();
            ASSERT_NE(sideSpline, nullptr);
            EXPECT_EQ(sideSpline->GetGameObject().Name(), "SideRoad/" + side.name);
            EXPECT_EQ(branch.FromComputer(), mainRoad);
            EXPECT_TRUE(branch.ToSideRoad());
            // A branch belongs to one half of the road and so has a side and no Center, while the
            // merge further down is the reverse: it has Center set.
            EXPECT_EQ(branch.Left(), side.branchFrom == Game::BranchSide::Left);
            EXPECT_FALSE(branch.Center());
            // Transitions hold their place as a percentage of the spline and the level file in
            // metres, so it is converted back before comparing.
            EXPECT_NEAR(mainRoad->PercentToDistance(branch.TransitionBeginPercent()), side.branchAt, 1e-3);
            EXPECT_EQ(merge.FromComputer(), sideSpline);
            EXPECT_EQ(merge.ToComputer(), mainRoad);
            EXPECT_FALSE(merge.ToSideRoad());
            EXPECT_TRUE(merge.Center());
            // The side road starts where the branch leaves the main road, on the branch's half.
            const Engine::Vec3 start = sideSpline->EvaluatePosition(0.0);
            // The start lies beside the main road's centre line, so it is projected onto it to
            // learn where along the road it is and how far to the side.
            const Engine::SplineSample onMain = mainRoad->Project(start);
            EXPECT_NEAR(mainRoad->PercentToDistance(onMain.percent), side.branchAt, 0.05);
            // The offset measured along the road's right-hand direction: 1.5 m to the left gives
            // -1.5, so a negative value has to go with a left branch.
            const float lateral = glm::dot(start - onMain.position, onMain.right);
            EXPECT_EQ(lateral < 0, branch.Left());
        }
    }
    const auto zones = root->GetComponentsInChildren<Game::RailwayZone>(true);
    ASSERT_EQ(zones.size(), data->railways.size() * 2);
    // Gates come in pairs, the entry first and the exit after it, so the even indices are entries.
    for (size_t i = 0; i < zones.size(); ++i) EXPECT_EQ(zones[i]->isEnter, i % 2 == 0);
    size_t bars = 0;
    for (auto* t : root->GetComponentsInChildren<Engine::Transform>(true))
        bars += t->GetGameObject().Name() == "Rail";
    size_t pieces = 0;
    for (const auto& r : data->railways)
        pieces += static_cast<size_t>(std::ceil((r.to - r.from) / 2.0 - 1e-6));
    EXPECT_EQ(bars, 2 * pieces) << "two bars every 2 m";

    auto* player = root->GetComponentInChildren<Game::PlayerManager>();
    ASSERT_NE(player, nullptr);
    auto* physics = player->GetGameObject().GetComponent<Game::PlayerPhysicHandler>();
    ASSERT_NE(physics, nullptr);
    // The ball waits in its normal state: physics is set up but not in use, the solid sphere is
    // off and the trigger sphere is on.
    EXPECT_TRUE(physics->IsInitialized());
    EXPECT_FALSE(physics->InPhysicMode());
    EXPECT_FALSE(physics->collisionSphere->Enabled());
    EXPECT_TRUE(physics->triggerSphere->Enabled());
}

// The land under the level: the level's ground colour, under the road surface at the foot of its
// side walls, reaching well past every road and on past the end of the bonus section.
TEST_P(BuiltLevel, StandsOnAGroundReachingWellPastItsRoadsAndTheBonusSection) {
    const Game::LevelData* data = ShippedLevels().Find(GetParam());
    ASSERT_NE(data, nullptr);
    Engine::World world;
    Engine::GameObject* root = Engine::Instantiate(data->prefabName);
    ASSERT_NE(root, nullptr);
    world.RunFrames(2);  // the bonus section builds its walls and lengthens its road

    Engine::Transform* groundTransform = root->GetTransform().Find("Ground");
    ASSERT_NE(groundTransform, nullptr);
    auto* ground = groundTransform->GetGameObject().GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->SharedMaterial(), nullptr);
    EXPECT_EQ(ground->SharedMaterial()->GetColor(), data->look.ground);
    EXPECT_EQ(ground->SharedMaterial()->Kind(), Engine::ShaderKind::Lit) << "lit and fogged as the road is";
    EXPECT_EQ(groundTransform->GetGameObject().GetComponent<Engine::Collider>(), nullptr)
        << "nothing rolls on it";

    // Its rectangle in the world, from the mesh's corners.
    const Engine::Mat4& model = groundTransform->LocalToWorldMatrix();
    const Engine::Bounds& b = ground->GetMesh()->GetBounds();
    // Starts inside out, so the first corner replaces both limits. These are 2D points: their y
    // holds the world's z.
    Engine::Vec2 lo(1e9f), hi(-1e9f);
    float height = 0;
    // The mesh's bounds are in its own space, so the four corners go through the model matrix
    // before they are compared with road positions. The ground lies level, so the height from any
    // corner will do.
    for (float x : {b.min.x, b.max.x})
        for (float z : {b.min.z, b.max.z}) {
            const Engine::Vec3 p(model * Engine::Vec4(x, b.min.y, z, 1));
            lo = glm::min(lo, Engine::Vec2(p.x, p.z));
            hi = glm::max(hi, Engine::Vec2(p.x, p.z));
            height = p.y;
        }
    EXPECT_NEAR(height, -Engine::RoadMeshSettings{}.sideDepth, 1e-4)
        << "level with the foot of the road's walls";
    // How far a point is from the nearest edge, inside (positive) or out.
    auto inset = [&](const Engine::Vec3& p) {
        // The smallest of the four edge distances. In a rectangle from 0 to 100 in x and 0 to 200
        // in z, the point (10, 50) gives 10; a point outside gives a negative number and so fails
        // any margin.
        return std::min({p.x - lo.x, hi.x - p.x, p.z - lo.y, hi.y - p.z});
    };
    auto* road = root->GetTransform().Find("Road")->GetGameObject().GetComponent<Engine::SplineComputer>();
    std::vector<const Engine::SplineComputer*> roads{road};
    // Side roads are direct children of the level whose names begin with "SideRoad/"; rfind with
    // position 0 tests for that beginning only.
    for (auto* t : root->GetTransform().Children())
        if (t->GetGameObject().Name().rfind("SideRoad/", 0) == 0)
            roads.push_back(t->GetGameObject().GetComponent<Engine::SplineComputer>());
    // Without this count, a side road under another name would drop out of the list and the margin
    // check below would pass without looking at it.
    EXPECT_EQ(roads.size(), 1 + data->sideRoads.size());
    for (const Engine::SplineComputer* r : roads)
        for (const auto& sample : r->GetSamples(2.0f)) {
            EXPECT_GE(inset(sample.position), Game::ContentTuning::GroundMargin - 1e-3f)
                << glm::to_string(sample.position);
            // Checked sample by sample, since a road that dips would meet the ground even where
            // its margins are wide enough.
            EXPECT_LT(height, sample.position.y) << "under the road";
        }
    auto* bonus = root->GetComponentInChildren<Game::BonusManager>();
    ASSERT_NE(bonus, nullptr);
    // The bonus section has a spline of its own, apart from the roads gathered above, and it gets
    // its final length during the frames run earlier.
    ASSERT_NE(bonus->splineComputer.Get(), nullptr);
    for (const auto& sample : bonus->splineComputer->GetSamples(2.0f))
        EXPECT_GE(inset(sample.position), Game::ContentTuning::GroundMargin)
            << "bonus " << glm::to_string(sample.position);

    // Contrast with the road: the two differ clearly in brightness.
    auto luma = [](const Engine::Color& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; };
    // The difference is signed, so the road must be the brighter one: 0.7 over 0.4 passes, 0.4
    // over 0.7 does not.
    EXPECT_GT(luma(data->look.road) - luma(data->look.ground), 0.25f);
}

// Called at test registration, which makes this the usual first use of ShippedLevels() and so the
// moment the prefabs get registered.
std::vector<std::string> Prefabs() {
    std::vector<std::string> out;
    for (const auto& l : ShippedLevels().levels) out.push_back(l.prefabName);
    return out;
}

// Cuts the six characters of "Level/", because gtest refuses a slash in a parameter's name.
INSTANTIATE_TEST_SUITE_P(Shipped, BuiltLevel, ::testing::ValuesIn(Prefabs()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param.substr(6); });

// What a prefab looks like: its meshes and colours, as a set.
// Its shapes: mesh, colour and size of every part, as a multiset.
std::multiset<std::string> Look(const std::string& prefab) {
    Engine::GameObject* go = Engine::Instantiate(prefab);
    // A multiset ignores the order of the parts but keeps their number, so three equal spikes
    // differ from four.
    std::multiset<std::string> out;
    for (auto* r : go->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        const auto c = r->SharedMaterial()->GetColor();
        const auto sc = r->GetTransform().LocalScale();
        char buf[160];
        // Values are rounded to two decimals, so tiny differences in tint or size do not make two
        // looks distinct. Position and rotation are left out: the same parts arranged in another
        // way still count as the same look.
        std::snprintf(buf, sizeof buf, "%llu %.2f %.2f %.2f | %.2f %.2f %.2f",
                      static_cast<unsigned long long>(r->GetMesh()->Id()), c.x, c.y, c.z, sc.x, sc.y, sc.z);
        out.insert(buf);
    }
    return out;
}

TEST(TrackPrefabs, EveryKindLooksDifferent) {
    // Called for the registration it does on first use; the result is not needed.
    ShippedLevels();
    Engine::World world;
    std::vector<std::string> names = {Game::PrefabNames::Collectable, Game::PrefabNames::SpeedBoost,
                                      Game::PrefabNames::Glass, Game::PrefabNames::Wall, Game::PrefabNames::EnemyBall};
    // Casting each number below ObstacleKindCount relies on the enum running from 0 without gaps.
    // A new kind is then covered without touching this test.
    for (int k = 0; k < Game::ObstacleKindCount; ++k) names.push_back(Game::PrefabNames::Obstacle(static_cast<Game::ObstacleKind>(k)));
    std::map<std::multiset<std::string>, std::string> seen;
    for (const auto& n : names) {
        ASSERT_TRUE(Engine::Prefabs::Has(n)) << n;
        auto look = Look(n);
        EXPECT_FALSE(look.empty()) << n;
        // emplace leaves an existing entry alone, so on a clash it->second still names the earlier
        // prefab with this look and the message can give both.
        auto [it, fresh] = seen.emplace(look, n);
        EXPECT_TRUE(fresh) << n << " looks like " << it->second;
    }
}

TEST(TrackPrefabs, StrongerEnemiesCarryASecondCueBeyondColour) {
    ShippedLevels();
    Engine::World world;
    Engine::GameObject* enemy = Engine::Instantiate(Game::PrefabNames::EnemyBall);
    auto* e = enemy->GetComponent<Game::EnemyBase>();
    ASSERT_NE(e->redSphere.Get(), nullptr);
    ASSERT_NE(e->greenSphere.Get(), nullptr);
    // More than three extra parts: if the green ball had 1 renderer, the red one would need at
    // least 5. The cue is one of shape, so it still works for a player who cannot tell red from
    // green.
    EXPECT_GT(e->redSphere->GetComponentsInChildren<Engine::MeshRenderer>(true).size(),
              e->greenSphere->GetComponentsInChildren<Engine::MeshRenderer>(true).size() + 3)
        << "the red ball wears spikes and a ring";
    EXPECT_NE(e->numberLevelTextHolder.Get(), nullptr);
}

TEST(LevelLists, BecomeTheLevelManagersPrefabLists) {
    const auto& set = ShippedLevels();
    Engine::World world;
    auto* manager = world.CreateObject("Levels")->AddComponent<Game::LevelManager>();
    // The loader's lists have to arrive unchanged and in order, since the ordered one sets the
    // sequence of levels.
    Game::ConfigureLevelManager(*manager, set);
    EXPECT_EQ(manager->LevelList(), set.orderedPrefabs);
    EXPECT_EQ(manager->RandomLevelList(), set.randomPrefabs);
    // An empty string means that the manager found nothing to object to; otherwise the text shows
    // up in the failure.
    EXPECT_EQ(manager->ValidateLevelLists(), "");
    // Being listed is not enough: a name has to be registered as a prefab before it can be
    // instantiated.
    for (const auto& n : manager->LevelList()) EXPECT_TRUE(Engine::Prefabs::Has(n)) << n;
}

}  // namespace
