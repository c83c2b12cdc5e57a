// The ball's size: level-to-scale mapping over the level's range, the label above the ball, the
// free shrink tween, objects that follow the player's size and the failed-eat shrink.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "PlayerTestRig.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/Singleton.h"
#include "game/level/Level.h"
#include "game/player/BallScaleHandler.h"
#include "game/player/BallScaleMapping.h"
#include "game/player/PlayerScaleConfigurator.h"
#include "game/player/ScaleSync.h"

namespace {

using PlayerTests::Frame;

// A ball with the handler's three editor-set parts and two extra colliders.
struct ScaledBall {
    // These point at components owned by the world, so they are valid until the ball is destroyed
    // or the world is reset.
    Game::BallScaleHandler* handler = nullptr;
    Engine::SphereCollider* collider = nullptr;
    Engine::SphereCollider* extra = nullptr;
    Engine::Transform* model = nullptr;
    // Null when MakeBall is told to leave the label out; ExpectAppliedEverywhere then skips the
    // label check.
    Engine::Transform* label = nullptr;
};

// Gives each test a fresh world on top of reset process state. Tests build what they need with
// MakeLevel and MakeBall; without a call to MakeLevel the handler works from its fall-back range.
class BallScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerTests::ResetProcessState();
        world = std::make_unique<Engine::World>();
    }
    // Undoes SetUp in reverse: the world and its components go first, and the process state is
    // reset after them.
    void TearDown() override {
        world.reset();
        PlayerTests::ResetProcessState();
    }

    // The handler is not told about this level; it finds the bounds itself when a number level is
    // set. A bound of 0 counts as not set.
    void MakeLevel(float minLevel, float maxLevel) {
        auto* level = world->CreateObject("Level")->AddComponent<Game::Level>();
        level->minPlayerLevel = minLevel;
        level->maxPlayerLevel = maxLevel;
    }

    // Both colliders start at radius 0.25, below the smallest mapped size of 0.5, so a size that
    // was never applied to them cannot be mistaken for one that was. The parts are assigned by
    // hand after AddComponent, before a frame has run.
    ScaledBall MakeBall(bool withLabel = true) {
        ScaledBall b;
        Engine::GameObject* root = world->CreateObject("Ball");
        b.collider = root->AddComponent<Engine::SphereCollider>(0.25f);
        Engine::GameObject* extraObject = world->CreateObject("Extra", &root->GetTransform());
        b.extra = extraObject->AddComponent<Engine::SphereCollider>(0.25f);
        b.model = &world->CreateObject("Model", &root->GetTransform())->GetTransform();
        if (withLabel) b.label = &world->CreateObject("Label", &root->GetTransform())->GetTransform();
        b.handler = root->AddComponent<Game::BallScaleHandler>();
        b.handler->collider = b.collider;
        b.handler->targetTransform = b.model;
        b.handler->levelTextHolder = b.label;
        b.handler->extraSphereColliders = {b.extra};
        return b;
    }

    // One amount drives all the parts. Radius and centre height are both a, so the ball rests on
    // height 0 and its top is at 2a; the label sits 0.75 above that. For a = 0.95 the label is at
    // 1.9 + 0.75 = 2.65.
    static void ExpectAppliedEverywhere(const ScaledBall& b, float a) {
        EXPECT_FLOAT_EQ(b.handler->CurrentScaleAmount(), a);
        EXPECT_FLOAT_EQ(b.model->LocalScale().x, a);
        EXPECT_FLOAT_EQ(b.model->LocalScale().z, a);
        EXPECT_FLOAT_EQ(b.model->LocalPosition().y, a);
        EXPECT_FLOAT_EQ(b.collider->Radius(), a);
        EXPECT_FLOAT_EQ(b.collider->Center().y, a);
        EXPECT_FLOAT_EQ(b.extra->Radius(), a);
        EXPECT_FLOAT_EQ(b.extra->Center().y, a);
        if (b.label) {
            EXPECT_FLOAT_EQ(b.label->LocalPosition().y, 2.0f * a + 0.75f);
        }
    }

    std::unique_ptr<Engine::World> world;
};

