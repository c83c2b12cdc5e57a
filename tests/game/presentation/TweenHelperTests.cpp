/*
 * Flies items through the world with TweenHelper and checks where they are during and after the
 * flight. The static flight is compared with the curve formula half way and with its goal at the
 * end. The dynamic flights aim at a slot, which is moved under way in one test and left alone in
 * the other, where the tween is killed early. Time passes only through Frames, so each count of
 * frames has to be read against the duration given to the tween.
 */
#include "PresentationFixture.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Formulas.h"
#include "game/presentation/TweenHelper.h"

namespace PresentationTests {
namespace {

using Engine::Vec3;
using VantorCore::TweenHelper;

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TweenHelperTest : public PresentationFixture {};

TEST_F(TweenHelperTest, StaticFlightArcsToTheTargetTurnsAndEndsAtUnitScale) {
    Engine::GameObject* holder = world->CreateObject("Holder");
    // The holder stands away from the origin, so the item's world position differs from its local
    // one and a flight that mixed them up would miss the curve.
    holder->GetTransform().SetPosition(Vec3(1, 0, 0));
    Engine::GameObject* item = world->CreateObject("Item", &holder->GetTransform());
    item->GetTransform().SetLocalScale(Vec3(0.5f));
    item->GetTransform().SetLocalEulerAngles(Vec3(0, 10, 0));
    // Read before the flight begins, because the call below takes the item off its holder and the
    // tween then moves it.
    const Vec3 start = item->GetTransform().Position();
    const Vec3 goal(4, 0, 8);
    // The flight lasts 1 s, rises 2 m and turns 90 degrees.
    Engine::Tween tween = TweenHelper::GoToStaticPosition(item->GetTransform(), goal, 1.0f, 2.0f, 90.0f);
    EXPECT_EQ(item->GetTransform().Parent(), nullptr);
    Frames(30);
    ASSERT_TRUE(tween.IsActive());
    // Half way in time is half way along the eased arc; the arc is 2 m high in the middle.
    const float v = tween.FloatValue();
    ExpectNear(item->GetTransform().Position(), Game::Formula3::SmoothCurveY(start, goal, 2.0f, v));
    EXPECT_GT(item->GetTransform().Position().y, 1.0f);
    // 30 + 40 = 70 frames, past the 60 that one second takes.
    Frames(40);
    EXPECT_FALSE(tween.IsActive());
    ExpectNear(item->GetTransform().Position(), goal);
    ExpectNear(item->GetTransform().LocalScale(), Vec3(1.0f));
    // The turn is added to the starting angle: 10 + 90 = 100 degrees.
    EXPECT_NEAR(item->GetTransform().LocalEulerAngles().y, 100.0f, 0.05f);
}

TEST_F(TweenHelperTest, DynamicFlightFollowsAMovingParentAndBecomesItsChild) {
    Engine::GameObject* slot = world->CreateObject("Slot");
    slot->GetTransform().SetPosition(Vec3(0, 0, 10));
    Engine::GameObject* item = world->CreateObject("Item");
    const Vec3 offset(0, 1, 0);
    Engine::Tween tween = TweenHelper::GoToDynamicPosition(item->GetTransform(), slot->GetTransform(), offset, 0.5f, 1.0f);
    Frames(10);
    // The holder moves and turns during the flight; the item still lands on it.
    slot->GetTransform().SetPosition(Vec3(3, 0, 12));
    // With the slot turned, the offset (0, 1, 0) no longer points along the world's up axis, so
    // the landing point has to be worked out through the slot's transform.
    slot->GetTransform().SetRotation(Engine::QuatFromEuler(Vec3(90, 0, 0)));
    // 10 + 30 = 40 frames, more than the 30 of a 0.5 s flight.
    Frames(30);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(item->GetTransform().Parent(), &slot->GetTransform());
    ExpectNear(item->GetTransform().Position(), slot->GetTransform().TransformPoint(offset));
    EXPECT_NEAR(Engine::Angle(item->GetTransform().Rotation(), slot->GetTransform().Rotation()), 0.0f, 0.1f);
}

TEST_F(TweenHelperTest, AKilledDynamicFlightSnapsToItsGoal) {
    Engine::GameObject* slot = world->CreateObject("Slot");
    slot->GetTransform().SetPosition(Vec3(5, 0, 0));
    // Killing the tween puts the item at the slot in both cases, but only an item that is active
    // at that moment also becomes the slot's child.
    for (bool activeAtKill : {true, false}) {
        SCOPED_TRACE(activeAtKill);
        Engine::GameObject* item = world->CreateObject("Item");
        Engine::Tween tween = TweenHelper::GoToDynamicPosition(item->GetTransform(), slot->GetTransform(), Vec3(0), 1.0f, 1.0f);
        Frames(5);
        item->SetActive(activeAtKill);
        tween.Kill();
        ExpectNear(item->GetTransform().Position(), Vec3(5, 0, 0));
        EXPECT_EQ(item->GetTransform().Parent() == &slot->GetTransform(), activeAtKill);
    }
}

}  // namespace
}  // namespace PresentationTests
