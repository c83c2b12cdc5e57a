/*
 * Runs the things placed along a track against a ball in a live world: gems, enemies, obstacles
 * and speed pads. A PlayerDetector turns trigger contacts and distance along a spline into events,
 * and the other components point to a detector and answer a contact by changing the ball's level
 * or speed, or by removing themselves. Most tests park the ball short of the object, fill in the
 * authored fields between BeginBuild and EndBuild, roll the ball in over a number of frames, and
 * then check the ball and the object. Objects that may vanish are watched through Engine::Ref,
 * which turns false once its target is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/CollectableController.h"
#include "game/level/EnemyBase.h"
#include "game/level/Obstacles.h"
#include "game/level/PlayerDetector.h"
#include "game/level/SpeedBoostController.h"
#include "game/player/BallLocomotion.h"

namespace LevelTests {
namespace {

using Game::PlayerManager;

// ---- PlayerDetector ----

class PlayerDetectorTest : public LevelFixture {};

// Contacts are filtered by who makes them: a stranger passes through the gate first without an
// event, then the ball gives one enter on the way in and one exit on the way out.
TEST_F(PlayerDetectorTest, TriggerContactsOfTheBallAreReportedOnceEachWayAndOthersAreIgnored) {
    MakeBall(5);
    PlaceBall({0, 0, -10});
    Game::PlayerDetector* detector = MakeDetector("Gate", {0, 0, 0});
    int enters = 0, exits = 0;
    PlayerManager* seen = nullptr;
    detector->OnTriggerEnterEvent.Connect([&](PlayerManager& p, bool) {
        ++enters;
        seen = &p;
    });
    detector->OnTriggerExitEvent.Connect([&](PlayerManager&, bool) { ++exits; });

    // Something that is not the player crosses the gate first.
    Engine::GameObject* stranger = world->CreateObject("Stranger");
    stranger->AddComponent<Engine::SphereCollider>(0.5f);
    stranger->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    // Twenty-one steps of half a metre with a frame after each, so the physics sees the stranger
    // inside the gate on its way and does not have it jump across.
    for (float z = -5.0f; z <= 5.0f; z += 0.5f) {
        stranger->GetTransform().SetPosition({0, 0, z});
        Frames(1);
    }
    EXPECT_EQ(enters, 0);
    EXPECT_EQ(exits, 0);

    // The roll ends at the centre of the gate, which separates the two events: the enter has come
    // and the exit has not. The next roll leaves on the far side.
    RollBall(-10.0f, 0.0f, 30);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(seen, ball);
    RollBall(0.0f, 10.0f, 30);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(PlayerDetectorTest, ApproachFiresOnceWithinDistanceAndOnlyFromTheMainRoad) {
    Engine::SplineComputer* road = MakeRoad(100.0f);
    MakeBall(5, road);
    Engine::GameObject* go = world->CreateObject("Enemy");
    auto* positioner = go->AddComponent<Engine::SplinePositioner>();
    positioner->SetSpline(road);
    positioner->SetPercent(0.5);  // 50 m along
    auto* detector = go->AddComponent<Game::PlayerDetector>();
    // The distance watch needs a place on the spline for the detector, and the positioner supplies
    // it. With the object at 50 m, the approach range begins at 40 m and the far-away mark lies at
    // 70 m.
    detector->positioner = positioner;
    detector->distanceToEnable = 10.0f;
    detector->checkFarAway = true;
    detector->distanceToFarAway = 20.0f;
    int approaches = 0, farAways = 0;
    bool frontAtApproach = false;
    detector->OnDistanceComplete.Connect([&](PlayerManager&, bool front) {
        ++approaches;
        frontAtApproach = front;
    });
    detector->OnFarAway.Connect([&](PlayerManager&) { ++farAways; });

    auto at = [&](double metres) {
        ballFollower->SetDistance(metres);
        Frames(1);
    };
    at(30.0);
    EXPECT_EQ(approaches, 0);
    EXPECT_TRUE(detector->AtPlayerFront());
    // At 45 m the ball is 5 m away and well inside the range of 10, so the missing approach is due
    // to the bonus readiness alone. The approach is not lost: it fires at 46 m once the ball is
    // ready again.
    ball->SetReadyForBonus(false);  // on a side road
    at(45.0);
    EXPECT_EQ(approaches, 0);
    ball->SetReadyForBonus(true);
    at(46.0);
    EXPECT_EQ(approaches, 1);
    EXPECT_TRUE(frontAtApproach);
    // Both places are within 10 m of the object, so the count staying at one shows that the
    // approach does not repeat. At 55 m the ball has passed the object, and the front flag flips.
    at(49.0);
    at(55.0);
    EXPECT_EQ(approaches, 1);
    EXPECT_FALSE(detector->AtPlayerFront());
    EXPECT_EQ(farAways, 0);
    // 71 m is 21 m past the object, just over the 20 m limit; 90 m is farther still but brings no
    // second event.
    at(71.0);
    at(90.0);
    EXPECT_EQ(farAways, 1);
}

TEST_F(PlayerDetectorTest, WithoutSplineItWatchesNoDistanceButStillSeesContacts) {
    MakeBall(5);
    PlaceBall({0, 0, -10});
    Game::PlayerDetector* detector = MakeDetector("Lonely", {0, 0, 0});
    int enters = 0;
    detector->OnTriggerEnterEvent.Connect([&](PlayerManager&, bool) { ++enters; });
    Frames(1);
    // Without a positioner the distance check is off after the first frame, while the trigger
    // contact below works independently of it.
    EXPECT_FALSE(detector->CheckDistance());
    RollBall(-10.0f, 0.0f, 20);
    EXPECT_EQ(enters, 1);
}

// ---- CollectableController ----

class CollectableTest : public LevelFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};

// The authored amount is held between 1 and 10, so 0 and -3 count as 1 and 25 counts as 10. A ball
// at level 5 that takes the gem authored as 25 ends at 15.
TEST_P(CollectableTest, AuthoredAmountIsClampedAndCollectedIntoTheLevel) {
    const auto [authored, expected] = GetParam();
    MakeBall(5);
    PlaceBall({0, 0, -10});
    world->BeginBuild();
    Game::PlayerDetector* detector = MakeDetector("Gem", {0, 0, 0});
    auto* gem = detector->GetGameObject().AddComponent<Game::CollectableController>();
    gem->amount = authored;
    gem->playerDetector = detector;
    world->EndBuild();
    // The amount is already clamped once the build has ended, before any frame runs.
    EXPECT_EQ(gem->Amount(), expected);
    // Taken before the roll, because the raw pointer must not be used once the gem has destroyed
    // itself.
    Engine::Ref<Game::CollectableController> ref(gem);
    RollBall(-10.0f, 0.0f, 20);
    EXPECT_EQ(ball->NumberLevel(), 5 + expected);
    EXPECT_FALSE(ref) << "a collected gem destroys itself";
}

INSTANTIATE_TEST_SUITE_P(Amounts, CollectableTest,
                         ::testing::Values(std::make_tuple(0, 1), std::make_tuple(-3, 1),
                                           std::make_tuple(1, 1), std::make_tuple(7, 7),
                                           std::make_tuple(10, 10), std::make_tuple(25, 10)));

class CollectParticlesTest : public LevelFixture {};

TEST_F(CollectParticlesTest, DetachedBurstOutlivesTheGemAndIsDestroyedWhenItFinishes) {
    MakeBall(5);
    PlaceBall({0, 0, -10});
    world->BeginBuild();
    Game::PlayerDetector* detector = MakeDetector("Gem", {0, 0, 0});
    // The burst starts as a child of the gem, so it would go down with the gem if it were not
    // detached on collection.
    Engine::GameObject* burstObject = world->CreateObject("Burst", &detector->GetTransform());
    auto* burst = burstObject->AddComponent<Engine::ParticleSystem>();
    // Kept from playing by itself, so that a living burst after the roll was started by the
    // collection.
    burst->main.playOnAwake = false;
    burst->main.duration = 0.2f;
    burst->main.startLifetime = Engine::MinMaxFloat(0.2f);
    auto* gem = detector->GetGameObject().AddComponent<Game::CollectableController>();
    gem->amount = 2;
    gem->playerDetector = detector;
    gem->particleList.emplace_back(burst);
    world->EndBuild();

    Engine::Ref<Engine::GameObject> burstRef(burstObject);
    RollBall(-10.0f, 0.0f, 20);
    ASSERT_TRUE(burstRef) << "the burst is detached, so the gem's destruction leaves it";
    EXPECT_EQ(burstRef->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(burst->IsAlive());
    // Particles are emitted for 0.2 s and live 0.2 s, so the last one is gone 0.4 s after the
    // start; sixty frames are a full second.
    Frames(60);
    EXPECT_FALSE(burstRef) << "a finished burst is destroyed";
}

// ---- EnemyBase ----

struct EnemyCase {
    const char* name;
    int playerLevel;
    int enemyLevel;
    int damage;
    int playerAfter;
    bool enemyDestroyed;
};

class EnemyHitTest : public LevelFixture, public ::testing::WithParamInterface<EnemyCase> {};

// An enemy at or below the ball's level adds its own level to the ball: 12 and 10 make 22, and 7
// and 7 make 14, with the damage playing no part. A stronger one stays and takes damage instead,
// 30 less 8 giving 22. The loss is limited for a small ball: at level 3 a damage of 20 leaves it
// at 2.
TEST_P(EnemyHitTest, EnemyIsDestroyedOnlyWhenBelowThePlayerAfterTheHit) {
    const EnemyCase c = GetParam();
    SetState(VantorCore::GameState::InGame);
    MakeBall(c.playerLevel);
    PlaceBall({0, 0, -10});
    world->BeginBuild();
    Game::PlayerDetector* detector = MakeDetector("Enemy", {0, 0, 0});
    auto* enemy = detector->GetGameObject().AddComponent<Game::EnemyBase>();
    enemy->numberLevel = c.enemyLevel;
    enemy->damageAmount = c.damage;
    enemy->playerDetector = detector;
    world->EndBuild();
    Engine::Ref<Game::EnemyBase> ref(enemy);
    RollBall(-10.0f, 0.0f, 20);
    // One more frame before the checks, so a destruction that completes a frame after the contact
    // is seen too.
    Frames(1);
    EXPECT_EQ(ball->NumberLevel(), c.playerAfter);
    EXPECT_EQ(!ref, c.enemyDestroyed);
}

INSTANTIATE_TEST_SUITE_P(Rules, EnemyHitTest,
                         ::testing::Values(EnemyCase{"WeakerIsEaten", 12, 10, 3, 22, true},
                                           EnemyCase{"EqualIsEaten", 7, 7, 3, 14, true},
                                           EnemyCase{"StrongerHurtsAndStays", 30, 40, 8, 22, false},
                                           EnemyCase{"StrongerAgainstSmallBall", 3, 50, 20, 2, false}),
                         [](const ::testing::TestParamInfo<EnemyCase>& p) {
                             return std::string(p.param.name);
                         });

class EnemyColourTest : public LevelFixture {};

TEST_F(EnemyColourTest, EnemyStartingAfterTheBallTakesItsLevelAtOnceAndFollowsChanges) {
    MakeBall(5);  // created (and announced) before the enemy's first frame
    Engine::GameObject* go = world->CreateObject("Enemy");
    Engine::GameObject* green = world->CreateObject("Green", &go->GetTransform());
    Engine::GameObject* red = world->CreateObject("Red", &go->GetTransform());
    green->SetActive(false);
    red->SetActive(false);
    // The ball's level was announced before this component existed, so the enemy has to read the
    // current level when it starts and cannot rely on the change event alone.
    auto* enemy = go->AddComponent<Game::EnemyBase>();
    enemy->numberLevel = 8;
    enemy->greenSphere = green;
    enemy->redSphere = red;
    Frames(1);
    EXPECT_TRUE(red->ActiveSelf()) << "stronger than the ball: red";
    EXPECT_FALSE(green->ActiveSelf());
    // No frame runs between the change and the checks, so the enemy must switch its spheres within
    // this call. Level 8 against 8 counts as edible and shows green.
    ball->SetNumberLevel(8);
    EXPECT_TRUE(green->ActiveSelf()) << "level with the ball: it can be eaten";
    EXPECT_FALSE(red->ActiveSelf());
}

TEST_F(EnemyColourTest, LabelShowsTheLevelWithItsPrefixAndAZeroLevelBecomesOne) {
    Engine::GameObject* go = world->CreateObject("Enemy");
    auto* label = world->CreateObject("Label", &go->GetTransform())->AddComponent<Game::NumberLevelText>();
    auto* enemy = go->AddComponent<Game::EnemyBase>();
    // Zero is raised to 1 when the enemy starts, and the label is written from the corrected
    // level. There is no ball in this test, so neither step may depend on one.
    enemy->numberLevel = 0;
    enemy->numberLevelTextHolder = label;
    Frames(1);
    EXPECT_EQ(enemy->NumberLevel(), 1);
    EXPECT_EQ(label->Text(), "L.1");
}

TEST_F(EnemyColourTest, EnemyAtTheEndOfItsPathGoesAway) {
    Engine::SplineComputer* road = MakeRoad(10.0f);
    world->BeginBuild();
    Engine::GameObject* go = world->CreateObject("Enemy");
    auto* follower = go->AddComponent<Engine::SplineFollower>();
    follower->SetSpline(road, 0.5);
    // The enemy starts at 5 m of a 10 m road and covers the remaining 5 m in 0.25 s, about 15
    // frames. It is therefore still on its way after 10 frames and gone after 40.
    follower->followSpeed = 20.0f;
    auto* enemy = go->AddComponent<Game::EnemyBase>();
    enemy->follower = follower;
    world->EndBuild();
    Engine::Ref<Game::EnemyBase> ref(enemy);
    Frames(10);
    EXPECT_TRUE(ref);
    Frames(30);
    EXPECT_FALSE(ref);
}

// ---- Obstacles ----

class StabbaTest : public LevelFixture {};

TEST_F(StabbaTest, OnlyTheFirstContactCountsAndTheStabberCloses) {
    SetState(VantorCore::GameState::InGame);
    MakeBall(30);
    PlaceBall({0, 0, -10});
    auto controller = std::make_shared<Engine::AnimatorController>();
    // The states carry no clips; the test needs just their names, to see the animator go from Open
    // to Close on the hit.
    controller->AddState({"Open", nullptr, 1.0f, true});
    controller->AddState({"Close", nullptr, 1.0f, false});
    controller->SetDefaultState("Open");
    world->BeginBuild();
    Game::PlayerDetector* detector = MakeDetector("Stabba", {0, 0, 0});
    auto* animator = detector->GetGameObject().AddComponent<Engine::Animator>();
    animator->SetController(controller);
    auto* stabba = detector->GetGameObject().AddComponent<Game::StabbaObstacle>();
    stabba->playerDetector = detector;
    stabba->damageAmount = 4;
    stabba->stabbaAnimator = animator;
    world->EndBuild();

    RollBall(-10.0f, 0.0f, 20);
    EXPECT_EQ(ball->NumberLevel(), 26);
    EXPECT_EQ(animator->GetCurrentState(), "Close");
    RollBall(0.0f, -10.0f, 20);
    // The wait makes the second contact a fair one: the level staying at 26 must come from the
    // closed stabber and not from a ball that is still recovering.
    Frames(90);  // let the crash recover
    RollBall(-10.0f, 0.0f, 20);
    EXPECT_EQ(ball->NumberLevel(), 26) << "a second contact is not a second hit";
    EXPECT_FALSE(stabba->IsCollidable());
}

class ObstacleKindsTest : public LevelFixture {
protected:
    // Builds an obstacle of any kind at the origin with its own detector. T must be a component
    // with playerDetector and damageAmount fields, and both are set before the build ends.
    template <class T>
    T* Place(int damage) {
        world->BeginBuild();
        Game::PlayerDetector* detector = MakeDetector("Obstacle", {0, 0, 0});
        auto* obstacle = detector->GetGameObject().AddComponent<T>();
        obstacle->playerDetector = detector;
        obstacle->damageAmount = damage;
        world->EndBuild();
        return obstacle;
    }
    template <class T>
    void ExpectKind(Game::ObstacleType kind) {
        SCOPED_TRACE(static_cast<int>(kind));
        T* obstacle = Place<T>(3);
        EXPECT_EQ(obstacle->MyType(), kind);
        // The kinds are placed at the same spot one after another, so each is destroyed and a
        // frame is run before the next is built.
        world->Destroy(&obstacle->GetGameObject());
        Frames(1);
    }
};

TEST_F(ObstacleKindsTest, EachKindNamesItsOwnType) {
    using OT = Game::ObstacleType;
    ExpectKind<Game::DefaultObstacle>(OT::Default);
    ExpectKind<Game::BumpObstacle>(OT::Bump);
    ExpectKind<Game::CylinderObstacle>(OT::Cylinder);
    ExpectKind<Game::GroundSpikeObstacle>(OT::GroundSpike);
    ExpectKind<Game::GroundSpikeTripleObstacle>(OT::GroundSpikeTriple);
    ExpectKind<Game::RotatorCenterObstacle>(OT::RotatorCenter);
    ExpectKind<Game::RotatorStickObstacle>(OT::RotatorStick);
    ExpectKind<Game::SideSpikeObstacle>(OT::SideSpike);
    ExpectKind<Game::SmasherObstacle>(OT::Smasher);
    ExpectKind<Game::StabbaObstacle>(OT::Stabba);
    ExpectKind<Game::BreakableDoorObstacle>(OT::BreakableDoor);
}

// In contrast to the stabber, a door stays harmful: two contacts at 5 each take the ball from 30
// to 25 to 20. Rolling back in between takes the ball out of the trigger, so the second approach
// is a new contact.
TEST_F(ObstacleKindsTest, SpikesAndDoorsCostLevelsOnEveryContact) {
    SetState(VantorCore::GameState::InGame);
    MakeBall(30);
    PlaceBall({0, 0, -10});
    Place<Game::BreakableDoorObstacle>(5);
    RollBall(-10.0f, 0.0f, 20);
    EXPECT_EQ(ball->NumberLevel(), 25);
    RollBall(0.0f, -10.0f, 20);
    RollBall(-10.0f, 0.0f, 20);
    EXPECT_EQ(ball->NumberLevel(), 20);
}

// ---- SpeedBoostController ----

class SpeedBoostTest : public LevelFixture {
protected:
    // Places a pad at the given z with its own trigger size. The duration is in seconds, and the
    // tests shorten or stretch it so that the expiry falls inside or outside their rolls.
    Game::SpeedBoostController* Booster(float z, float duration = 2.0f) {
        world->BeginBuild();
        Game::PlayerDetector* detector = MakeDetector("Booster", {0, 0, z}, {2, 2, 1});
        auto* boost = detector->GetGameObject().AddComponent<Game::SpeedBoostController>();
        boost->playerDetector = detector;
        boost->duration = duration;
        world->EndBuild();
        return boost;
    }
};

TEST_F(SpeedBoostTest, TwoBoostersInARowStackAndTheCruisingSpeedReturnsWhenBothExpired) {
    SetState(VantorCore::GameState::InGame);
    MakeBall(5);
    PlaceBall({0, 0, -5});
    const float cruise = ball->GetDefaultSpeed();
    // A cruising speed of zero would make every multiplied speed below equal to it and prove
    // nothing.
    ASSERT_GT(cruise, 0.0f);
    ASSERT_FLOAT_EQ(ball->GetSpeed(), cruise);
    Booster(0.0f);
    Booster(10.0f);

    RollBall(-5.0f, 5.0f, 30);  // half a second: over the first pad
    EXPECT_FLOAT_EQ(ball->GetSpeed(), cruise * 1.5f);
    EXPECT_EQ(Game::SpeedBoostController::BoosterCount(), 1);
    RollBall(5.0f, 15.0f, 30);  // a second later: over the second while the first still runs
    // The second pad multiplies the speed already boosted, and by a smaller factor: a cruising
    // speed of 10 would become 15 and then 15.75.
    EXPECT_FLOAT_EQ(ball->GetSpeed(), cruise * 1.5f * 1.05f);
    EXPECT_EQ(Game::SpeedBoostController::BoosterCount(), 2);

    // The pads were taken at about 0.22 s and 0.73 s; each runs 2 s of real time.
    Frames(80);  // 2.37 s: the first has run out, the second has not
    EXPECT_EQ(Game::SpeedBoostController::BoosterCount(), 1);
    EXPECT_FLOAT_EQ(ball->GetSpeed(), cruise * 1.5f * 1.05f);
    Frames(40);  // 3.03 s
    EXPECT_EQ(Game::SpeedBoostController::BoosterCount(), 0);
    EXPECT_FLOAT_EQ(ball->GetSpeed(), cruise);
}

TEST_F(SpeedBoostTest, EachPadWorksOnce) {
    SetState(VantorCore::GameState::InGame);
    MakeBall(5);
    PlaceBall({0, 0, -5});
    const float cruise = ball->GetDefaultSpeed();
    // Ten seconds outlast the three rolls, which take one second together. The boost is still
    // running at the checks, so a pad that worked twice would show a count of 2 and a higher
    // speed.
    Booster(0.0f, 10.0f);
    RollBall(-5.0f, 5.0f, 20);
    RollBall(5.0f, -5.0f, 20);
    RollBall(-5.0f, 5.0f, 20);
    EXPECT_EQ(Game::SpeedBoostController::BoosterCount(), 1);
    EXPECT_FLOAT_EQ(ball->GetSpeed(), cruise * 1.5f);
}

TEST_F(SpeedBoostTest, ExpiryInTheBonusSectionKeepsItsSpeedButStillCountsDown) {
    SetState(VantorCore::GameState::InGame);
    MakeBall(5);
    PlaceBall({0, 0, -5});
    Booster(0.0f, 1.0f);
    RollBall(-5.0f, 5.0f, 20);
    ASSERT_EQ(Game::SpeedBoostController::BoosterCount(), 1);
    SetState(VantorCore::GameState::Bonus);
    // Set while the boost is still running. When the 1 s boost ends during the 70 frames below,
    // the count must drop to zero without the cruising speed being put back over this one.
    ball->ApplyBonusSpeed(40.0f);  // the bonus section's own speed
    Frames(70);
    EXPECT_EQ(Game::SpeedBoostController::BoosterCount(), 0);
    EXPECT_FLOAT_EQ(ball->GetSpeed(), 40.0f);
}

TEST_F(SpeedBoostTest, ExpiryAfterTheBallAndPadAreGoneCountsDownAndTouchesNothing) {
    SetState(VantorCore::GameState::InGame);
    MakeBall(5);
    PlaceBall({0, 0, -5});
    Game::SpeedBoostController* pad = Booster(0.0f, 1.0f);
    RollBall(-5.0f, 5.0f, 20);
    ASSERT_EQ(Game::SpeedBoostController::BoosterCount(), 1);
    // Both objects go while the boost is still running, so the countdown must not live on the pad,
    // and its end must cope with a ball that no longer exists. The pad pointer is not to be used
    // after this.
    world->Destroy(ballObject);
    world->Destroy(&pad->GetGameObject());
    Frames(70);
    EXPECT_EQ(Game::SpeedBoostController::BoosterCount(), 0);
}

}  // namespace
}  // namespace LevelTests
