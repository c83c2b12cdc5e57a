/*
 * Pins down the ball's level arithmetic and what hangs on it: death, crashes, shield charges,
 * upgrades, steering bounds, speed and the end of the run. A test first calls CreatePlayer, then
 * StartRun where the rule depends on the run being in play, and only then drives the
 * PlayerManager. Outcomes are read back from the player and from the rig's shared pieces, such as
 * the scale, level and publisher objects that record the calls they get. RunSeconds advances the
 * world for effects that need time. Rules with many number cases are parameterised tables, the
 * rest are single scenarios.
 */
#include <string>
#include <variant>

#include "PlayerTestRig.h"
#include "engine/storage/Log.h"
#include "game/analytics/EventKeys.h"

namespace PlayerTests {
namespace {

using Game::ObstacleType;
using VantorCore::GameState;

class PlayerManagerTest : public PlayerRig {};

// ---- the damage rule ----

struct DamageCase {
    // The level is set directly before the hit, so the cases don't depend on the start level.
    int level;
    // May be negative, which turns the decrease into a gain; the last case uses this to reach
    // overflow.
    int damage;
    int expected;
};

class DamageRuleTest : public PlayerRig, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageRuleTest, DecreaseFollowsTheRule) {
    const DamageCase c = GetParam();
    CreatePlayer();
    player->SetNumberLevel(c.level);
    player->DecreaseNumberLevel(c.damage);
    EXPECT_EQ(player->NumberLevel(), c.expected);
    EXPECT_EQ(player->NumberLevelTextHolder()->Text(), std::to_string(c.expected));
    // Text and scale are both derived from the stored level, so a store that skipped either would
    // leave them on the old number.
    EXPECT_EQ(scale->level, c.expected);  // the scale follows every store
}

// From level 5 up the result is level minus damage, but at least 1: 30 - 8 = 22, while 6 - 10 = -4
// becomes 1. Below 5 the damage is ignored and one level goes, so 4 becomes 3 even for a damage of
// 10. In the last case 2147483647 + 2147483647 doesn't fit an int, and the level stays at the
// maximum instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Examples, DamageRuleTest,
                         ::testing::Values(DamageCase{30, 8, 22},   // plain subtraction from 5 up
                                           DamageCase{6, 10, 1},    // floors at 1 from 5 up
                                           DamageCase{5, 100, 1},   // the boundary: still floors
                                           DamageCase{4, 10, 3},    // below 5 a hit costs one level
                                           DamageCase{3, 0, 2},     // ... whatever the damage
                                           DamageCase{1, 3, 0},     // the only way down to 0
                                           DamageCase{0, 3, 0},     // never negative
                                           DamageCase{2147483647, -2147483647, 2147483647}));  // saturates

// ---- the eat rule ----

struct EatCase {
    int level;
    int enemyLevel;
    int damage;
    int expected;
    bool crash;
    bool enemyDestroyed;  // enemy level below the player's afterwards
};

class EatRuleTest : public PlayerRig, public ::testing::WithParamInterface<EatCase> {};

TEST_P(EatRuleTest, BallHitEatsOrHurts) {
    const EatCase c = GetParam();
    CreatePlayer();
    StartRun();
    player->SetNumberLevel(c.level);
    int crashes = 0;
    Engine::Subscriptions subs;
    subs += player->GetBallManager()->OnCrashStarted.Connect([&] { ++crashes; });

    // The enemy's level picks the branch and the damage matters only when the enemy is stronger.
    // The crash signal is connected after the level is set, so it counts this hit alone.
    player->OnBallHit(c.enemyLevel, c.damage, true);

    EXPECT_EQ(player->NumberLevel(), c.expected);
    EXPECT_EQ(crashes, c.crash ? 1 : 0);
    // What an enemy decides after reporting its hit.
    EXPECT_EQ(c.enemyLevel < player->NumberLevel(), c.enemyDestroyed);
}