struct MappingCase {
    const char* name;
    float levelMin, levelMax;  // the level's bounds (0 = fall back)
    int numberLevel;
    float expected;
};

TEST_F(BallScaleTest, MapsTheNumberLevelOverTheLevelRange) {
    const MappingCase cases[] = {
        {"min maps to 0.5", 10, 100, 10, 0.5f},
        {"max maps to 1.4", 10, 100, 100, 1.4f},
        {"middle", 10, 100, 55, 0.95f},
        {"below the range is clamped", 10, 100, 3, 0.5f},
        {"level 0 is clamped", 10, 100, 0, 0.5f},
        {"negative is clamped", 10, 100, -40, 0.5f},
        {"above the range is clamped", 10, 100, 5000, 1.4f},
        {"int32 max is clamped", 10, 100, 2147483647, 1.4f},
        {"a quarter of another range", 20, 60, 30, 0.725f},
        {"both bounds 0 use 10..100", 0, 0, 55, 0.95f},
        {"min bound 0 uses 10", 0, 60, 35, 0.95f},
        {"max bound 0 uses 100", 20, 0, 40, 0.725f},
        {"empty range, below", 30, 30, 29, 0.5f},
        {"empty range, at it", 30, 30, 30, 1.4f},
        {"empty range, above", 30, 30, 31, 1.4f},
        {"inverted range, below its min", 60, 20, 10, 0.5f},
        {"inverted range, inside", 60, 20, 40, 0.5f},
        {"inverted range, above its min", 60, 20, 70, 1.4f},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();  // one world at a time
        PlayerTests::ResetProcessState();
        world = std::make_unique<Engine::World>();
        MakeLevel(c.levelMin, c.levelMax);
        ScaledBall b = MakeBall();
        b.handler->SetNumberLevel(c.numberLevel);
        EXPECT_EQ(b.handler->NumberLevel(), c.numberLevel);
        // The tolerance covers the mapping arithmetic. The parts are then compared with the
        // handler's own amount, so they have to match what it reports, whatever the rounding.
        EXPECT_NEAR(b.handler->CurrentScaleAmount(), c.expected, 1e-6f);
        ExpectAppliedEverywhere(b, b.handler->CurrentScaleAmount());
        // The getters give the level's bounds as they were set, a 0 included, although the mapping
        // has used 10 or 100 in its place.
        EXPECT_FLOAT_EQ(b.handler->MinLevel(), c.levelMin);
        EXPECT_FLOAT_EQ(b.handler->MaxLevel(), c.levelMax);
    }
}

// Compared with EXPECT_EQ on purpose of exactness: a result one rounding step away from 1.4f or
// 0.5f fails. A NaN makes ordering comparisons false, so a plain clamp could let it through; it
// has to come out as the lower bound.
TEST_F(BallScaleTest, TheTopOfTheRangeIsExactlyTheSinglePrecisionBound) {
    EXPECT_EQ(Game::BallScaleMapping::MapToScaleAmount(100, 10, 100), 1.4f);
    EXPECT_EQ(Game::BallScaleMapping::MapToScaleAmount(10, 10, 100), 0.5f);
    EXPECT_EQ(Game::BallScaleMapping::ClampScaleAmount(std::numeric_limits<float>::quiet_NaN()), 0.5f);
}

