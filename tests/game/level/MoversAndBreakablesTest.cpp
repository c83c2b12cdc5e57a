/*
 * Checks the moving level pieces, the label pulse and the breakable panes by stepping a real world
 * and reading back transforms, timers and flags. Most cases wire a component's fields between
 * BeginBuild and EndBuild, run a set number of frames, and compare the result with a value worked
 * out from speed and time. The breakable cases share a pane builder and drive a kinematic sphere
 * into its trigger. The fixture supplies the world and resets shared state between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Prefabs.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "game/level/AuthoringComponents.h"
#include "game/level/BreakableActor.h"
#include "game/level/BreakableController.h"
#include "game/level/LevelTextHolder.h"
#include "game/level/MoverAndRotator.h"
#include "game/level/ObjectFollower.h"
#include "game/level/RandomCreator.h"
#include "game/level/Rotator.h"
#include "game/level/Scaler.h"
#include "game/level/UpDownMover.h"
#include "game/level/WallBreakableController.h"

namespace LevelTests {
namespace {

// Slack for rounding in float comparisons, also added to upper limits that a value may just touch.
constexpr float Eps = 1e-3f;

// ---- movers ----

class MoversTest : public LevelFixture {};

TEST_F(MoversTest, RotatorTurnsAtItsRateAboutItsAxisAndCanReverse) {
    Engine::GameObject* go = world->CreateObject("Fan");
    auto* rotator = go->AddComponent<Game::Rotator>();
    Frames(1);  // its first frame turns it too
    const Engine::Quat before = go->GetTransform().LocalRotation();
    Frames(30);  // half a second at 120 degrees per second
    // Multiplying by the inverse of the earlier rotation leaves only the turn made since then: 0.5
    // s at 120 degrees per second is 60 degrees.
    const Engine::Quat turned = go->GetTransform().LocalRotation() * glm::inverse(before);
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 60.0f, 0.1f);
    // Only the size of the y part is checked, because the sign of the axis depends on which way it
    // turns.
    EXPECT_NEAR(std::fabs(glm::axis(turned).y), 1.0f, Eps);

    rotator->ReverseAxis();
    Frames(30);
    // Measured against the same starting rotation as before, so 60 degrees out and 60 back must
    // leave about zero.
    const Engine::Quat back = go->GetTransform().LocalRotation() * glm::inverse(before);
    EXPECT_NEAR(glm::degrees(glm::angle(back)), 0.0f, 0.2f);
}

TEST_F(MoversTest, UpDownMoverGoesUpThenDownKeepingItsXAndZ) {
    Engine::GameObject* up = world->CreateObject("Up");
    up->GetTransform().SetLocalPosition({0, 3, 0});
    Engine::GameObject* down = world->CreateObject("Down");
    down->GetTransform().SetLocalPosition({0, 0, 0});
    // Target, end points and speed are all in place before the build closes, so the mover has no
    // frame with half its fields set.
    world->BeginBuild();
    Engine::GameObject* go = world->CreateObject("Smasher");
    go->GetTransform().SetLocalPosition({2, 0, 7});
    auto* mover = go->AddComponent<Game::UpDownMover>();
    mover->targetTransform = &go->GetTransform();
    mover->upPoint = &up->GetTransform();
    mover->downPoint = &down->GetTransform();
    mover->speed = 6.0f;  // 0.12 m per physics step
    world->EndBuild();

    float highest = 0.0f;
    // The rise takes 30 of the 45 frames, which leaves about a quarter of a second to see it
    // coming down.
    for (int i = 0; i < 45; ++i) {  // 0.75 s: 3 m up takes 0.5 s
        Frames(1);
        highest = std::max(highest, go->GetTransform().LocalPosition().y);
        EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().x, 2.0f);
        EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().z, 7.0f);
    }
    // The slack of 0.1 m is less than one 0.12 m step, so the mover has to reach its top point and
    // not turn a whole step early.
    EXPECT_GE(highest, 2.9f);
    EXPECT_LE(highest, 3.0f + Eps);
    EXPECT_FALSE(mover->GoingUp()) << "at the top it turns back down";
    EXPECT_LT(go->GetTransform().LocalPosition().y, highest);

    go->SetActive(false);  // the routine stops with it
    // Read after the object is switched off, so any later change would mean the routine is still
    // running.
    const float frozen = go->GetTransform().LocalPosition().y;
    Frames(10);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().y, frozen);
}

TEST_F(MoversTest, MoverAndRotatorVisitsItsWayPointsInOrderAndWraps) {
    std::vector<Engine::Transform*> points;
    // From its start at the origin the roller travels 1 m, 1 m and about 1.41 m round the
    // triangle, then 1 m again to the first point.
    for (const Engine::Vec3& p : {Engine::Vec3(0, 0, 1), Engine::Vec3(1, 0, 1), Engine::Vec3(0, 0, 0)}) {
        Engine::GameObject* wp = world->CreateObject("WayPoint");
        wp->GetTransform().SetPosition(p);
        points.push_back(&wp->GetTransform());
    }
    world->BeginBuild();
    Engine::GameObject* go = world->CreateObject("Roller");
    auto* mover = go->AddComponent<Game::MoverAndRotator>();
    for (auto* p : points) mover->transforms.emplace_back(p);
    mover->targetTransform = &go->GetTransform();
    mover->moveSpeed = 3.0f;  // 0.06 m per step
    world->EndBuild();

    std::vector<int> visited;
    // Those 4.41 m take about 74 steps at 0.06 m each; the limit of 240 makes a stuck mover fail
    // the comparison instead of looping for ever.
    for (int i = 0; i < 240 && visited.size() < 4; ++i) {
        const int before = mover->CurrentIndex();
        world->Frame(0.02f);  // one physics step per frame
        // The index changes when a point is reached, so the value it had before the frame is the
        // point just visited. The fourth entry, 0 again, proves the wrap.
        if (mover->CurrentIndex() != before) visited.push_back(before);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_NE(go->GetTransform().Rotation(), Engine::Quat(1, 0, 0, 0)) << "it rolls as it goes";
}

TEST_F(MoversTest, ScalerFollowsItsCurvesAndLoopsEachAxis) {
    world->BeginBuild();
    Engine::GameObject* go = world->CreateObject("Pulse");
    auto* scaler = go->AddComponent<Game::Scaler>();
    // The three curves last 1 s, 0.5 s and 0.25 s, so each axis has to keep a timer of its own.
    scaler->curveX = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 2.0f);
    scaler->curveY = Engine::Curve::Constant(0.0f, 0.5f, 3.0f);
    scaler->curveZ = Engine::Curve::Linear(0.0f, 1.0f, 0.25f, 0.0f);
    world->EndBuild();
    Frames(31);  // the frame shows the curves at the time reached before it: 30/60 s
    // Halfway along a curve from 1 to 2 the value is 1.5. One frame changes it by about 0.017, so
    // the tolerance allows for a single frame of drift.
    EXPECT_NEAR(go->GetTransform().LocalScale().x, 1.5f, 0.02f);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().y, 3.0f);
    EXPECT_LT(scaler->Timers().z, 0.25f + Eps) << "the short z curve has looped";
    EXPECT_LT(scaler->Timers().y, 0.5f + Eps);
}

TEST_F(MoversTest, ObjectFollowerStaysOnItsLeader) {
    Engine::GameObject* leader = world->CreateObject("Leader");
    world->BeginBuild();
    Engine::GameObject* go = world->CreateObject("Shadow");
    auto* follower = go->AddComponent<Game::ObjectFollower>();
    follower->transformToFollow = &leader->GetTransform();
    world->EndBuild();
    // The leader moves only after the follower is wired, so a position copied once during the
    // build would still be the origin and fail.
    leader->GetTransform().SetPosition({4, 1, 9});
    Frames(1);
    EXPECT_EQ(go->GetTransform().Position(), Engine::Vec3(4, 1, 9));
}

TEST_F(MoversTest, RandomCreatorBuildsOneCopyUnderOneOfItsPoints) {
    // The blueprint is registered before the build closes, because the copy is expected as soon as
    // EndBuild returns, with no frame run.
    Engine::Prefabs::Register("Test/Coin", [](Engine::GameObject&) {});
    std::vector<Engine::Transform*> points;
    for (int i = 0; i < 3; ++i) points.push_back(&world->CreateObject("Point")->GetTransform());
    world->BeginBuild();
    Engine::GameObject* go = world->CreateObject("Creator");
    auto* creator = go->AddComponent<Game::RandomCreator>();
    creator->blueprint = "Test/Coin";
    for (auto* p : points) creator->pointList.emplace_back(p);
    world->EndBuild();
    ASSERT_NE(creator->Created(), nullptr);
    // Which point is picked is random, so the children of all three are added up: one copy in
    // total, wherever it landed.
    int copies = 0;
    for (auto* p : points) copies += p->ChildCount();
    EXPECT_EQ(copies, 1);
    // The fixture does not reset the prefab registry, so the case takes its own entry out again.
    Engine::Prefabs::Unregister("Test/Coin");
}

TEST_F(MoversTest, LevelObjectPlacerRemovesItselfFromARunningLevel) {
    Engine::GameObject* go = world->CreateObject("Placed");
    // Held through a Ref because it tests false once the component is destroyed, whereas a raw
    // pointer would be left dangling.
    Engine::Ref<Game::LevelObjectPlacer> placer(go->AddComponent<Game::LevelObjectPlacer>());
    Frames(1);
    EXPECT_FALSE(placer);
}

// ---- the label pulse ----

class LevelTextHolderTest : public LevelFixture {
protected:
    Game::LevelTextHolder* Make(const Engine::Vec3& scale) {
        label = world->CreateObject("Label");
        // The size is set before the holder is added, so it is the rest scale that the pulses
        // start from and return to.
        label->GetTransform().SetLocalScale(scale);
        return label->AddComponent<Game::LevelTextHolder>();
    }
    Engine::Vec3 Scale() const { return label->GetTransform().LocalScale(); }
    Engine::GameObject* label = nullptr;
};

TEST_F(LevelTextHolderTest, PulseGrowsByAFifthAndComesBack) {
    Game::LevelTextHolder* holder = Make(Engine::Vec3(2.0f));
    holder->PlayCollectAnimation();
    float peak = 0.0f;
    // Twenty frames, a third of a second, cover the whole pulse, growth and recovery; the peak is
    // sampled after each one.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        peak = std::max(peak, Scale().x);
    }
    // The pulse adds a fixed 0.2 to the scale whatever the label's size: 2.0 peaks at 2.2 here,
    // and 1.0 peaks at 1.2 in the next case.
    EXPECT_NEAR(peak, 2.2f, Eps);
    EXPECT_NEAR(Scale().x, 2.0f, Eps);
    EXPECT_FALSE(holder->IsPulsing());
}

TEST_F(LevelTextHolderTest, SecondPulseDuringTheFirstSnapsToRestAndRestarts) {
    Game::LevelTextHolder* holder = Make(Engine::Vec3(1.0f));
    holder->PlayCollectAnimation();
    Frames(4);
    ASSERT_GT(Scale().x, 1.0f);
    holder->PlayCollectAnimation();
    // Checked before another frame runs, so the snap has to happen inside the call itself.
    // Starting from the enlarged scale would push the second peak above 1.2.
    EXPECT_NEAR(Scale().x, 1.0f, Eps) << "the running pulse snaps to the rest scale";
    float peak = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        peak = std::max(peak, Scale().x);
    }
    EXPECT_NEAR(peak, 1.2f, Eps) << "never higher than one pulse";
    EXPECT_NEAR(Scale().x, 1.0f, Eps);
}

TEST_F(LevelTextHolderTest, DisablingMidPulseStopsWithoutStartingTheRecovery) {
    Game::LevelTextHolder* holder = Make(Engine::Vec3(1.0f));
    holder->PlayCollectAnimation();
    Frames(3);
    holder->SetEnabled(false);
    EXPECT_FALSE(holder->IsPulsing());
    // The holder's flag and the tween list are checked separately, because a tween left running
    // would go on scaling a label whose holder is off.
    EXPECT_FALSE(Engine::Tweens::IsTweening(&label->GetTransform()));
    const Engine::Vec3 frozen = Scale();
    Frames(20);
    // The label keeps the size it had when it was disabled; it does not go back to its rest scale.
    EXPECT_EQ(Scale(), frozen);
}

TEST_F(LevelTextHolderTest, DestroyingTheLabelMidPulseIsClean) {
    Game::LevelTextHolder* holder = Make(Engine::Vec3(1.0f));
    holder->PlayCollectAnimation();
    Frames(3);
    world->Destroy(label);
    Frames(10);
    // Counts every active tween, so one that outlived the destroyed label would show up here.
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

// ---- breakables ----

class BreakableTest : public LevelFixture {
protected:
    // A pane of glass at the origin with `pieces` fragments, inactive and kinematic until broken.
    template <class T>
    T* MakeGlass(int pieces) {
        world->BeginBuild();
        glass = world->CreateObject("Glass");
        // The pane is 0.5 deep, so its front face is at z = -0.25, and a sphere of radius 0.5
        // touches it once its centre passes z = -0.75.
        auto* trigger = glass->AddComponent<Engine::BoxCollider>(Engine::Vec3(4, 4, 0.5f));
        trigger->SetIsTrigger(true);
        intact = world->CreateObject("Intact", &glass->GetTransform());
        auto* controller = glass->AddComponent<T>();
        controller->mCollider = trigger;
        controller->onePiece = intact;
        for (int i = 0; i < pieces; ++i) {
            Engine::GameObject* piece = world->CreateObject("Piece", &glass->GetTransform());
            // Three pieces stand at x = -1, 0 and 1, slightly behind the pane as seen from an
            // actor coming from negative z.
            piece->GetTransform().SetLocalPosition({static_cast<float>(i) - 1.0f, 1.0f, 0.5f});
            piece->AddComponent<Engine::BoxCollider>(Engine::Vec3(0.4f));
            auto* body = piece->AddComponent<Engine::Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            piece->SetActive(false);
            controller->pieceList.emplace_back(body);
        }
        world->EndBuild();
        return controller;
    }
    Engine::GameObject* MakeMover(const std::string& name, bool breaks) {
        Engine::GameObject* go = world->CreateObject(name);
        go->AddComponent<Engine::SphereCollider>(0.5f);
        go->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        // The actor component is the only difference between a mover that breaks the pane and one
        // that does not.
        if (breaks) go->AddComponent<Game::BreakableActor>();
        // Starts well clear of the trigger, so contact comes from driving it in and not from where
        // it was created.
        go->GetTransform().SetPosition({0, 1, -6});
        return go;
    }
    void Drive(Engine::GameObject* go, float z0, float z1) {
        // Both ends are included, giving 21 frames. From -6 to -0.6 each step is 0.27 m: the
        // sphere is at -0.87 on the last step but one, still clear, and overlaps the pane only at
        // -0.6.
        for (int i = 0; i <= 20; ++i) {
            go->GetTransform().SetPosition({0, 1, z0 + (z1 - z0) * static_cast<float>(i) / 20.0f});
            Frames(1);
        }
    }
    Engine::GameObject* glass = nullptr;
    Engine::GameObject* intact = nullptr;
};

TEST_F(BreakableTest, OnlyABreakableActorBreaksItAndTheFragmentsFlyApart) {
    Game::BreakableController* controller = MakeGlass<Game::BreakableController>(3);
    // A copy of the references, so the fragments can still be followed whatever the controller
    // does with its own list.
    std::vector<Engine::Ref<Engine::Rigidbody>> pieces = controller->pieceList;

    Engine::GameObject* crate = MakeMover("Crate", false);
    Drive(crate, -6.0f, -0.6f);
    EXPECT_FALSE(controller->IsBroken());
    EXPECT_TRUE(intact->ActiveSelf());
    // The crate ends its drive inside the trigger, so it is removed before the ball comes in and
    // the break can only be the ball's doing.
    world->Destroy(crate);

    Engine::GameObject* ballLike = MakeMover("Ball", true);
    Drive(ballLike, -6.0f, -0.6f);
    ASSERT_TRUE(controller->IsBroken());
    EXPECT_FALSE(intact->ActiveSelf());
    EXPECT_FALSE(controller->mCollider->Enabled());

    // The fragments began at z = 0.5 and at rest, so the distance and speed checked below come
    // from the push.
    Frames(12);  // a fifth of a second of flight
    for (const auto& ref : pieces) {
        ASSERT_TRUE(ref);
        Engine::Rigidbody* body = ref.Get();
        EXPECT_TRUE(body->GetGameObject().ActiveSelf());
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_TRUE(body->UseGravity());
        // Pushed away from a point one unit behind the actor: forwards and outwards.
        EXPECT_GT(body->Position().z, 0.8f);
        EXPECT_GT(glm::length(body->Velocity()), 1.0f);
    }
    // The outer two started exactly 2 apart, so any larger gap means they moved away from each
    // other.
    EXPECT_GT(pieces[2]->Position().x, pieces[0]->Position().x + 2.0f) << "the outer fragments spread apart";

    // Together with the 12 frames above this makes 1.2 s since the drive ended, past the
    // one-second life of a fragment.
    Frames(60);
    for (const auto& ref : pieces) EXPECT_FALSE(ref) << "fragments are gone a second after the break";
}

TEST_F(BreakableTest, WallBurstsIntoParticlesWithoutFragments) {
    auto* wall = MakeGlass<Game::WallBreakableController>(1);
    world->BeginBuild();
    auto* burst =
        world->CreateObject("Burst", &glass->GetTransform())->AddComponent<Engine::ParticleSystem>();
    // Switched off inside the build, so the burst cannot start by itself and IsPlaying can only be
    // true because of the break.
    burst->main.playOnAwake = false;
    world->EndBuild();
    wall->breakParticleList.emplace_back(burst);
    Engine::Ref<Engine::Rigidbody> piece = wall->pieceList[0];

    Drive(MakeMover("Ball", true), -6.0f, -0.6f);
    EXPECT_TRUE(wall->IsBroken());
    EXPECT_FALSE(intact->ActiveSelf());
    EXPECT_TRUE(burst->IsPlaying());
    // The fragment must still exist and stay inactive: the wall leaves it alone, neither throwing
    // nor destroying it.
    ASSERT_TRUE(piece);
    EXPECT_FALSE(piece->GetGameObject().ActiveSelf()) << "a wall has no fragments to throw";
}

}  // namespace
}  // namespace LevelTests