// An enemy at or below the ball's level is added to it: 7 + 7 = 14 and 12 + 10 = 22. A stronger
// one goes through the damage rule: 30 against 31 gives 30 - 8 = 22, and 3 against 50 loses one
// level to 2. At level 1 that same loss reaches 0, and a dying ball doesn't crash. The final
// column compares the enemy with the new level: 7 < 14 destroys it, 31 < 22 does not.
INSTANTIATE_TEST_SUITE_P(Examples, EatRuleTest,
                         ::testing::Values(EatCase{7, 7, 3, 14, false, true},     // equal levels are eaten
                                           EatCase{12, 10, 3, 22, false, true},   // weaker enemy eaten
                                           EatCase{3, 50, 20, 2, true, false},    // stronger: one level, crash
                                           EatCase{30, 31, 8, 22, true, false},   // stronger: damage
                                           EatCase{1, 50, 20, 0, false, false}));  // kills: no crash

TEST_F(PlayerManagerTest, KillingHitStopsEverythingAndReportsOnce) {
    CreatePlayer();
    StartRun();
    // Rolling first gives a percent above 0, so the reported value can't match by being a default
    // zero.
    RunSeconds(0.5f);
    player->SetNumberLevel(1);
    // Taken before the hit, since the report must carry the place on the road where the ball died.
    const double percentAtDeath = player->Percent();
    ASSERT_GT(percentAtDeath, 0.0);

    player->OnBallHit(50, 20, true);

    EXPECT_EQ(player->NumberLevel(), 0);
    EXPECT_TRUE(player->IsDead());
    EXPECT_FALSE(Locomotion()->IsCrashing());
    EXPECT_TRUE(Input()->DisableInput());
    EXPECT_FALSE(Locomotion()->MovementEnabled());
    EXPECT_FALSE(holderFollower->follow);
    EXPECT_EQ(holderFollower->followSpeed, 0.0f);
    EXPECT_EQ(level->failCount, 1);
    // An assert rather than an expect, because back() on an empty list is undefined behaviour.
    ASSERT_EQ(publisher.Count(Game::GenericEventKeys::OnDeathZPos), 1);
    const auto& bag = publisher.custom.back().params;
    bool percentFound = false;
    for (const auto& [key, value] : bag.entries) {
        if (key != "percent") continue;
        percentFound = true;
        // std::get throws when the variant holds another type, so the type is settled first.
        ASSERT_TRUE(std::holds_alternative<double>(value));
        EXPECT_DOUBLE_EQ(std::get<double>(value), percentAtDeath);
    }
    EXPECT_TRUE(percentFound);
    // It is the label's parent object that gets hidden, not only the text object itself.
    EXPECT_FALSE(player->NumberLevelTextHolder()->GetTransform().Parent()->GetGameObject().ActiveSelf());
    // Death asks the scale once for a target of 0, outside the normal level-to-scale path.
    ASSERT_EQ(scale->unboundTargets.size(), 1u);
    EXPECT_EQ(scale->unboundTargets[0], 0.0f);

    // Dead is terminal: further decreases report nothing more and hits are ignored.
    player->DecreaseNumberLevel(5);
    player->OnCollectableHit(5);
    player->OnObstacleHit(ObstacleType::Cylinder, 3, true);
    RunSeconds(0.2f);
    EXPECT_EQ(player->NumberLevel(), 0);
    EXPECT_EQ(level->failCount, 1);
    EXPECT_EQ(publisher.Count(Game::GenericEventKeys::OnDeathZPos), 1);
    // Sampled after the ball has been dead for a while and then compared exactly, so even a tiny
    // drift along the spline would fail.
    const double position = holderFollower->GetPercent();
    RunSeconds(0.5f);
    EXPECT_EQ(holderFollower->GetPercent(), position);  // the ball stays put
}

