/*
 * Exercises two ways of getting objects at run time: pools that hand out and take back ready-made
 * components, and clones made by prefab name. Both fixtures register their prefabs before anything
 * instantiates them and unregister them in TearDown. The pool tests run Initialize, then GetObject
 * and HideObject, and read the result from the active and inactive lists. The clone tests go
 * through CloneObject, which is given only a prefab name, and watch removal with Ref handles that
 * turn false once their object is gone.
 */
#include <gtest/gtest.h>

#include <set>
#include "EffectsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "game/presentation/effects/CloneObject.h"
#include "game/presentation/effects/InstantiateManager.h"
#include "game/presentation/effects/PoolManager.h"

namespace Game {
namespace {

using Testing::EffectsFixture;

// Counts its callbacks so a test can tell a second call from none. Drop switches the object off
// itself, while Pool only counts: the object a test finds active after GetObject was not activated
// here.
class Bullet final : public Engine::Component, public IPoolable {
public:
    int pooled = 0, dropped = 0;
    void Pool() override { ++pooled; }
    void Drop() override {
        ++dropped;
        GetGameObject().SetActive(false);
    }
};
// Derived classes are pools of their own: the match is on the exact class.
class BigBullet final : public Engine::Component, public IPoolable {
public:
    void Pool() override {}
    void Drop() override { GetGameObject().SetActive(false); }
};

class PoolTest : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        // The quarter turn is there to be found again: the initialize test expects a yaw of 90 on
        // every pooled bullet, so the prefab's own rotation has to survive being placed under the
        // manager.
        Engine::Prefabs::Register("Test/Bullet", [](Engine::GameObject& root) {
            root.GetTransform().SetRotation(Engine::QuatFromEuler(Engine::Vec3(0, 90, 0)));
            root.AddComponent<Bullet>();
        });
        Engine::Prefabs::Register("Test/BigBullet",
                                  [](Engine::GameObject& root) { root.AddComponent<BigBullet>(); });
        Engine::GameObject* go = world->CreateObject("PoolManager");
        // Away from the origin, so that a local position of zero and a world position of zero are
        // different things.
        go->GetTransform().SetPosition(Engine::Vec3(5, 0, 0));
        pool = go->AddComponent<PoolManager>();
        // The tests count on these sizes: five bullets set when the pool first runs dry, and 5 + 2
        // gives the manager seven children before any growth.
        pool->poolObjectList.push_back(PoolObject::Of<Bullet>("Test/Bullet", 5));
        pool->poolObjectList.push_back(PoolObject::Of<BigBullet>("Test/BigBullet", 2));
    }
    void TearDown() override {
        Engine::Prefabs::Unregister("Test/Bullet");
        Engine::Prefabs::Unregister("Test/BigBullet");
        EffectsFixture::TearDown();
    }
    // Dereferences the lookup unchecked, which holds because SetUp lists a Bullet pool.
    const PoolObject& Bullets() { return *pool->FindPool(typeid(Bullet)); }
    PoolManager* pool = nullptr;
};

TEST_F(PoolTest, InitializeFillsEachPoolInactiveUnderTheManager) {
    EXPECT_EQ(VantorCore::Singleton::Get<PoolManager>(), pool);  // the registry runs Initialize
    EXPECT_TRUE(pool->IsInitialized());
    pool->Initialize();  // once only
    ASSERT_EQ(Bullets().InactiveObjects().size(), 5u);
    EXPECT_TRUE(Bullets().ActiveObjects().empty());
    EXPECT_EQ(pool->FindPool(typeid(BigBullet))->InactiveObjects().size(), 2u);
    for (const auto& e : Bullets().InactiveObjects()) {
        Engine::Component* c = e.component.Get();
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->GetGameObject().ActiveSelf());
        EXPECT_EQ(c->GetTransform().Parent(), &pool->GetTransform());
        EXPECT_EQ(c->GetTransform().LocalPosition(), Engine::Vec3(0));
        EXPECT_NEAR(Engine::EulerAngles(c->GetTransform().Rotation()).y, 90.0f, 1e-3f);
    }
}

