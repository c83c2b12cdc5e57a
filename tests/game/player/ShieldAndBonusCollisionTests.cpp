// The bonus collider that the bonus pieces know as the player, the shield bubble with its ripples,
// the pieces that strike it, and the shield charges that absorb bonus-wall hits.

#include <gtest/gtest.h>

#include <memory>

#include "PlayerTestRig.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/VantorObjectHelper.h"
#include "game/economy/UpgradeValues.h"
#include "game/level/Level.h"
#include "game/player/BallScaleHandler.h"
#include "game/player/PlayerBonusCollision.h"
#include "game/player/ShieldController.h"
#include "game/player/ShieldInteractable.h"
#include "game/player/ShieldRipple.h"

namespace {

using PlayerTests::Frame;

// The rig's ball with the real scale handler, a bonus collider and a real shield bubble.
class ShieldRig : public PlayerTests::PlayerRig {
protected:
    // The base ball is built whole first, then its recording scale handler is swapped for the real
    // one; scale is nulled because the rig's pointer would dangle. The rest hangs off parts the
    // base made, so the base call has to stay first.
    void BuildBall(Engine::GameObject& root) override {
        PlayerRig::BuildBall(root);
        Engine::Destroy(scale);
        scale = nullptr;
        auto* main = root.AddComponent<Engine::SphereCollider>(0.5f);
        auto* body = root.AddComponent<Engine::Rigidbody>();
        // Kinematic and without gravity, so falling blocks cannot push the ball away and it does
        // not drop itself.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        handler = root.AddComponent<Game::BallScaleHandler>();
        handler->collider = main;

        Engine::GameObject* bonus = world->CreateObject("BonusCollision", &root.GetTransform());
        // 0.3 lies below the smallest size a level gives in these tests, 0.5, so an untouched
        // collider can be told from a scaled one.
        bonusCollider = bonus->AddComponent<Engine::SphereCollider>(0.3f);
        bonusCollider->SetCenter(Engine::Vec3(0, 0.3f, 0));
        bonusCollision = bonus->AddComponent<Game::PlayerBonusCollision>();
        bonusCollision->bonusCollisionCollider = bonusCollider;
        bonusCollision->playerManager = root.GetComponent<Game::PlayerManager>();

        // The rig's shield field is a bare object; the bubble goes on it.
        field = root.GetComponent<Game::PlayerManager>()->PlayerShieldField();
        field->GetTransform().SetLocalPosition(Engine::Vec3(0, 1, 0));
        // With the 0.5 collider below, the bubble's world radius is 0.5 x 2.6 = 1.3 before the
        // ball's size is applied.
        field->GetTransform().SetLocalScale(Engine::Vec3(2.6f));
        auto* bubble = field->AddComponent<Engine::SphereCollider>(0.5f);
        bubble->SetIsTrigger(bubbleIsTrigger);
        shield = field->AddComponent<Game::ShieldController>();
        shield->rippleParent = &field->GetTransform();
    }

    // A free block above the ball that falls onto whatever is below it.
    Engine::GameObject* DropBlock(const Engine::Vec3& at, bool interactable = true) {
        Engine::GameObject* block = world->CreateObject("Block");
        block->GetTransform().SetPosition(at);
        block->AddComponent<Engine::BoxCollider>();
        auto* body = block->AddComponent<Engine::Rigidbody>();
        // A start speed of 8 covers 3 units in under 0.4 s, so the one-second waits in the tests
        // are ample.
        body->SetVelocity(Engine::Vec3(0, -8, 0));
        if (interactable) block->AddComponent<Game::ShieldInteractable>();
        return block;
    }

    // Looks under the field because ripples are parented there, and passes true to take in
    // inactive ones as well.
    int RippleCount() const {
        return static_cast<int>(field->GetComponentsInChildren<Game::ShieldRipple>(true).size());
    }