TEST_F(PlayerManagerTest, ZeroOutsideThePlayDoesNotKill) {
    // The same step from 1 to 0 that kills during InGame only stores 0 in these states. The state
    // is streamed into the checks so a failure names the one that broke.
    for (GameState s : {GameState::Init, GameState::Bonus, GameState::Finished, GameState::Paused}) {
        CreatePlayer();
        state->ChangeGameState(s);
        player->SetNumberLevel(1);
        player->DecreaseNumberLevel(1);
        EXPECT_EQ(player->NumberLevel(), 0) << static_cast<int>(s);
        EXPECT_FALSE(player->IsDead()) << static_cast<int>(s);
        EXPECT_EQ(level->failCount, 0);
        // Destroying the holder takes its ball along, and the frame after it completes the
        // removal, so the next round starts with a new ball.
        Engine::Destroy(&holder->GetGameObject());
        world->Frame(Frame);
    }
}

TEST_F(PlayerManagerTest, IncreaseBelowZeroStoresZeroAndDoesNotKill) {
    CreatePlayer();
    StartRun();
    player->SetNumberLevel(3);
    // 3 - 10 = -7 is stored as 0. The run is in play, yet the ball survives: reaching zero through
    // an increase doesn't kill, unlike reaching it through DecreaseNumberLevel.
    player->IncreaseNumberLevel(-10);
    EXPECT_EQ(player->NumberLevel(), 0);
    EXPECT_FALSE(player->IsDead());
    player->IncreaseNumberLevel(2147483647);
    // The level is already at the int maximum here, so adding 5 more must leave it there rather
    // than wrap to a negative number.
    player->IncreaseNumberLevel(5);
    EXPECT_EQ(player->NumberLevel(), 2147483647);  // saturates
}

TEST_F(PlayerManagerTest, CollectableRaisesTheLevelAndEventsCarryIt) {
    CreatePlayer();
    std::vector<int> levels;
    std::vector<float> scales;
    Engine::Subscriptions subs;
    // Connected after creation, so the lists hold only the change from the collectable, 10 + 4 =
    // 14, and not the start level.
    subs += player->OnNumberLevelChanged.Connect([&](int l) { levels.push_back(l); });
    subs += player->OnScaleChanged.Connect([&](float s) { scales.push_back(s); });
    player->OnCollectableHit(4);
    EXPECT_EQ(player->NumberLevel(), 14);
    EXPECT_EQ(levels, std::vector<int>{14});
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_FLOAT_EQ(scales[0], scale->CurrentScaleAmount());
    EXPECT_EQ(player->NumberLevelTextHolder()->Text(), "14");
}

// ---- obstacles ----

struct ObstacleCase {
    ObstacleType type;
    // At most one of crash and bump is set in a row; both false means the kind only does damage.
    bool crash;
    bool bump;
};

class ObstacleHitTest : public PlayerRig, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleHitTest, DamageThenTheKindsReaction) {
    const ObstacleCase c = GetParam();
    CreatePlayer();
    StartRun();
    player->SetNumberLevel(20);
    int crashes = 0;
    Engine::Subscriptions subs;
    subs += player->GetBallManager()->OnCrashStarted.Connect([&] { ++crashes; });
    // A bump lifts this child and not the root, so the hop has to be read from its local position.
    Engine::Transform* bumpTransform = player->GetTransform().Find("Visual");
    ASSERT_NE(bumpTransform, nullptr);

    player->OnObstacleHit(c.type, 4, true);
    // A short wait gives the bump time to rise but looks at it while it is still in the air.
    RunSeconds(0.05f);

    // Every row expects 20 - 4 = 16: the damage lands whatever the reaction is.
    EXPECT_EQ(player->NumberLevel(), 16);
    EXPECT_EQ(crashes, c.crash ? 1 : 0);
    EXPECT_EQ(bumpTransform->LocalPosition().y > 0.01f, c.bump);
}

