// What each prefab carries on every shipped level: one row per prefab, one check per component it
// must have and be wired to, so a part that exists in the code is also in the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/spline/SplinePositioner.h"
#include "game/bonus/BonusCube.h"
#include "game/content/BonusPrefabs.h"
#include "game/content/ContentPrefabs.h"
#include "game/content/LevelSet.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/level/CollectableController.h"
#include "game/level/EnemyBase.h"
#include "game/level/LevelTextHolder.h"
#include "game/level/ObjectFollower.h"
#include "game/level/ObstacleBase.h"
#include "game/level/RandomCreator.h"
#include "game/level/RoadManager.h"
#include "game/level/Scaler.h"
#include "game/level/WallBreakableController.h"
#include "game/player/BallLocomotion.h"
#include "game/player/BallScaleHandler.h"
#include "game/player/NumberLevelText.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerBonusCollision.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerPhysicHandler.h"
#include "game/player/ShieldController.h"
#include "game/player/ShieldInteractable.h"
#include "game/presentation/camera/PlayerCameraTargetSetter.h"

namespace {

// Loads and registers the levels on the first call and hands out the same const set afterwards.
// The parameter list below asks for it while gtest is still registering tests, so the work sits in
// a function-local static that is ready whichever caller comes first. Pointers returned by Find
// stay good for the whole run.
const Game::LevelSet& TableLevels() {
    static const Game::LevelSet set = [] {
        auto s = Game::LoadLevelSet(VANTOR_LEVELS_DIR);
        // Registration has to come before any test runs, because the tests build a level by
        // passing its prefabName to Engine::Instantiate.
        Game::RegisterLevelPrefabs(s);
        return s;
    }();
    return set;
}

// The pieces a level file places beside the prefabs: their rows are named after them.
const char* const FollowerRow = "a decoration that follows";
// Rows are matched against these two constants by address, since PrefabRow::prefab is a plain
// const char*. Use the constant itself in the table and in the count; another literal with the
// same words need not compare equal.
const char* const RandomRow = "an obstacle placed at random";

// A component the prefab must carry, and what it must be wired to; empty when all is well.
struct Need {
    // Only printed in the failure message; the check does its own lookup, so the text may also
    // describe a part, such as "the trail root".
    const char* component;
    // Runs on one copy at a time and returns the fault as text, which the test prints after the
    // object's and the component's name.
    std::function<std::string(Engine::GameObject&)> check;
};

// A prefab as it stands in a built level: how to find every copy, and what each must carry.
struct PrefabRow {
    // Serves both as the trace label and as the key that decides which authored objects the row is
    // counted against.
    const char* prefab;
    // Receives the root of the built level and returns one entry per copy, because the number of
    // entries is compared with the number of authored objects.
    std::function<std::vector<Engine::GameObject*>(Engine::GameObject& level)> find;
    std::vector<Need> needs;
};

// Recognises a prefab's copies by a component T that marks them. An object is listed once for each
// T it holds, so a second T on one object would push the count above the authored number. It also
// means a row's checks can use GetComponent<T>() on the copy without testing for null.
template <class T>
std::vector<Engine::GameObject*> ObjectsWith(Engine::GameObject& level) {
    std::vector<Engine::GameObject*> found;
    for (T* c : level.GetComponentsInChildren<T>(true)) found.push_back(&c->GetGameObject());
    return found;
}

// Checks presence only, anywhere from the object down through its children, and says nothing about
// wiring. A component that must also point at something needs a check of its own. The name is kept
// as a pointer, so pass a literal.
template <class T>
Need Carries(const char* name) {
    return {name, [](Engine::GameObject& go) {
                return go.GetComponentInChildren<T>(true) ? std::string() : std::string("missing");
            }};
}

// The text in why is built before the call even when ok is true, so anything it reads must already
// have been tested for null by the caller.
std::string Unless(bool ok, const std::string& why) {
    return ok ? std::string() : why;
}

// Built once and shared by every level, so the checks keep no state of their own. A new row also
// needs a term in the authored count of the test, or a branch beside the ball and the cube;
// without one its copies are compared with zero.
const std::vector<PrefabRow>& Table() {
    static const std::vector<PrefabRow> table = {
        {Game::PrefabNames::PlayerBall,
         ObjectsWith<Game::PlayerManager>,
         {
             {"PlayerAnimation",
              [](Engine::GameObject& go) {
                  // The row's search found this object through its PlayerManager, so the pointer
                  // is used untested. Each early return below guards the dereference that follows
                  // it, so the order of the checks matters.
                  auto* player = go.GetComponent<Game::PlayerManager>();
                  Game::PlayerAnimation* a = player->Animation();
                  if (!a) return std::string("not given to the player manager");
                  if (!a->AnimationRoot()) return std::string("no animation root");
                  if (!a->GetComponent<Engine::Animator>()) return std::string("no animator");
                  // The state is looked up by the constant from PlayerAnimation, so renaming it in
                  // the animator alone makes this check fail.
                  return Unless(a->GetComponent<Engine::Animator>()->Controller()->FindState(
                                    Game::PlayerAnimation::HitState) != nullptr,
                                "the animator has no hit state");
              }},
             {"LevelTextHolder",
              [](Engine::GameObject& go) {
                  auto* player = go.GetComponent<Game::PlayerManager>();
                  // The cast gives null both when no pulse was handed over and when it is of
                  // another type, so both cases report the same fault.
                  auto* pulse = dynamic_cast<Game::LevelTextHolder*>(player->LabelPulse());
                  if (!pulse) return std::string("not given to the player manager");
                  return Unless(pulse->holderTransform.Get() != nullptr, "pulses nothing");
              }},
             {"the trail root",
              [](Engine::GameObject& go) {
                  return Unless(go.GetComponent<Game::PlayerManager>()->TrailRoot() != nullptr, "none");
              }},
             {"the camera target controller",
              [](Engine::GameObject& go) {
                  auto* player = go.GetComponent<Game::PlayerManager>();
                  Engine::Transform* target = player->CameraTarget();
                  Game::HorizontalSwerveInputController* steering = player->CameraTargetController();
                  if (!target || !steering) return std::string("not given to the player manager");
                  // Compared by address: the controller must move the very transform that the
                  // player manager hands out, not another one at the same place.
                  if (steering->targetTransform.Get() != target) return std::string("steers something else");
                  // Climbs from the target through its parents to the top. Meeting the ball's
                  // transform means the target is the ball or hangs below it, and would get the
                  // ball's motion on top of the steering. The climb starts at the target itself so
                  // that the first case is caught too.
                  for (const Engine::Transform* p = target; p; p = p->Parent())
                      if (p == &go.GetTransform())
                          return std::string("rides on the ball, so it would move twice");
                  // A narrower bound is fine, only a wider one is a fault; the 1e-6 leaves room
                  // for float rounding. Every return in these lambdas must have type std::string
                  // for the return type to be deduced, which is why bare literals are wrapped and
                  // this concatenation is not.
                  if (steering->XBound() > Game::RoadManager::CameraTargetBound + 1e-6f)
                      return "a bound of " + std::to_string(steering->XBound()) + " past the cap";
                  auto* physics = go.GetComponent<Game::PlayerPhysicHandler>();
                  // The physics handler keeps its own references to the controller and the target,
                  // so both are compared with the manager's pair; a handler wired to a different
                  // pair fails even if that pair is complete.
                  if (!physics || physics->cameraTargetController.Get() != steering ||
                      physics->cameraTarget.Get() != target)
                      return std::string("not given to the physics handler");
                  return Unless(
                      target->GetGameObject().GetComponentInChildren<Game::PlayerCameraTargetSetter>(true) !=
                          nullptr,
                      "no PlayerCameraTargetSetter on the target");
              }},
             Carries<Game::BallScaleHandler>("BallScaleHandler"),
             Carries<Game::ShieldController>("ShieldController"),
             Carries<Game::PlayerBonusCollision>("PlayerBonusCollision"),
         }},
        {Game::PrefabNames::EnemyBall,
         ObjectsWith<Game::EnemyBase>,
         {
             {"BallScaleHandler",
              [](Engine::GameObject& go) {
                  // Looks on the enemy object itself, unlike Carries, which would also accept a
                  // child. The row is found through EnemyBase, so this component may be absent and
                  // is tested first.
                  auto* scale = go.GetComponent<Game::BallScaleHandler>();
                  if (!scale) return std::string("missing");
                  if (!scale->targetTransform.Get()) return std::string("scales nothing");
                  return Unless(scale->levelTextHolder.Get() != nullptr, "does not lift the label");
              }},
             Carries<Game::BallLocomotion>("BallLocomotion"),
         }},
        {Game::PrefabNames::Collectable,
         ObjectsWith<Game::CollectableController>,
         {
             {"CollectableController.particleList",
              [](Engine::GameObject& go) {
                  auto* c = go.GetComponent<Game::CollectableController>();
                  // An empty list is reported separately, because the loop below would pass it
                  // without looking at anything.
                  if (c->particleList.empty()) return std::string("empty");
                  for (const auto& p : c->particleList)
                      if (!p.Get()) return std::string("a lost particle system");
                  return std::string();
              }},
             {"its amount label",
              [](Engine::GameObject& go) {
                  auto* c = go.GetComponent<Game::CollectableController>();
                  if (!c->amountText.Get()) return std::string("missing");
                  // The label must match the amount character for character: an amount of 5 has to
                  // read "+5", and a bare "5" fails. The null test above must stay first, since
                  // the message reads the label as well.
                  return Unless(c->amountText->Text() == "+" + std::to_string(c->Amount()),
                                "shows " + c->amountText->Text() + " for " + std::to_string(c->Amount()));
              }},
         }},
        {Game::PrefabNames::Wall,
         ObjectsWith<Game::WallBreakableController>,
         {
             {"WallBreakableController.breakParticleList",
              [](Engine::GameObject& go) {
                  auto* w = go.GetComponent<Game::WallBreakableController>();
                  // Same rule as for the collectable: at least one entry, and no entry whose
                  // reference is null.
                  if (w->breakParticleList.empty()) return std::string("empty");
                  for (const auto& p : w->breakParticleList)
                      if (!p.Get()) return std::string("a lost particle system");
                  return std::string();
              }},
         }},
        // Scenery that rides with the ball or with a named object.
        {FollowerRow,
         ObjectsWith<Game::ObjectFollower>,
         {
             {"ObjectFollower",
              [](Engine::GameObject& go) {
                  auto* f = go.GetComponent<Game::ObjectFollower>();
                  if (!f->targetTransform.Get()) return std::string("moves nothing");
                  Engine::Transform* leader = f->transformToFollow.Get();
                  if (!leader) return std::string("follows nothing");
                  // Measured after the test's two frames, so the follower has had time to reach
                  // its leader. A gap of 0.0005 passes and one of 0.01 does not.
                  return Unless(glm::distance(f->targetTransform->Position(), leader->Position()) < 1e-3f,
                                "is not where what it follows is");
              }},
         }},
        // Obstacles that stand where the level's seed puts them.
        {RandomRow,
         ObjectsWith<Game::RandomCreator>,
         {
             {"RandomCreator",
              [](Engine::GameObject& go) {
                  auto* c = go.GetComponent<Game::RandomCreator>();
                  // The blueprint is a prefab name and must be registered, otherwise there is
                  // nothing to make copies of.
                  if (!Engine::Prefabs::Has(c->blueprint)) return "no template " + c->blueprint;
                  // With a single place there would be no choice left to chance.
                  if (c->pointList.size() < 2) return std::string("fewer than two places");
                  for (const auto& p : c->pointList) {
                      // A null reference gives a null positioner here, so a lost place and a place
                      // without a spline end in the same fault.
                      auto* at =
                          p.Get() ? p->GetGameObject().GetComponent<Engine::SplinePositioner>() : nullptr;
                      if (!at || !at->GetSpline()) return std::string("a place that is not on the road");
                  }
                  // Read after the level has run its two frames; by then the creator must have
                  // made its obstacle.
                  Engine::GameObject* made = c->Created();
                  if (!made) return std::string("made nothing");
                  if (!made->GetComponent<Game::ObstacleBase>()) return std::string("made something else");
                  // One match is enough: the obstacle must be a direct child of one of the listed
                  // places. Only when the loop runs out without a match is the obstacle reported
                  // as misplaced.
                  for (const auto& p : c->pointList)
                      if (made->GetTransform().Parent() == p.Get()) return std::string();
                  return std::string("made it away from its places");
              }},
         }},
        // The blocks of the default variant's walls, which the game builds as they are needed.
        {Game::BonusPrefabNames::Cube,
         [](Engine::GameObject&) {
             // Ignores the level and builds one cube for the check, so this row has one entry
             // whatever the level holds. The entry may be null, which the test rules out before
             // using it.
             return std::vector<Engine::GameObject*>{Engine::Instantiate(Game::BonusPrefabNames::Cube)};
         },
         {
             Carries<Game::ShieldInteractable>("ShieldInteractable"),
         }},
    };
    return table;
}

// The parameter is the prefabName of a level, so each level becomes a test of its own and fails on
// its own.
class ShippedPrefabs : public ::testing::TestWithParam<std::string> {};

// Builds one level, then takes the table row by row: find the copies, compare their number with
// the level data, and run every need on every copy. The count comes first because a copy that is
// absent would otherwise go unnoticed, as the needs only run on what was found.
TEST_P(ShippedPrefabs, CarryEveryComponentTheirPartsNeed) {
    const Game::LevelData* data = TableLevels().Find(GetParam());
    ASSERT_NE(data, nullptr);
    // A fresh world for each level, declared before Instantiate and destroyed at the end of the
    // test, so objects of one level are not left for the next.
    Engine::World world;
    Engine::GameObject* root = Engine::Instantiate(data->prefabName);
    ASSERT_NE(root, nullptr);
    world.RunFrames(2);  // the ball is created and the bonus section builds its walls

    for (const PrefabRow& row : Table()) {
        SCOPED_TRACE(row.prefab);
        const std::vector<Engine::GameObject*> copies = row.find(*root);
        // Counts the level file's objects that belong to this row, adding one for each true
        // condition. The kind and the extras are counted independently: with three enemies of
        // which one follows something, the enemy row expects 3 and the follower row gains 1 from
        // it.
        size_t authored = 0;
        for (const auto& o : data->objects)
            authored +=
                (o.kind == Game::ObjectKind::Collectable && row.prefab == Game::PrefabNames::Collectable) ||
                (o.kind == Game::ObjectKind::Enemy && row.prefab == Game::PrefabNames::EnemyBall) ||
                (o.kind == Game::ObjectKind::Wall && row.prefab == Game::PrefabNames::Wall) ||
                (!o.follow.empty() && row.prefab == FollowerRow) ||
                (!o.sideChoices.empty() && row.prefab == RandomRow);
        // The ball and the cube are not matched to entries in the level data, so each has its own
        // rule here. For all other rows zero authored objects is valid and then demands zero
        // copies.
        if (row.prefab == Game::PrefabNames::PlayerBall) {
            EXPECT_EQ(copies.size(), 1u) << "one ball";
        } else if (row.prefab == Game::BonusPrefabNames::Cube) {
            // Fatal on purpose, since the loop below dereferences the entry.
            ASSERT_NE(copies.front(), nullptr);
        } else {
            EXPECT_EQ(copies.size(), authored) << "one copy per authored object";
        }
        for (Engine::GameObject* go : copies)
            for (const Need& need : row.needs) {
                // The fault is kept so it can be both tested and printed. EXPECT lets the loops
                // carry on, so one run lists every fault of the level.
                const std::string fault = need.check(*go);
                EXPECT_TRUE(fault.empty()) << go->Name() << ": " << need.component << ": " << fault;
            }
    }
}

// Returns names rather than level pointers, so that the suffix of the test name can be cut from
// the parameter.
std::vector<std::string> LevelPrefabs() {
    std::vector<std::string> ids;
    for (const auto& level : TableLevels().levels) ids.push_back(level.prefabName);
    return ids;
}

// The test's name is the prefab name without its first six characters, so an eight-character name
// keeps its last two. The rest must be unique and made of characters gtest accepts; substr throws
// if a name is shorter than six.
INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, ShippedPrefabs, ::testing::ValuesIn(LevelPrefabs()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param.substr(6); });

}  // namespace