TEST_F(BallScaleTest, WithoutALevelTheFallBackRangeIsUsedAndCanBeChanged) {
    ScaledBall b = MakeBall();
    b.handler->SetNumberLevel(55);
    EXPECT_FLOAT_EQ(b.handler->CurrentScaleAmount(), 0.95f);
    b.handler->SetMinLevel(50);
    b.handler->SetMaxLevel(60);
    // 55 is the middle of 50..60 as well as of 10..100, so the scale stays at 0.95. Level 59 tells
    // the ranges apart: it is nine tenths of the way up 50..60, which gives 0.5 + 0.81 = 1.31.
    b.handler->SetNumberLevel(55);
    EXPECT_FLOAT_EQ(b.handler->CurrentScaleAmount(), 0.95f);
    b.handler->SetNumberLevel(59);
    EXPECT_NEAR(b.handler->CurrentScaleAmount(), 0.5f + 0.9f * 0.9f, 1e-6f);
    // A level whose bounds are set wins over the fall-back.
    MakeLevel(10, 100);
    // The level was created after the ball and is still found, so its bounds may not be remembered
    // from an earlier call. 59 is now 49/90 of the way, giving 0.99 instead of 1.31.
    b.handler->SetNumberLevel(59);
    EXPECT_NEAR(b.handler->CurrentScaleAmount(), 0.5f + 0.9f * 49.0f / 90.0f, 1e-6f);
}