// Bump hops instead of crashing and BreakableDoor does neither, while the other kinds all crash. A
// new obstacle kind needs a row here to have its reaction covered.
INSTANTIATE_TEST_SUITE_P(EveryKind, ObstacleHitTest,
                         ::testing::Values(ObstacleCase{ObstacleType::Default, true, false},
                                           ObstacleCase{ObstacleType::Bump, false, true},
                                           ObstacleCase{ObstacleType::Cylinder, true, false},
                                           ObstacleCase{ObstacleType::GroundSpike, true, false},
                                           ObstacleCase{ObstacleType::GroundSpikeTriple, true, false},
                                           ObstacleCase{ObstacleType::RotatorCenter, true, false},
                                           ObstacleCase{ObstacleType::RotatorStick, true, false},
                                           ObstacleCase{ObstacleType::SideSpike, true, false},
                                           ObstacleCase{ObstacleType::Smasher, true, false},
                                           ObstacleCase{ObstacleType::Stabba, true, false},
                                           ObstacleCase{ObstacleType::BreakableDoor, false, false}));

TEST_F(PlayerManagerTest, UnknownObstacleKindIsReportedAfterTheDamage) {
    CreatePlayer();
    std::vector<std::string> errors;
    // The sink captures the local list by reference, so it must be reset before the test ends.
    // Messages arrive as string views and are copied into strings to outlive the call.
    Engine::Log::SetSink([&](Engine::LogLevel l, std::string_view m) {
        if (l == Engine::LogLevel::Error) errors.emplace_back(m);
    });
    player->SetNumberLevel(20);
    // The cast makes a value that none of the handled kinds match. The damage still applies, and
    // one error naming obstType is logged instead of a reaction.
    player->OnObstacleHit(static_cast<ObstacleType>(11), 4, true);
    Engine::Log::ResetSink();
    EXPECT_EQ(player->NumberLevel(), 16);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("obstType"), std::string::npos);
}

// ---- shield, upgrades, bounds ----

TEST_F(PlayerManagerTest, ShieldChargesAbsorbBonusWalls) {
    // Set before the ball is created, so it starts with 2 charges.
    Game::UpgradeValues::ChangeCurrentShieldValue(2);
    CreatePlayer();
    state->ChangeGameState(GameState::Bonus);
    player->PlayAndGetShieldParticles();
    Engine::GameObject* shield = player->PlayerShieldField();
    ASSERT_TRUE(shield->ActiveSelf());

    // A charge absorbs the whole hit whatever its size, so two hits leave the level at 10 and use
    // up both charges. With none left the third falls through to the damage rule: 10 - 4 = 6.
    player->DecreaseNumberLevelWithShield(4);
    EXPECT_EQ(player->NumberLevel(), 10);
    EXPECT_EQ(player->ShieldCount(), 1);
    EXPECT_TRUE(shield->ActiveSelf());
    player->DecreaseNumberLevelWithShield(4);
    EXPECT_EQ(player->NumberLevel(), 10);
    EXPECT_EQ(player->ShieldCount(), 0);
    EXPECT_FALSE(shield->ActiveSelf());  // the second absorbed hit hides the bubble
    player->DecreaseNumberLevelWithShield(4);
    EXPECT_EQ(player->NumberLevel(), 6);
}

TEST_F(PlayerManagerTest, NoShieldBoughtShowsNoBubble) {
    CreatePlayer();
    player->PlayAndGetShieldParticles();
    EXPECT_FALSE(player->PlayerShieldField()->ActiveSelf());
}

TEST_F(PlayerManagerTest, StartUpgradeRecomputesRatherThanAdds) {
    // The start level is the base of every sum below: 5 + 2 = 7 at creation.
    startLevel = 5;
    Game::UpgradeValues::ChangeCurrentLevelValue(2);
    CreatePlayer();
    EXPECT_EQ(player->NumberLevel(), 7);
    player->OnCollectableHit(3);
    Game::UpgradeValues::ChangeCurrentLevelValue(4);
    Game::UpgradeValues::OnLevelValueChangedAction.Invoke();
    // The level is rebuilt as 5 + 4 = 9. The 3 collected just before are dropped; adding on top of
    // them would have given more than 10.
    EXPECT_EQ(player->NumberLevel(), 9);
    Game::UpgradeValues::ChangeCurrentLevelValue(6);
    Game::UpgradeValues::OnLevelValueChangedAction.Invoke();
    EXPECT_EQ(player->NumberLevel(), 11);
    Game::UpgradeValues::ChangeCurrentExtraStartLevelValue(3);  // tells the ball itself
    // Base, level upgrade and extra start level are summed: 5 + 6 + 3 = 14.
    EXPECT_EQ(player->NumberLevel(), 14);
    Game::UpgradeValues::ChangeCurrentShieldValue(3);
    Game::UpgradeValues::OnShieldValueChangedAction.Invoke();
    EXPECT_EQ(player->ShieldCount(), 3);

    // A disabled ball hears no purchases.
    player->GetGameObject().SetActive(false);
    // Had the ball still been listening, the level would have become 5 + 20 + 3 = 28.
    Game::UpgradeValues::ChangeCurrentLevelValue(20);
    Game::UpgradeValues::OnLevelValueChangedAction.Invoke();
    EXPECT_EQ(player->NumberLevel(), 14);
}

