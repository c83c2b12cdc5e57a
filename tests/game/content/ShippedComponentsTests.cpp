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
#include "game/bonus/BonusCube.h"
#include "game/content/BonusPrefabs.h"
#include "game/content/ContentPrefabs.h"
#include "game/content/LevelSet.h"
#include "game/level/CollectableController.h"
#include "game/level/EnemyBase.h"
#include "game/level/LevelTextHolder.h"
#include "game/level/Scaler.h"
#include "game/level/WallBreakableController.h"
#include "game/player/BallLocomotion.h"
#include "game/player/BallScaleHandler.h"
#include "game/player/NumberLevelText.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerBonusCollision.h"
#include "game/player/PlayerManager.h"
#include "game/player/ShieldController.h"
#include "game/player/ShieldInteractable.h"
#include "game/presentation/camera/PlayerCameraTargetSetter.h"

namespace {

const Game::LevelSet& TableLevels() {
    static const Game::LevelSet set = [] {
        auto s = Game::LoadLevelSet(VANTOR_LEVELS_DIR);
        Game::RegisterLevelPrefabs(s);
        return s;
    }();
    return set;
}

// A component the prefab must carry, and what it must be wired to; empty when all is well.
struct Need {
    const char* component;
    std::function<std::string(Engine::GameObject&)> check;
};

// A prefab as it stands in a built level: how to find every copy, and what each must carry.
struct PrefabRow {
    const char* prefab;
    std::function<std::vector<Engine::GameObject*>(Engine::GameObject& level)> find;
    std::vector<Need> needs;
};

template <class T>
std::vector<Engine::GameObject*> ObjectsWith(Engine::GameObject& level) {
    std::vector<Engine::GameObject*> found;
    for (T* c : level.GetComponentsInChildren<T>(true)) found.push_back(&c->GetGameObject());
    return found;
}

template <class T>
Need Carries(const char* name) {
    return {name, [](Engine::GameObject& go) {
                return go.GetComponentInChildren<T>(true) ? std::string() : std::string("missing");
            }};
}

std::string Unless(bool ok, const std::string& why) {
    return ok ? std::string() : why;
}

const std::vector<PrefabRow>& Table() {
    static const std::vector<PrefabRow> table = {
        {Game::PrefabNames::PlayerBall,
         ObjectsWith<Game::PlayerManager>,
         {
             {"PlayerAnimation",
              [](Engine::GameObject& go) {
                  auto* player = go.GetComponent<Game::PlayerManager>();
                  Game::PlayerAnimation* a = player->Animation();
                  if (!a) return std::string("not given to the player manager");
                  if (!a->AnimationRoot()) return std::string("no animation root");
                  if (!a->GetComponent<Engine::Animator>()) return std::string("no animator");
                  return Unless(a->GetComponent<Engine::Animator>()->Controller()->FindState(
                                    Game::PlayerAnimation::HitState) != nullptr,
                                "the animator has no hit state");
              }},
             {"LevelTextHolder",
              [](Engine::GameObject& go) {
                  auto* player = go.GetComponent<Game::PlayerManager>();
                  auto* pulse = dynamic_cast<Game::LevelTextHolder*>(player->LabelPulse());
                  if (!pulse) return std::string("not given to the player manager");
                  return Unless(pulse->holderTransform.Get() != nullptr, "pulses nothing");
              }},
             {"the trail root",
              [](Engine::GameObject& go) {
                  return Unless(go.GetComponent<Game::PlayerManager>()->TrailRoot() != nullptr, "none");
              }},
             Carries<Game::PlayerCameraTargetSetter>("PlayerCameraTargetSetter"),
             Carries<Game::BallScaleHandler>("BallScaleHandler"),
             Carries<Game::ShieldController>("ShieldController"),
             Carries<Game::PlayerBonusCollision>("PlayerBonusCollision"),
         }},
        {Game::PrefabNames::EnemyBall,
         ObjectsWith<Game::EnemyBase>,
         {
             {"BallScaleHandler",
              [](Engine::GameObject& go) {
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
                  if (c->particleList.empty()) return std::string("empty");
                  for (const auto& p : c->particleList)
                      if (!p.Get()) return std::string("a lost particle system");
                  return std::string();
              }},
             {"its amount label",
              [](Engine::GameObject& go) {
                  auto* c = go.GetComponent<Game::CollectableController>();
                  if (!c->amountText.Get()) return std::string("missing");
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
                  if (w->breakParticleList.empty()) return std::string("empty");
                  for (const auto& p : w->breakParticleList)
                      if (!p.Get()) return std::string("a lost particle system");
                  return std::string();
              }},
         }},
        // The blocks of the default variant's walls, which the game builds as they are needed.
        {Game::BonusPrefabNames::Cube,
         [](Engine::GameObject&) {
             return std::vector<Engine::GameObject*>{Engine::Instantiate(Game::BonusPrefabNames::Cube)};
         },
         {
             Carries<Game::ShieldInteractable>("ShieldInteractable"),
         }},
    };
    return table;
}

class ShippedPrefabs : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedPrefabs, CarryEveryComponentTheirPartsNeed) {
    const Game::LevelData* data = TableLevels().Find(GetParam());
    ASSERT_NE(data, nullptr);
    Engine::World world;
    Engine::GameObject* root = Engine::Instantiate(data->prefabName);
    ASSERT_NE(root, nullptr);
    world.RunFrames(2);  // the ball is created and the bonus section builds its walls

