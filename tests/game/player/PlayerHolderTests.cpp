/*
 * Checks how a PlayerHolder turns its ballTemplate into a live PlayerManager. Each test builds a
 * holder between BeginBuild and EndBuild, setting the template there, and then steps one world
 * frame, which is when the ball gets made. The results are read both from the holder and from the
 * static PlayerManager access, since the two must agree on whether a player exists.
 */
#include "PlayerTestRig.h"

namespace PlayerTests {
namespace {

class PlayerHolderTest : public PlayerRig {};

TEST_F(PlayerHolderTest, CreatesTheBallWiredToTheFollower) {
    int created = 0;
    Engine::GameObject* holderObject = world->CreateObject("PlayerHolder");
    world->BeginBuild();
    auto* follower = holderObject->AddComponent<Engine::SplineFollower>();
    follower->SetSpline(road, 0.0);
    auto* h = holderObject->AddComponent<Game::PlayerHolder>();
    h->ballTemplate = BallPrefab;
    h->SetFollower(follower);
    world->EndBuild();
    EXPECT_EQ(Game::PlayerHolder::Instance(), h);
    EXPECT_FALSE(h->HasPlayer());
    Engine::Subscriptions subs;
    subs += h->OnPlayerCreated.Connect([&] {
        ++created;
        EXPECT_TRUE(Game::PlayerManager::Exists());  // initialised before the announcement
    });
    // HasPlayer was still false after EndBuild, so there is room to connect to OnPlayerCreated
    // before this frame announces the ball.
    world->Frame(Frame);

    EXPECT_EQ(created, 1);
    ASSERT_TRUE(h->HasPlayer());
    Game::PlayerManager* p = h->GetPlayerManager();
    EXPECT_EQ(Game::PlayerManager::Instance(), p);
    EXPECT_EQ(p->Follower(), follower);
    EXPECT_EQ(p->FollowerParent(), &holderObject->GetTransform());
    EXPECT_EQ(p->GetTransform().Parent(), &holderObject->GetTransform());
    // The ball sits at the holder's origin, so moving the holder along the spline carries the ball
    // with it.
    EXPECT_EQ(p->GetTransform().LocalPosition(), Engine::Vec3(0.0f));
    EXPECT_EQ(p->NumberLevel(), 10);
    EXPECT_EQ(p->NumberLevelTextHolder()->Text(), "10");
    EXPECT_TRUE(p->IsInitialized());
    EXPECT_TRUE(p->ReadyForBonus());

    // The ball answers to its instance id in the registry, as the detectors look it up.
    Game::PlayerManager* found = nullptr;
    EXPECT_TRUE(VantorCore::VantorObjectHelper::TryToGetObj(p->GetGameObject().GetInstanceID(), found));
    EXPECT_EQ(found, p);
}

TEST_F(PlayerHolderTest, LateSubscribersGetThePlayerAtOnce) {
    Engine::GameObject* holderObject = world->CreateObject("PlayerHolder");
    world->BeginBuild();
    auto* h = holderObject->AddComponent<Game::PlayerHolder>();
    h->ballTemplate = BallPrefab;
    world->EndBuild();

    int early = 0, late = 0;
    // The callback adds instead of assigning, so being run twice would show up as 20 rather than
    // 10.
    Engine::Connection earlyLink = h->CallWhenPlayerExists([&](Game::PlayerManager& p) { early += p.NumberLevel(); });
    EXPECT_EQ(early, 0);
    world->Frame(Frame);
    EXPECT_EQ(early, 10);  // waited for the creation

    Engine::Connection lateLink = h->CallWhenPlayerExists([&](Game::PlayerManager& p) { late += p.NumberLevel(); });
    EXPECT_EQ(late, 10);  // the ball existed: applied at once
    // A callback applied at once has nothing left to wait for, so the returned link is already
    // disconnected.
    EXPECT_FALSE(lateLink.Connected());
    earlyLink.Disconnect();
}

TEST_F(PlayerHolderTest, UnknownTemplateLeavesNoPlayer) {
    Engine::GameObject* holderObject = world->CreateObject("PlayerHolder");
    world->BeginBuild();
    auto* h = holderObject->AddComponent<Game::PlayerHolder>();
    h->ballTemplate = "PlayerTests/NoSuchBall";
    world->EndBuild();
    world->Frame(Frame);
    EXPECT_FALSE(h->HasPlayer());
    EXPECT_FALSE(Game::PlayerManager::Exists());
}

}  // namespace
}  // namespace PlayerTests