TEST_F(PlayerManagerTest, NewBoundsMoveTheCameraTargetOnlyBeyondItsLimit) {
    CreatePlayer();
    auto* ballController = player->GetGameObject().GetComponent<Game::HorizontalSwerveInputController>();
    // The camera target has a steering controller of its own, so its bound can differ from the
    // ball's.
    auto* camController =
        player->GetTransform().Find("CameraTarget")->GetGameObject().GetComponent<Game::HorizontalSwerveInputController>();
    player->SetNewBounds(1.0f);
    EXPECT_EQ(ballController->XBound(), 1.0f);
    EXPECT_EQ(camController->XBound(), 1.0f);
    // Moves the camera's bound away from 1.0, so the next call is seen to write it. For a new
    // bound of 2.0 the ball takes 2.0 and the camera target 1.25.
    camController->SetXBound(0.5f);
    player->SetNewBounds(2.0f);
    EXPECT_EQ(ballController->XBound(), 2.0f);
    EXPECT_EQ(camController->XBound(), 1.25f);
}

// ---- the first touch, the end of the run ----

TEST_F(PlayerManagerTest, FirstTouchStartsTheBallThenThePlay) {
    CreatePlayer();
    EXPECT_EQ(state->CurrentState(), GameState::Init);
    EXPECT_FALSE(Locomotion()->MovementEnabled());
    // Paused serves as a marker for "never seen rolling". It is overwritten only if movement is
    // already enabled when a state change is announced, so starting the play before the ball would
    // leave it in place and fail the check below.
    GameState stateWhenBallStarted = GameState::Paused;
    Engine::Subscriptions subs;
    subs += state->OnGameStateChanged.Connect([&](GameState s) {
        if (Locomotion()->MovementEnabled()) stateWhenBallStarted = s;
    });
    StartRun();
    EXPECT_TRUE(Locomotion()->MovementEnabled());
    EXPECT_EQ(state->CurrentState(), GameState::InGame);
    EXPECT_EQ(stateWhenBallStarted, GameState::InGame);  // the ball was already rolling
    RunSeconds(1.0f);
    // One second at the default speed of 16 gives 16; the tolerance leaves room for frame steps.
    EXPECT_NEAR(holderFollower->GetDistance(), 16.0, 0.5);
}

TEST_F(PlayerManagerTest, StopAllMovementFinishesTheRun) {
    CreatePlayer();
    StartRun();
    RunSeconds(0.3f);
    // No state is set by the test: this call moves the game to Finished itself, as well as locking
    // input and halting the follower.
    player->StopAllMovement();
    EXPECT_EQ(state->CurrentState(), GameState::Finished);
    EXPECT_TRUE(Input()->DisableInput());
    EXPECT_FALSE(Locomotion()->MovementEnabled());
    const double distance = holderFollower->GetDistance();
    RunSeconds(0.5f);
    EXPECT_EQ(holderFollower->GetDistance(), distance);
}