    for (const PrefabRow& row : Table()) {
        SCOPED_TRACE(row.prefab);
        const std::vector<Engine::GameObject*> copies = row.find(*root);
        size_t authored = 0;
        for (const auto& o : data->objects)
            authored +=
                (o.kind == Game::ObjectKind::Collectable && row.prefab == Game::PrefabNames::Collectable) ||
                (o.kind == Game::ObjectKind::Enemy && row.prefab == Game::PrefabNames::EnemyBall) ||
                (o.kind == Game::ObjectKind::Wall && row.prefab == Game::PrefabNames::Wall);
        if (row.prefab == Game::PrefabNames::PlayerBall) {
            EXPECT_EQ(copies.size(), 1u) << "one ball";
        } else if (row.prefab == Game::BonusPrefabNames::Cube) {
            ASSERT_NE(copies.front(), nullptr);
        } else {
            EXPECT_EQ(copies.size(), authored) << "one copy per authored object";
        }
        for (Engine::GameObject* go : copies)
            for (const Need& need : row.needs) {
                const std::string fault = need.check(*go);
                EXPECT_TRUE(fault.empty()) << go->Name() << ": " << need.component << ": " << fault;
            }
    }
}

std::vector<std::string> LevelPrefabs() {
    std::vector<std::string> ids;
    for (const auto& level : TableLevels().levels) ids.push_back(level.prefabName);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, ShippedPrefabs, ::testing::ValuesIn(LevelPrefabs()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param.substr(6); });

}  // namespace

namespace {

// Scenery that breathes beside the road: a scaler placed by the level file, on several levels.
TEST(ShippedScenery, SeveralLevelsPlaceBreathingScenery) {
    int withScaler = 0;
    for (const auto& data : TableLevels().levels) {
        Engine::World world;
        Engine::GameObject* root = Engine::Instantiate(data.prefabName);
        ASSERT_NE(root, nullptr);
        size_t authored = 0;
        for (const auto& o : data.objects) authored += o.mover.type == Game::MoverData::Type::Scaler;
        const auto scalers = root->GetComponentsInChildren<Game::Scaler>(true);
        EXPECT_EQ(scalers.size(), authored) << data.id;
        for (Game::Scaler* s : scalers) EXPECT_NE(s->targetTransform.Get(), nullptr) << data.id;
        withScaler += !scalers.empty();
    }
    EXPECT_GE(withScaler, 3);
}

}  // namespace