TEST_F(BallScaleTest, SetScaleClampsAndPlacesTheLabelAboveTheBall) {
    ScaledBall b = MakeBall();
    const struct {
        float given, applied;
    } cases[] = {{2.0f, 1.4f}, {0.1f, 0.5f}, {-3.0f, 0.5f}, {0.8f, 0.8f}, {1.4f, 1.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        b.handler->SetScale(c.given);
        ExpectAppliedEverywhere(b, c.applied);
    }
    // Someone moved the label (the text changed): it goes back above the ball.
    b.label->SetLocalPosition(Engine::Vec3(3, 0, 1));
    // The last case above left the scale at 1.4, so the label belongs at 2.8 + 0.75 = 3.55. The
    // sideways offsets of 3 and 1 are cleared too, not just the height.
    b.handler->SetLevelTextPositionByScaleValue();
    EXPECT_EQ(b.label->LocalPosition(), Engine::Vec3(0, 2.0f * 1.4f + 0.75f, 0));
}

// Collider, model and label are all left null, and so is the end action. The amount must still be
// tracked: 20 frames are about 0.33 s, enough for the 0.2 s shrink to reach 0.
TEST_F(BallScaleTest, ABallWithoutALabelOrPartsStillScales) {
    Engine::GameObject* root = world->CreateObject("Bare");
    auto* handler = root->AddComponent<Game::BallScaleHandler>();
    handler->SetNumberLevel(100);
    handler->SetLevelTextPositionByScaleValue();
    handler->SetUnboundScaleByTime(0.0f, 0.2f, nullptr);
    world->RunFrames(20, Frame);
    EXPECT_FLOAT_EQ(handler->CurrentScaleAmount(), 0.0f);
}

// Construct sets a flag and leaves the sizes alone; the first frame applies the mapping. No level
// was set, so the result is the lower bound of 0.5. CurrentScale and CurrentRadius do not follow
// the applied amount and stay at 0.
TEST_F(BallScaleTest, StartAppliesTheMappingOnceAndConstructMarksTheBall) {
    ScaledBall b = MakeBall();
    EXPECT_FALSE(b.handler->IsConstructed());
    b.handler->Construct();
    EXPECT_TRUE(b.handler->IsConstructed());
    EXPECT_FLOAT_EQ(b.collider->Radius(), 0.25f);  // nothing applied before the first frame
    world->Frame(Frame);
    ExpectAppliedEverywhere(b, 0.5f);
    EXPECT_EQ(b.handler->CurrentScale(), Engine::Vec3(0.0f));
    EXPECT_FLOAT_EQ(b.handler->CurrentRadius(), 0.0f);
}

TEST_F(BallScaleTest, TheUnboundShrinkEndsAtItsTargetAndRunsItsEndActionOnce) {
    ScaledBall b = MakeBall();
    b.handler->SetNumberLevel(55);  // 0.95
    // Lets the handler's first-frame mapping happen before the shrink begins.
    world->Frame(Frame);
    int ended = 0;
    b.handler->SetUnboundScaleByTime(0.0f, 0.2f, [&] { ++ended; });
    // Three frames are 0.05 s of the 0.2 s, so the amount must lie strictly between the two ends,
    // with the main collider and the model following it.
    world->RunFrames(3, Frame);
    const float midway = b.handler->CurrentScaleAmount();
    EXPECT_LT(midway, 0.95f);
    EXPECT_GT(midway, 0.0f);
    EXPECT_FLOAT_EQ(b.collider->Radius(), midway);
    EXPECT_FLOAT_EQ(b.model->LocalScale().y, midway);
    EXPECT_EQ(ended, 0);
    world->RunFrames(15, Frame);  // past 0.2 s
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(b.handler->IsUnboundScaleRunning());
    EXPECT_FLOAT_EQ(b.handler->CurrentScaleAmount(), 0.0f);
    EXPECT_FLOAT_EQ(b.collider->Radius(), 0.0f);
    EXPECT_FLOAT_EQ(b.model->LocalPosition().y, 0.0f);
    // The extra colliders and the label keep the mapped size.
    EXPECT_FLOAT_EQ(b.extra->Radius(), 0.95f);
    EXPECT_FLOAT_EQ(b.label->LocalPosition().y, 2.0f * 0.95f + 0.75f);
    // Half a second more, to show that the finished tween does not run its end action again.
    world->RunFrames(30, Frame);
    EXPECT_EQ(ended, 1);
}

// SetScale would stop at 1.4, but this path may reach 3.0. A level write in between takes effect
// straight away without stopping the tween, which goes on writing its own values.
TEST_F(BallScaleTest, TheUnboundScaleIsNotClampedAndALaterLevelWriteIsOverriddenByItsNextUpdate) {
    ScaledBall b = MakeBall();
    b.handler->SetNumberLevel(10);
    b.handler->SetUnboundScaleByTime(3.0f, 1.0f, nullptr);
    world->RunFrames(2, Frame);
    b.handler->SetNumberLevel(100);
    EXPECT_FLOAT_EQ(b.handler->CurrentScaleAmount(), 1.4f);  // at once
    world->RunFrames(70, Frame);
    EXPECT_FLOAT_EQ(b.handler->CurrentScaleAmount(), 3.0f);  // the tween had the last word
    EXPECT_FLOAT_EQ(b.collider->Radius(), 3.0f);
}

TEST_F(BallScaleTest, DisablingTheHandlerKillsTheShrinkAndRunsItsEndAction) {
    ScaledBall b = MakeBall();
    b.handler->SetNumberLevel(100);
    int ended = 0;
    b.handler->SetUnboundScaleByTime(0.0f, 0.4f, [&] { ++ended; });
    world->RunFrames(3, Frame);
    // Disabling freezes the ball at this size: the tween is killed where it is and does not jump
    // to its target of 0. The end action still runs, within the SetEnabled call, so code waiting
    // for it is not left hanging.
    const float stopped = b.handler->CurrentScaleAmount();
    b.handler->SetEnabled(false);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(b.handler->IsUnboundScaleRunning());
    world->RunFrames(30, Frame);
    EXPECT_FLOAT_EQ(b.handler->CurrentScaleAmount(), stopped);
    EXPECT_EQ(ended, 1);
}

TEST_F(BallScaleTest, DestroyingTheBallDuringTheShrinkRunsTheEndActionOnceWithoutTouchingIt) {
    ScaledBall b = MakeBall();
    int ended = 0;
    b.handler->SetUnboundScaleByTime(0.0f, 0.4f, [&] { ++ended; });
    world->RunFrames(2, Frame);
    Engine::Destroy(&b.handler->GetGameObject());
    // The 42 frames in all are 0.7 s, past the shrink's 0.4 s, so a tween that had survived the
    // ball would have ended by now and could have raised the count to 2. The handler is gone, so
    // the counter is all that is read.
    world->RunFrames(40, Frame);
    EXPECT_EQ(ended, 1);
}

TEST_F(BallScaleTest, ANewShrinkReplacesTheRunningOne) {
    ScaledBall b = MakeBall();
    b.handler->SetNumberLevel(100);
    int first = 0, second = 0;
    b.handler->SetUnboundScaleByTime(0.0f, 1.0f, [&] { ++first; });
    world->RunFrames(2, Frame);
    b.handler->SetUnboundScaleByTime(2.0f, 0.2f, [&] { ++second; });
    EXPECT_EQ(first, 1);  // killed, so its end action ran
    // After 0.33 s the second shrink is over, but the first would have had most of its 1 s left.
    // If it were still running, it would pull the amount away from 2.0.
    world->RunFrames(20, Frame);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(b.handler->CurrentScaleAmount(), 2.0f);
}

// ---- the player's ball: the manager drives the real handler ----

class PlayerScaleRig : public PlayerTests::PlayerRig {
protected:
    // Lets the rig build its ball, then swaps the scale component. The pointer is cleared because
    // the destroyed component must not be used again. Nothing added here is a NumberLevelText, so
    // the one used as the label has to be under root already.
    void BuildBall(Engine::GameObject& root) override {
        PlayerRig::BuildBall(root);
        Engine::Destroy(scale);  // the real handler replaces the recording one
        scale = nullptr;
        collider = root.AddComponent<Engine::SphereCollider>(0.5f);
        model = &world->CreateObject("Size", &root.GetTransform())->GetTransform();
        handler = root.AddComponent<Game::BallScaleHandler>();
        handler->collider = collider;
        handler->targetTransform = model;
        handler->levelTextHolder = &root.GetComponentInChildren<Game::NumberLevelText>(true)->GetTransform();
    }
    Engine::SphereCollider* collider = nullptr;
    Engine::Transform* model = nullptr;
    Game::BallScaleHandler* handler = nullptr;
};

TEST_F(PlayerScaleRig, TheBallGrowsWithItsLevelAndShrinksToNothingAtDeath) {
    // Has to be set before CreatePlayer, which builds the ball with it.
    startLevel = 55;
    CreatePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(handler->CurrentScaleAmount(), 0.95f);  // no Game::Level here: 10..100
    EXPECT_FLOAT_EQ(collider->Radius(), 0.95f);
    // A scale is never negative here, so -1 shows that the signal has not been heard. Going from
    // 55 to 100 must bring 1.4.
    float heard = -1;
    player->OnScaleChanged.Connect([&](float s) { heard = s; });
    player->IncreaseNumberLevel(45);
    EXPECT_FLOAT_EQ(heard, 1.4f);
    EXPECT_EQ(handler->NumberLevel(), 100);
    EXPECT_FLOAT_EQ(player->NumberLevelTextHolder()->GetTransform().LocalPosition().y, 2.0f * 1.4f + 0.75f);

    StartRun();
    // Going to 1 first lets a single decrease reach 0 during the run. Death then takes two steps:
    // the level change maps to 0.5 at once, and the unbound shrink takes it from there to 0 within
    // 0.3 s.
    player->SetNumberLevel(1);
    player->DecreaseNumberLevel(1);  // 0 in play: death
    ASSERT_TRUE(player->IsDead());
    EXPECT_FLOAT_EQ(handler->CurrentScaleAmount(), 0.5f);  // level 0 maps to 0.5 before the shrink
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(handler->CurrentScaleAmount(), 0.0f);
    EXPECT_FLOAT_EQ(collider->Radius(), 0.0f);
}

// The hat keeps its proportions: its start scale is multiplied by the ball's scale over 0.5. At
// 0.95 the factor is 1.9, so (1, 2, 1) becomes 1.9 wide and 3.8 high; at 1.4 it is 2.8.
// DefaultScale is zero until the first frame has read the start scale.
TEST_F(PlayerScaleRig, ScaleSyncFollowsThePlayersScaleFromItsOwnStartScale) {
    startLevel = 10;
    CreatePlayer();
    Engine::GameObject* hat = world->CreateObject("Hat");
    hat->GetTransform().SetLocalScale(Engine::Vec3(1.0f, 2.0f, 1.0f));
    auto* sync = hat->AddComponent<Game::ScaleSync>();
    EXPECT_EQ(sync->DefaultScale(), Engine::Vec3(0.0f));
    world->Frame(Frame);
    EXPECT_EQ(sync->DefaultScale(), Engine::Vec3(1.0f, 2.0f, 1.0f));
    player->SetNumberLevel(55);  // 0.95
    EXPECT_NEAR(hat->GetTransform().LocalScale().x, 1.9f, 1e-5f);
    EXPECT_NEAR(hat->GetTransform().LocalScale().y, 3.8f, 1e-5f);
    // Switched off, it no longer follows; switched on again, it does.
    sync->SetEnabled(false);
    player->SetNumberLevel(100);
    EXPECT_NEAR(hat->GetTransform().LocalScale().x, 1.9f, 1e-5f);
    sync->SetEnabled(true);
    // The level is written again after the switch-on, so the check does not count on enabling
    // alone to catch up with the change that was missed.
    player->SetNumberLevel(100);
    EXPECT_NEAR(hat->GetTransform().LocalScale().x, 2.8f, 1e-5f);
    // The ball going away first leaves the follower harmless.
    Engine::Destroy(&player->GetGameObject());
    world->Frame(Frame);
    // Disabling must cope with a player that no longer exists.
    sync->SetEnabled(false);
    world->Frame(Frame);
}

// A failure divides the size by 1.2, with minScaleValue as the floor: 1.44 goes to 1.2, then to
// 1.0, then to 0.9 because 1.0 / 1.2 = 0.83 is too small.
TEST_F(BallScaleTest, AFailedEatShrinksTheModelStepByStepDownToItsFloor) {
    Engine::GameObject* ball = world->CreateObject("Ball");
    Engine::Transform* model = &world->CreateObject("Model", &ball->GetTransform())->GetTransform();
    model->SetLocalScale(Engine::Vec3(1.44f));
    auto* shrink = ball->AddComponent<Game::PlayerScaleConfigurator>();
    shrink->targetModel = model;
    shrink->minScaleValue = 0.9f;
    world->Frame(Frame);

    shrink->OnEatFail();
    world->RunFrames(9, Frame);  // 0.15 s: on the way
    EXPECT_LT(model->LocalScale().x, 1.44f);
    EXPECT_GT(model->LocalScale().x, 1.2f);
    world->RunFrames(12, Frame);
    EXPECT_NEAR(model->LocalScale().x, 1.2f, 1e-5f);
    EXPECT_FALSE(shrink->IsShrinking());

    // A second failure while the first is still running lands the first, then shrinks from there.
    shrink->OnEatFail();  // towards 1.0
    world->RunFrames(2, Frame);
    shrink->OnEatFail();  // 1.0 / 1.2 is below the floor: 0.9
    // CurrentScale is already the end size of the new step, while the model stands where the
    // interrupted step was due to end and has yet to move.
    EXPECT_NEAR(shrink->CurrentScale().x, 0.9f, 1e-5f);
    EXPECT_NEAR(model->LocalScale().x, 1.0f, 1e-5f);
    world->RunFrames(20, Frame);
    EXPECT_NEAR(model->LocalScale().x, 0.9f, 1e-5f);

    // Disabled in the middle: it lands on the step's end size at once.
    shrink->OnEatFail();
    world->Frame(Frame);
    // The step's end size is the floor again, as 0.9 / 1.2 = 0.75 lies below it.
    shrink->SetEnabled(false);
    EXPECT_NEAR(model->LocalScale().x, 0.9f, 1e-5f);
}

}  // namespace