TEST_F(PlayerManagerTest, CrashDisablesNothingButItsRecoveryReenablesInput) {
    CreatePlayer();
    StartRun();
    // Input is disabled by hand because the crash doesn't do it. The check at 0.2 s shows the
    // crash leaves that setting alone, and the one at 0.4 s shows that recovery turns input on
    // even though something else turned it off.
    Input()->SetDisableInput(true);
    player->PlayCrashAnimation(true, false);
    RunSeconds(0.2f);
    EXPECT_TRUE(Input()->DisableInput());
    RunSeconds(0.2f);  // past the 0.3 s push
    EXPECT_FALSE(Input()->DisableInput());
}

TEST_F(PlayerManagerTest, BonusWallHitStopsTheBallWhereThePushLeftIt) {
    CreatePlayer();
    StartRun();
    RunSeconds(1.0f);
    state->ChangeGameState(GameState::Bonus);
    player->OnBonusEnter();
    player->OnBonusWallHit();
    EXPECT_FALSE(player->GetTransform().Find("Trail")->GetGameObject().ActiveSelf());
    // The wall hit doesn't freeze the ball on the spot. The wait lets the push play out, and the
    // resting distance is sampled only after that.
    RunSeconds(1.1f);
    EXPECT_FALSE(Locomotion()->MovementEnabled());
    EXPECT_FALSE(holderFollower->follow);
    const double distance = holderFollower->GetDistance();
    RunSeconds(0.5f);
    EXPECT_EQ(holderFollower->GetDistance(), distance);
}

TEST_F(PlayerManagerTest, CloseTextWithoutSpeedTrailOnlyHidesTheLabel) {
    CreatePlayer();
    player->CloseText();
    EXPECT_FALSE(player->NumberLevelTextHolder()->GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(player->GetGameObject().ActiveSelf());
}

// ---- the speed API that timed effects use ----

TEST_F(PlayerManagerTest, SpeedRestoreOnlyWhileTheBallIsInPlay) {
    CreatePlayer();
    EXPECT_FALSE(player->TryRestoreDefaultSpeed());  // not in play before the first touch
    StartRun();
    // 1.5 x 16 = 24; the restore below goes back to the default 16 rather than dividing the boost
    // out.
    player->ApplyBonusSpeed(1.5f * player->GetSpeed());
    EXPECT_FLOAT_EQ(player->GetSpeed(), 24.0f);
    EXPECT_TRUE(player->IsInPlay());
    EXPECT_TRUE(player->TryRestoreDefaultSpeed());
    EXPECT_FLOAT_EQ(player->GetSpeed(), 16.0f);

    // A boost taken near the road's end expires in the bonus section: its speed stays.
    state->ChangeGameState(GameState::Bonus);
    player->ApplyBonusSpeed(36.0f);
    // The return value tells a timed effect whether its restore took place. On false the current
    // speed is left as it is, here 36.
    EXPECT_FALSE(player->TryRestoreDefaultSpeed());
    EXPECT_FLOAT_EQ(player->GetSpeed(), 36.0f);
}

TEST_F(PlayerManagerTest, SpeedCallsThroughAStaleHandleDoNothing) {
    CreatePlayer();
    StartRun();
    // A second handle to the same ball, which must turn false by itself once the object is gone.
    Engine::Ref<Game::PlayerManager> kept = player;
    Engine::Destroy(&holder->GetGameObject());
    // The object is removed during the next frame, so it can still be called here, but it must
    // already count as out of play.
    EXPECT_FALSE(player->IsInPlay());  // from the moment the destroy is asked
    world->Frame(Frame);
    EXPECT_FALSE(kept);
    EXPECT_EQ(Game::PlayerManager::Instance(), nullptr);
    EXPECT_FALSE(Game::PlayerManager::Exists());
}

TEST_F(PlayerManagerTest, DeadBallIsNotInPlay) {
    CreatePlayer();
    StartRun();
    player->SetNumberLevel(1);
    // In a running game this step from 1 to 0 kills, and a dead ball refuses the restore just as
    // one that hasn't started does.
    player->DecreaseNumberLevel(1);
    ASSERT_TRUE(player->IsDead());
    EXPECT_FALSE(player->TryRestoreDefaultSpeed());
}

}  // namespace
}  // namespace PlayerTests