TEST_F(PoolTest, ObjectsAreReusedAndCountsFollowGetAndHide) {
    pool->Initialize();
    Bullet* a = pool->GetObject<Bullet>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->pooled, 1);
    EXPECT_EQ(Bullets().ActiveObjects().size(), 1u);
    EXPECT_EQ(Bullets().InactiveObjects().size(), 4u);
    pool->HideObject(a);
    EXPECT_EQ(a->dropped, 1);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(Bullets().ActiveObjects().size(), 0u);
    EXPECT_EQ(Bullets().InactiveObjects().size(), 5u);
    // Taken again in turn: the four untouched ones first, then the returned one.
    std::vector<Bullet*> next;
    for (int i = 0; i < 5; ++i) next.push_back(pool->GetObject<Bullet>());
    // The returned object went behind the four untouched ones, so the fifth request yields it. A
    // pool that took the latest return first would yield it on the first.
    EXPECT_EQ(next.back(), a);
    EXPECT_EQ(a->pooled, 2);
    EXPECT_EQ(Bullets().InactiveObjects().size(), 0u);
    EXPECT_EQ(pool->GetObject<BigBullet>()->GetGameObject().PrefabName(), "Test/BigBullet");
}

TEST_F(PoolTest, GivingBackTwiceDoesNotDuplicate) {
    pool->Initialize();
    Bullet* a = pool->GetObject<Bullet>();
    pool->HideObject(a);
    pool->HideObject(a);
    // The second return must stop before Drop, so the count stays at 1.
    EXPECT_EQ(a->dropped, 1);
    EXPECT_EQ(Bullets().InactiveObjects().size(), 5u);
    // Five requests drain the five inactive objects exactly, so no growth adds new ones that could
    // hide a repeat.
    Bullet* first = pool->GetObject<Bullet>();
    std::set<Bullet*> handed{first};
    for (int i = 0; i < 4; ++i) handed.insert(pool->GetObject<Bullet>());
    EXPECT_EQ(handed.size(), 5u);  // five distinct objects, none handed out twice
}

TEST_F(PoolTest, EmptyPoolGrowsByTenAtTheSixthAndSixteenthRequest) {
    pool->Initialize();
    // Handing an object out only moves it from one list to the other, so this sum changes only
    // when the pool grows.
    auto total = [&] { return Bullets().ActiveObjects().size() + Bullets().InactiveObjects().size(); };
    std::vector<size_t> sizeAfter;
    // Nothing is given back here. Request 6 finds the inactive list empty and ten are added,
    // leaving 6 active and 9 inactive; those last through request 15, and request 16 adds ten
    // more.
    for (int i = 1; i <= 16; ++i) {
        ASSERT_NE(pool->GetObject<Bullet>(), nullptr);
        sizeAfter.push_back(total());
    }
    for (int i = 1; i <= 16; ++i) {
        const size_t expected = i <= 5 ? 5u : (i <= 15 ? 15u : 25u);
        EXPECT_EQ(sizeAfter[static_cast<size_t>(i - 1)], expected) << "request " << i;
    }
    // Objects in use stay children of the manager as well, and the two big bullets show that
    // growth in one pool leaves the other alone.
    EXPECT_EQ(pool->GetTransform().ChildCount(), 25 + 2);
}

TEST_F(PoolTest, UnknownTypeOrTemplateGivesNothing) {
    class Stray final : public Engine::Component, public IPoolable {
    public:
        void Pool() override {}
        void Drop() override {}
    };
    pool->Initialize();
    EXPECT_EQ(pool->GetObject<Stray>(), nullptr);
    // Now the type has an entry, but its prefab was never registered, so the request still gives
    // null and the missing name reaches the log.
    pool->poolObjectList.push_back(PoolObject::Of<Stray>("Test/Missing", 3));
    EXPECT_EQ(pool->GetObject<Stray>(), nullptr);
    EXPECT_GE(CountLogs("Test/Missing"), 1);
}