namespace {

// The pieces a level file can place beyond the prefabs, each on several shipped levels: scenery
// following the ball (found through the object finder), following a named object, and obstacles
// placed at random.
TEST(ShippedScenery, SeveralLevelsPlaceFollowersAndRandomObstacles) {
    // These count levels, not objects: each flag adds at most 1 per level, so ten followers in one
    // level still count once.
    int followBall = 0, followNamed = 0, random = 0;
    for (const auto& data : TableLevels().levels) {
        bool ball = false, named = false, placed = false;
        for (const auto& o : data.objects) {
            ball = ball || o.follow == Game::FollowPlayer;
            // An empty follow means the object follows nothing, so it has to be excluded before
            // comparing with FollowPlayer.
            named = named || (!o.follow.empty() && o.follow != Game::FollowPlayer);
            placed = placed || !o.sideChoices.empty();
        }
        EXPECT_FALSE((ball || named || placed) && data.id == "001") << "the first level keeps its look";
        followBall += ball;
        followNamed += named;
        random += placed;
    }
    EXPECT_GE(followBall, 3);
    EXPECT_GE(followNamed, 3);
    EXPECT_GE(random, 3);
}

// Scenery that breathes beside the road: a scaler placed by the level file, on several levels.
TEST(ShippedScenery, SeveralLevelsPlaceBreathingScenery) {
    int withScaler = 0;
    for (const auto& data : TableLevels().levels) {
        // Each level gets its own world, which ends with the loop pass. No frames are run, so the
        // scalers must exist as soon as the level is instantiated.
        Engine::World world;
        Engine::GameObject* root = Engine::Instantiate(data.prefabName);
        ASSERT_NE(root, nullptr);
        size_t authored = 0;
        // Adds 1 for each object whose mover is a scaler. The equality below then catches a scaler
        // that was not built as well as one that no level entry asked for.
        for (const auto& o : data.objects) authored += o.mover.type == Game::MoverData::Type::Scaler;
        const auto scalers = root->GetComponentsInChildren<Game::Scaler>(true);
        EXPECT_EQ(scalers.size(), authored) << data.id;
        for (Game::Scaler* s : scalers) EXPECT_NE(s->targetTransform.Get(), nullptr) << data.id;
        withScaler += !scalers.empty();
    }
    EXPECT_GE(withScaler, 3);
}

}  // namespace