    // Read while the ball is built, so it has to be set before CreatePlayer.
    bool bubbleIsTrigger = false;
    Game::BallScaleHandler* handler = nullptr;
    Engine::SphereCollider* bonusCollider = nullptr;
    Game::PlayerBonusCollision* bonusCollision = nullptr;
    Engine::GameObject* field = nullptr;
    Game::ShieldController* shield = nullptr;
};

TEST_F(ShieldRig, TheBonusColliderIsRegisteredAndFollowsTheLevelFromItsFirstChange) {
    startLevel = 30;
    CreatePlayer();
    ASSERT_NE(player, nullptr);
    Game::PlayerBonusCollision* found = nullptr;
    // The registry key is the ID of the collider's object, which is also what InstanceID returns.
    ASSERT_TRUE(VantorCore::VantorObjectHelper::TryToGetObj(bonusCollision->GetGameObject().GetInstanceID(), found));
    EXPECT_EQ(found, bonusCollision);
    EXPECT_EQ(bonusCollision->InstanceID(), bonusCollision->GetGameObject().GetInstanceID());
    // The ball's start level came before the collider's first frame: it keeps its authored size.
    EXPECT_FLOAT_EQ(bonusCollider->Radius(), 0.3f);
    EXPECT_FLOAT_EQ(bonusCollider->Center().y, 0.3f);

    // The sizes fit a line from 0.5 at level 10 to 1.4 at level 100, held at both ends: 55 is
    // halfway, 0.5 + 0.5 x 0.9 = 0.95, while 250 stays at 1.4 and 3 at 0.5. The last case leaves
    // 0.5 behind for the check after the loop.
    const struct {
        int level;
        float amount;
    } cases[] = {{55, 0.95f}, {100, 1.4f}, {250, 1.4f}, {3, 0.5f}, {0, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        player->SetNumberLevel(c.level);
        EXPECT_FLOAT_EQ(bonusCollision->CurrentScaleAmount(), c.amount);
        EXPECT_FLOAT_EQ(bonusCollider->Radius(), c.amount);
        EXPECT_EQ(bonusCollider->Center(), Engine::Vec3(0, c.amount, 0));
        // Always the same size as the ball's main collider.
        EXPECT_FLOAT_EQ(bonusCollider->Radius(), handler->CurrentScaleAmount());
    }

    // Disabled: unregistered and deaf; enabled again: both back.
    bonusCollision->SetEnabled(false);
    EXPECT_FALSE(VantorCore::VantorObjectHelper::TryToGetObj(bonusCollision->InstanceID(), found));
    player->SetNumberLevel(55);
    // 0.5 is left over from level 0: the change to 55 went by unheard.
    EXPECT_FLOAT_EQ(bonusCollider->Radius(), 0.5f);
    bonusCollision->SetEnabled(true);
    EXPECT_TRUE(VantorCore::VantorObjectHelper::TryToGetObj(bonusCollision->InstanceID(), found));
    // The ball already stands at 55, so setting the same number again must still leave the
    // collider up to date.
    player->SetNumberLevel(55);
    EXPECT_FLOAT_EQ(bonusCollider->Radius(), 0.95f);
}

TEST_F(ShieldRig, TheBonusColliderUsesTheLevelsRange) {
    auto* level = world->CreateObject("GameLevel")->AddComponent<Game::Level>();
    level->minPlayerLevel = 20;
    level->maxPlayerLevel = 60;
    startLevel = 5;
    CreatePlayer();
    level->minPlayerLevel = 20;  // the level's own start may rescale its numbers; these are the test's
    level->maxPlayerLevel = 60;
    // Level 30 is a quarter of the way from 20 to 60: 0.5 + 0.25 x 0.9 = 0.725. With the range of
    // the test above it would be 0.7.
    player->SetNumberLevel(30);
    EXPECT_FLOAT_EQ(bonusCollider->Radius(), 0.725f);
    EXPECT_FLOAT_EQ(handler->CurrentScaleAmount(), 0.725f);
    EXPECT_FLOAT_EQ(bonusCollision->MinLevel(), 20.0f);
    EXPECT_FLOAT_EQ(bonusCollision->MaxLevel(), 60.0f);
}

TEST_F(ShieldRig, ShieldChargesAbsorbWallHitsThenTheBubbleGoesAndHitsCostLevels) {
    // The charges are handed out when the player is built, so the value has to be set before
    // CreatePlayer.
    Game::UpgradeValues::CurrentShieldValue = 2;
    startLevel = 55;
    CreatePlayer();
    ASSERT_EQ(player->ShieldCount(), 2);
    state->ChangeGameState(VantorCore::GameState::Bonus);

    player->PlayAndGetShieldParticles();
    ASSERT_TRUE(field->ActiveSelf());
    // Shown at the ball's size.
    EXPECT_NEAR(field->GetTransform().LocalScale().x, 2.6f * 0.95f, 1e-5f);
    EXPECT_NEAR(field->GetTransform().LocalPosition().y, 0.95f, 1e-5f);

    // Each hit asks for 26 levels. The first two cost one charge and no level, and the bubble goes
    // with the second; then 55 - 26 = 29 and 29 - 26 = 3.
    const struct {
        int shieldsAfter, levelAfter;
        bool bubbleShown;
    } hits[] = {{1, 55, true}, {0, 55, false}, {0, 29, false}, {0, 3, false}};
    for (const auto& h : hits) {
        player->DecreaseNumberLevelWithShield(26);
        EXPECT_EQ(player->ShieldCount(), h.shieldsAfter);
        EXPECT_EQ(player->NumberLevel(), h.levelAfter);
        EXPECT_EQ(field->ActiveSelf(), h.bubbleShown);
    }
    EXPECT_FALSE(player->IsDead());  // the bonus section never kills
    Game::ShieldController* found = nullptr;
    EXPECT_FALSE(VantorCore::VantorObjectHelper::TryToGetObj(shield->InstanceID(), found));  // hidden: unregistered
}

TEST_F(ShieldRig, WithoutBoughtShieldsTheBubbleStaysHidden) {
    Game::UpgradeValues::CurrentShieldValue = 0;
    CreatePlayer();
    player->PlayAndGetShieldParticles();
    EXPECT_FALSE(field->ActiveSelf());
    // With no charge the hit goes straight to the level: 10 - 4 = 6.
    player->DecreaseNumberLevelWithShield(4);
    EXPECT_EQ(player->NumberLevel(), 6);
}

TEST_F(ShieldRig, ARippleStartsAtThePointFadesAndIsGoneAfterTwoSeconds) {
    Game::UpgradeValues::CurrentShieldValue = 1;
    CreatePlayer();
    player->PlayAndGetShieldParticles();
    Game::ShieldController* found = nullptr;
    // A shown shield is registered, and it is found under the field's object ID.
    ASSERT_TRUE(VantorCore::VantorObjectHelper::TryToGetObj(field->GetInstanceID(), found));
    EXPECT_EQ(found, shield);

    const Engine::Vec3 point(0.3f, 1.8f, 0.4f);
    Game::ShieldRipple* ripple = shield->AddRipple(point);
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(&ripple->GetTransform().Parent()->GetGameObject(), field);
    Engine::MeshRenderer* renderer = ripple->mParticleRenderer.Get();
    ASSERT_NE(renderer, nullptr);
    Engine::MaterialPtr material = renderer->SharedMaterial();
    EXPECT_EQ(material->Kind(), Engine::ShaderKind::Transparent);
    EXPECT_TRUE(material->IsTransparent());
    // The material gets the point in world space, unscaled by the field the ripple hangs under.
    EXPECT_EQ(material->GetVector(Game::ShieldRipple::SphereCenter), Engine::Vec4(point, 0.0f));
    EXPECT_NEAR(glm::distance(ripple->GetTransform().Position(), point), 0.0f, 1e-4f);
    EXPECT_TRUE(ripple->IsPlaying());

    // A second ripple has its own centre.
    Game::ShieldRipple* other = shield->AddRipple(Engine::Vec3(-1, 1, 0));
    ASSERT_NE(other, nullptr);
    // Each ripple needs a material of its own; with a shared one the second centre would overwrite
    // the first.
    EXPECT_NE(other->mParticleRenderer->SharedMaterial(), material);
    EXPECT_EQ(material->GetVector(Game::ShieldRipple::SphereCenter), Engine::Vec4(point, 0.0f));

    // Taken before a frame runs, so the fade and growth below are measured from the ripple's
    // start.
    const float startAlpha = material->GetColor().w;
    const float startSize = ripple->GetTransform().LocalScale().x;
    RunSeconds(1.0f);
    EXPECT_LT(material->GetColor().w, startAlpha);
    EXPECT_GT(ripple->GetTransform().LocalScale().x, startSize);
    EXPECT_EQ(RippleCount(), 2);
    // 2.05 s in all: just past the two-second life, and both ripples were added with no frame
    // between them.
    RunSeconds(1.05f);
    EXPECT_EQ(RippleCount(), 0);
}

TEST_F(ShieldRig, AnUnknownRippleTemplateIsReportedNotCrashed) {
    CreatePlayer();
    shield->rippleVFX = "Nothing/Here";
    // The null has to come without a half-built child left under the field, hence the count.
    EXPECT_EQ(shield->AddRipple(Engine::Vec3(0)), nullptr);
    EXPECT_EQ(RippleCount(), 0);
}

// A solid bubble: the piece collides with it.
TEST_F(ShieldRig, APieceStrikingTheBubbleLeavesOneRippleAndIsRemoved) {
    Game::UpgradeValues::CurrentShieldValue = 1;
    CreatePlayer();
    player->PlayAndGetShieldParticles();
    world->Frame(Frame);
    const Engine::Vec3 ball = player->GetTransform().Position();
    Engine::GameObject* block = DropBlock(ball + Engine::Vec3(0, 3.0f, 0));
    // The Ref turns false when the block is destroyed, which ends the loop early; the raw pointer
    // would dangle.
    Engine::Ref<Engine::GameObject> blockRef = block;
    for (int i = 0; i < 60 && blockRef; ++i) world->Frame(Frame);
    EXPECT_FALSE(blockRef);
    EXPECT_EQ(RippleCount(), 1);
    // Half a second is well within a ripple's two seconds, so the first is still there and a
    // second would be counted.
    world->RunFrames(30, Frame);
    EXPECT_EQ(RippleCount(), 1);  // struck once, rippled once
}

TEST_F(ShieldRig, APieceStrikingAnythingElseStays) {
    CreatePlayer();  // no shields bought: the bubble stays hidden
    Engine::GameObject* floor = world->CreateObject("Floor");
    // Twenty units to the side, clear of the ball, so this floor catches one block while the other
    // meets the ball itself.
    floor->GetTransform().SetPosition(Engine::Vec3(20, -0.5f, 0));
    floor->AddComponent<Engine::BoxCollider>()->GetTransform().SetLocalScale(Engine::Vec3(10, 1, 10));
    Engine::GameObject* onFloor = DropBlock(Engine::Vec3(20, 2, 0));
    Engine::GameObject* onBall = DropBlock(player->GetTransform().Position() + Engine::Vec3(0, 3, 0));
    Engine::Ref<Engine::GameObject> a = onFloor, b = onBall;
    // The blocks land well within the second, and a ripple lasts two, so one made by mistake would
    // still be counted.
    RunSeconds(1.0f);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(RippleCount(), 0);
}

// A trigger bubble (as the shipped ball has): the piece passes into it and is removed the same way.
class TriggerShieldRig : public ShieldRig {
protected:
    void SetUp() override {
        ShieldRig::SetUp();
        // SetUp does not build the ball, so the flag is still in time for CreatePlayer.
        bubbleIsTrigger = true;
    }
};

TEST_F(TriggerShieldRig, APieceEnteringATriggerBubbleLeavesOneRippleOnItsSurface) {
    Game::UpgradeValues::CurrentShieldValue = 1;
    startLevel = 10;
    CreatePlayer();
    player->PlayAndGetShieldParticles();
    world->Frame(Frame);
    Engine::GameObject* block = DropBlock(player->GetTransform().Position() + Engine::Vec3(0, 4.0f, 0));
    Engine::Ref<Engine::GameObject> blockRef = block;
    for (int i = 0; i < 60 && blockRef; ++i) world->Frame(Frame);
    EXPECT_FALSE(blockRef);
    ASSERT_EQ(RippleCount(), 1);
    // The ripple sits on the bubble's surface (radius 1.3 x 0.5 round the field's centre).
    const Engine::Vec3 centre = field->GetTransform().Position();
    const Engine::Vec3 at = field->GetComponentsInChildren<Game::ShieldRipple>(true).front()->GetTransform().Position();
    // Collider radius 0.5, authored field scale 2.6 and the ball's size of 0.5 at level 10 make a
    // radius of 0.65.
    EXPECT_NEAR(glm::distance(at, centre), 0.5f * 2.6f * 0.5f, 0.05f);
}

TEST_F(ShieldRig, TheEndWithoutAPodiumSkipsTheJumpAndDoesTheRest) {
    Game::UpgradeValues::CurrentShieldValue = 1;
    CreatePlayer();
    player->PlayAndGetShieldParticles();
    ASSERT_TRUE(field->ActiveSelf());
    player->OnBonusEndHit(nullptr);
    EXPECT_FALSE(field->ActiveSelf());  // the shield is closed all the same
    // Runs on for a second so that anything the ending started is stepped too; there is nothing
    // further to compare.
    RunSeconds(1.0f);
}

}  // namespace