class CloneTest : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        // The tag and the child give the clone test something to compare beyond the name.
        Engine::Prefabs::Register("Test/Crate", [](Engine::GameObject& root) {
            root.SetTag("Crate");
            root.GetScene()->CreateObject("Lid", &root.GetTransform());
        });
        manager = world->CreateObject("InstantiateManager")->AddComponent<InstantiateManager>();
        // The instance needs the prefab registered above. The manager gets it as a template, and
        // the tests then ask for it under the prefab's name.
        Engine::GameObject* authored = Engine::Instantiate("Test/Crate");
        manager->AddTemplate(*authored);
        parent = world->CreateObject("Parent");
    }
    void TearDown() override {
        Engine::Prefabs::Unregister("Test/Crate");
        EffectsFixture::TearDown();
    }
    InstantiateManager* manager = nullptr;
    Engine::GameObject* parent = nullptr;
};

TEST_F(CloneTest, CloneReproducesTheRegisteredPrefab) {
    CloneObject crate("Test/Crate");
    Engine::GameObject* free = crate.GetFreeClone(&parent->GetTransform());
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->PrefabName(), "Test/Crate");
    EXPECT_EQ(free->Tag(), "Crate");
    ASSERT_EQ(free->GetTransform().ChildCount(), 1);
    EXPECT_EQ(free->GetTransform().GetChild(0)->GetGameObject().Name(), "Lid");
    EXPECT_EQ(free->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(crate.Clone.Get(), free);
    EXPECT_EQ(crate.CloneInstanceID, free->GetInstanceID());
    // A free clone stays off the manager's record, unlike the event-dependent clone in the next
    // test.
    EXPECT_FALSE(manager->IsRecorded(free->GetInstanceID()));
}

TEST_F(CloneTest, TimedAndEventClonesAreRemoved) {
    CloneObject crate("Test/Crate");
    Engine::GameObject* timed = crate.GetTimeDependentClone(Engine::Vec3(1, 2, 3), 0.5f);
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->GetTransform().Position(), Engine::Vec3(1, 2, 3));
    Engine::Ref<Engine::GameObject> timedRef(timed);
    // The two waits straddle the half-second life: the clone is still there after 20 frames and
    // gone after 40.
    Frames(20);
    EXPECT_TRUE(timedRef);
    Frames(20);
    EXPECT_FALSE(timedRef);

    Engine::GameObject* evented = crate.GetEventDependentClone(&parent->GetTransform());
    ASSERT_NE(evented, nullptr);
    EXPECT_TRUE(manager->IsRecorded(evented->GetInstanceID()));
    Engine::Ref<Engine::GameObject> eventRef(evented);
    struct EmptyArgs {};
    // The arguments carry no id, so the crate has to go by the clone it remembers.
    crate.DestroyClone(this, EmptyArgs{});  // an event's (sender, args) handler
    Frames(1);
    EXPECT_FALSE(eventRef);
    EXPECT_EQ(manager->RecordedCount(), 0u);

    Engine::GameObject* second = crate.GetEventDependentClone();
    Engine::Ref<Engine::GameObject> secondRef(second);
    crate.DestroyClone(this, second->GetInstanceID() + 1000);  // not a clone of ours: nothing happens
    Frames(1);
    EXPECT_TRUE(secondRef);
    crate.DestroyClone(this, second->GetInstanceID());  // the (sender, instance id) handler
    Frames(1);
    EXPECT_FALSE(secondRef);

    std::vector<Engine::Ref<Engine::GameObject>> many;
    for (int i = 0; i < 3; ++i) many.emplace_back(manager->GetClone("Test/Crate", false, 0, nullptr));
    // Exactly the three new ones: the clone destroyed just before has left the record too.
    EXPECT_EQ(manager->RecordedCount(), 3u);
    manager->DestroyAllClones();
    Frames(1);
    for (auto& r : many) EXPECT_FALSE(r);
}

TEST_F(CloneTest, MissingNameOrManagerGivesNothing) {
    EXPECT_EQ(manager->GetClone("Nope", nullptr), nullptr);
    EXPECT_EQ(CountLogs("Prefab dictionary doesn't contains key: Nope"), 1);
    world->Destroy(&manager->GetGameObject());
    // Lets the destruction take effect, so that the crate below looks for a manager that is gone.
    Frames(1);
    CloneObject crate("Test/Crate");
    EXPECT_EQ(crate.GetFreeClone(), nullptr);
    EXPECT_EQ(crate.GetEventDependentClone(), nullptr);
}

}  // namespace
}  // namespace Game
