/*
 * Exercises the Singleton cache, its table of registered implementations and the
 * VantorObjectHelper registry with small types that record the calls made to them. Scene
 * components are searched for in the world and cached on a hit, plain objects are constructed on
 * the first Get, and interface lists are built from the registration table. RemoveAll drops the
 * cached objects but leaves that table standing. The cache, the table, the registry and some
 * counters are static, so several tests clear what they use before or after running.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/storage/Log.h"
#include "game/core/IGameManagerEventBinder.h"
#include "game/core/Singleton.h"
#include "game/core/VantorObjectHelper.h"

namespace GameCoreTests {
namespace {

using VantorCore::Singleton;

// A Get both finds this component in the scene and calls its Initialize, so the counter shows how
// often the cache was filled with this instance.
class CountingManager : public Engine::Component, public VantorCore::IInitializable {
public:
    void Initialize() override { ++initializeCalls; }
    int initializeCalls = 0;
};

class AbsentManager : public Engine::Component {};

// Reaches back into the registry for its own type while it initialises.
class ReentrantManager : public Engine::Component, public VantorCore::IInitializable {
public:
    void Initialize() override {
        ++initializeCalls;
        // The entry has to be visible to this nested Get already. If it were stored only after
        // Initialize returned, the nested call would initialise the component again, without end.
        seenDuringInitialize = Singleton::Get<ReentrantManager>();
    }
    int initializeCalls = 0;
    ReentrantManager* seenDuringInitialize = nullptr;
};

// Throws from the first Initialize and succeeds afterwards, so one instance covers both the failed
// lookup and the retry. The flag is cleared before the throw because nothing after it runs.
class ThrowingManager : public Engine::Component, public VantorCore::IInitializable {
public:
    void Initialize() override {
        if (failNext) {
            failNext = false;
            throw std::runtime_error("not ready");
        }
    }
    bool failNext = true;
};

// Not an engine component, so Get constructs it and returns an owning pointer instead of a raw
// one.
struct PlainService : VantorCore::IInitializable {
    PlainService() { ++constructed; }
    void Initialize() override {
        ++initializeCalls;
        sameDuringInitialize = Singleton::Get<PlainService>().get() == this;
    }
    static inline int constructed = 0;
    int initializeCalls = 0;
    bool sameDuringInitialize = false;
};

class AbstractService {
public:
    virtual ~AbstractService() = default;
    virtual void Run() = 0;
};

// Shared log of Initialize calls. It keeps its contents between tests, so it must be cleared
// before an order is compared.
struct Recorder {
    static inline std::vector<std::string> order;
};
class BinderA : public VantorCore::IGameManagerEventBinder, public VantorCore::IInitializable {
public:
    void Bind(Engine::Component&) override {}
    void Initialize() override {
        ++initializeCalls;
        Recorder::order.push_back("A");
    }
    int initializeCalls = 0;
};
class BinderB : public VantorCore::IGameManagerEventBinder {
public:
    void Bind(Engine::Component&) override {}
};
class BinderC : public VantorCore::IGameManagerEventBinder, public VantorCore::IInitializable {
public:
    void Bind(Engine::Component&) override {}
    void Initialize() override {
        ++initializeCalls;
        Recorder::order.push_back("C");
    }
    int initializeCalls = 0;
};

using SingletonTest = CoreFixture;

TEST_F(SingletonTest, SceneManagerIsFoundOnceAndCachedUntilRemoveAll) {
    auto* manager = world->CreateObject("Managers")->AddComponent<CountingManager>();
    EXPECT_EQ(Singleton::Get<CountingManager>(), manager);
    EXPECT_EQ(Singleton::Get<CountingManager>(), manager);
    EXPECT_EQ(manager->initializeCalls, 1);

    // A second one appearing later does not replace the cached entry.
    world->CreateObject("Other")->AddComponent<CountingManager>();
    EXPECT_EQ(Singleton::Get<CountingManager>(), manager);

    Singleton::RemoveAll();
    EXPECT_EQ(Singleton::SceneObjectCount(), 0u);
    EXPECT_EQ(Singleton::Get<CountingManager>(), manager);  // searched again, same first match
    // Initialize goes with filling the cache, not with the life of the component: RemoveAll forgot
    // the manager, so the next Get initialised the same instance a second time.
    EXPECT_EQ(manager->initializeCalls, 2);
}

// A null result leaves no entry behind, so a component added afterwards is found. A cached null
// would hide it.
TEST_F(SingletonTest, AMissIsNotCached) {
    EXPECT_EQ(Singleton::Get<AbsentManager>(), nullptr);
    EXPECT_EQ(Singleton::SceneObjectCount(), 0u);
    auto* later = world->CreateObject("Late")->AddComponent<AbsentManager>();
    EXPECT_EQ(Singleton::Get<AbsentManager>(), later);
}

TEST_F(SingletonTest, DestroyedSceneManagerIsAMiss) {
    Engine::GameObject* go = world->CreateObject("Managers");
    go->AddComponent<CountingManager>();
    ASSERT_NE(Singleton::Get<CountingManager>(), nullptr);

    // The lookup is tried in two states: after Destroy, when the object is on its way out, and
    // after a frame, when it has been freed. The cached entry must not be returned in either, nor
    // may it block the search for a replacement.
    Engine::Destroy(go);
    EXPECT_EQ(Singleton::Get<CountingManager>(), nullptr) << "a manager being destroyed is already gone";
    world->Frame(1.0f / 60.0f);
    EXPECT_EQ(Singleton::Get<CountingManager>(), nullptr) << "a freed manager must not be handed out";

    auto* replacement = world->CreateObject("New")->AddComponent<CountingManager>();
    EXPECT_EQ(Singleton::Get<CountingManager>(), replacement);
}

TEST_F(SingletonTest, RemoveDropsOnlyThatSceneEntry) {
    auto* counting = world->CreateObject("A")->AddComponent<CountingManager>();
    world->CreateObject("B")->AddComponent<AbsentManager>();
    Singleton::Get<CountingManager>();
    Singleton::Get<AbsentManager>();
    ASSERT_EQ(Singleton::SceneObjectCount(), 2u);
    Singleton::Remove<AbsentManager>();
    EXPECT_EQ(Singleton::SceneObjectCount(), 1u);
    EXPECT_EQ(Singleton::Get<CountingManager>(), counting);
    // Still 1 because this entry survived the Remove; a cleared cache would have led to a second
    // Initialize.
    EXPECT_EQ(counting->initializeCalls, 1);
}

TEST_F(SingletonTest, InitializeThatCallsBackIntoGetRunsOnce) {
    auto* manager = world->CreateObject("M")->AddComponent<ReentrantManager>();
    EXPECT_EQ(Singleton::Get<ReentrantManager>(), manager);
    EXPECT_EQ(manager->initializeCalls, 1);
    EXPECT_EQ(manager->seenDuringInitialize, manager);
    EXPECT_EQ(Singleton::Get<ReentrantManager>(), manager);
    EXPECT_EQ(manager->initializeCalls, 1);
}

// Get makes the entry visible while Initialize runs, as the reentrant case needs, so it has to
// take the entry back when Initialize throws. An entry left behind would hand out a manager that
// is not ready. The exception still reaches the caller.
TEST_F(SingletonTest, FailedInitializeStoresNothing) {
    world->CreateObject("M")->AddComponent<ThrowingManager>();
    EXPECT_THROW(Singleton::Get<ThrowingManager>(), std::runtime_error);
    EXPECT_EQ(Singleton::SceneObjectCount(), 0u);
    EXPECT_NE(Singleton::Get<ThrowingManager>(), nullptr);
    EXPECT_EQ(Singleton::SceneObjectCount(), 1u);
}

TEST_F(SingletonTest, PlainObjectIsCreatedOnceAndInitializedOnce) {
    PlainService::constructed = 0;
    auto first = Singleton::Get<PlainService>();
    auto second = Singleton::Get<PlainService>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(PlainService::constructed, 1);
    EXPECT_EQ(first->initializeCalls, 1);
    EXPECT_TRUE(first->sameDuringInitialize);

    Singleton::RemoveAll();
    auto third = Singleton::Get<PlainService>();
    // The variable first still owns the old instance, so its address cannot be reused and the
    // inequality proves that a new object was made.
    EXPECT_NE(third, first);
    EXPECT_EQ(PlainService::constructed, 2);
    EXPECT_EQ(first->initializeCalls, 1) << "the old instance lives on for whoever still holds it";
}

TEST_F(SingletonTest, TypeItCannotMakeIsNotSupported) {
    try {
        Singleton::Get<AbstractService>();
        FAIL() << "expected NotSupportedError";
    } catch (const VantorCore::NotSupportedError& e) {
        EXPECT_EQ(std::string(e.what()), VantorCore::TypeExtensions::TypeName<AbstractService>() +
                                             " cannot be created in Singleton module.");
        // The comparison above builds its expected text with the same TypeName, so it would hold
        // for a wrong name as well. This check pins the class name and leaves room for namespace
        // text around it.
        EXPECT_NE(std::string(e.what()).find("AbstractService"), std::string::npos);
    }
}

TEST_F(SingletonTest, ImplementationsComeInRegistrationOrderAndAreMadeOnce) {
    Recorder::order.clear();
    // Registered as C, A, B, which is not alphabetical, so a list sorted by name would fail the
    // checks below.
    Singleton::RegisterImplementations<VantorCore::IGameManagerEventBinder, BinderC, BinderA, BinderB>();
    auto first = Singleton::GetImplementationsOf<VantorCore::IGameManagerEventBinder>();
    auto second = Singleton::GetImplementationsOf<VantorCore::IGameManagerEventBinder>();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first, second);
    EXPECT_NE(dynamic_cast<BinderC*>(first[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<BinderA*>(first[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<BinderB*>(first[2].get()), nullptr);
    EXPECT_EQ(dynamic_cast<BinderC*>(first[0].get())->initializeCalls, 1);
    EXPECT_EQ(dynamic_cast<BinderA*>(first[1].get())->initializeCalls, 1);
    // Initialize follows the registration order too. B is missing because BinderB does not
    // implement IInitializable.
    EXPECT_EQ(Recorder::order, (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(Singleton::RegisteredTypesOf<VantorCore::IGameManagerEventBinder>(),
              (std::vector<std::type_index>{typeid(BinderC), typeid(BinderA), typeid(BinderB)}));

    Singleton::RemoveAll();
    auto third = Singleton::GetImplementationsOf<VantorCore::IGameManagerEventBinder>();
    ASSERT_EQ(third.size(), 3u);
    EXPECT_NE(third[0], first[0]) << "after RemoveAll a new set is made from the same table";
    // RemoveAll does not touch the registration table, so an empty list is registered to keep
    // these binders out of later tests.
    Singleton::RegisterImplementations<VantorCore::IGameManagerEventBinder>({});
}

// ---- the object registry -------------------------------------------------------------------

class Actor : public Engine::Component, public VantorCore::IVantorObject {
public:
    int32_t InstanceID() const override { return id; }
    void OnEnable() override {
        // Must come before AddObj, which files the actor under InstanceID(); otherwise the first
        // entry would sit under 0. The id is that of the game object, so lookups use the object's
        // id.
        id = GetGameObject().GetInstanceID();
        VantorCore::VantorObjectHelper::AddObj(*this);
    }
    void OnDisable() override { VantorCore::VantorObjectHelper::RemoveObj(*this); }
    int32_t id = 0;
};

TEST_F(SingletonTest, ObjectRegistryFindsActorsByInstanceId) {
    using VantorCore::VantorObjectHelper;
    VantorObjectHelper::ClearAll();
    std::vector<std::pair<bool, int32_t>> events;
    auto added = VantorObjectHelper::OnAddObject().Connect(
        [&](std::type_index, int32_t id) { events.emplace_back(true, id); });
    // The signal is raised while the entry is still in place, so a listener can look the actor up
    // one last time by the id it is given.
    auto removed = VantorObjectHelper::OnRemoveObject().Connect([&](std::type_index t, int32_t id) {
        Actor* stillThere = nullptr;
        EXPECT_TRUE(VantorObjectHelper::TryToGetObj<Actor>(id, stillThere)) << "raised before removal";
        EXPECT_EQ(t, std::type_index(typeid(Actor)));
        events.emplace_back(false, id);
    });

    // Starts at -1 so that the 0 below must have been written by the call, even though it returns
    // false.
    int count = -1;
    EXPECT_FALSE(VantorObjectHelper::TryToGetObjCount<Actor>(count));
    EXPECT_EQ(count, 0);

    Engine::GameObject* go = world->CreateObject("Ball");
    Actor* actor = go->AddComponent<Actor>();
    const int32_t id = go->GetInstanceID();
    Actor* found = nullptr;
    ASSERT_TRUE(VantorObjectHelper::TryToGetObj<Actor>(id, found));
    EXPECT_EQ(found, actor);
    VantorObjectHelper::AddObj(*actor);  // already there: nothing happens
    EXPECT_TRUE(VantorObjectHelper::TryToGetObjCount<Actor>(count));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(VantorObjectHelper::TryToGetObj<Actor>(id + 1000, found));

    go->SetActive(false);
    EXPECT_FALSE(VantorObjectHelper::TryToGetObj<Actor>(id, found));
    std::vector<Actor*> list;
    // True with an empty list: the type stays known after its last actor leaves, unlike the false
    // returned above before the first one was added.
    EXPECT_TRUE(VantorObjectHelper::TryToGetObjList<Actor>(list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(events, (std::vector<std::pair<bool, int32_t>>{{true, id}, {false, id}}));
    // The handlers capture locals by reference and the signals outlive this test, so both are
    // disconnected before the locals go.
    added.Disconnect();
    removed.Disconnect();
    VantorObjectHelper::ClearAll();
}

TEST_F(SingletonTest, ActorDestroyedWithoutUnregisteringReadsAsAbsent) {
    using VantorCore::VantorObjectHelper;
    VantorObjectHelper::ClearAll();
    // Has no OnDisable, so nothing removes its entry when the object dies. The registry itself has
    // to notice that the component is gone.
    struct Bare : Engine::Component, VantorCore::IVantorObject {
        int32_t InstanceID() const override { return 77; }
    };
    Engine::GameObject* go = world->CreateObject("Bare");
    VantorObjectHelper::AddObj(*go->AddComponent<Bare>());
    Bare* found = nullptr;
    EXPECT_TRUE(VantorObjectHelper::TryToGetObj<Bare>(77, found));
    int count = -1;
    EXPECT_TRUE(VantorObjectHelper::TryToGetObjCount<Bare>(count));
    EXPECT_EQ(count, 1);
    Engine::Destroy(go);
    world->Frame(1.0f / 60.0f);
    EXPECT_FALSE(VantorObjectHelper::TryToGetObj<Bare>(77, found));
    // The pointer was set by the earlier hit, so the null shows that a miss overwrites the out
    // parameter.
    EXPECT_EQ(found, nullptr);
    // The count says what the lookups return: the dead entry is still in the table, but not counted.
    std::vector<Bare*> list;
    EXPECT_TRUE(VantorObjectHelper::TryToGetObjList<Bare>(list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(VantorObjectHelper::TryToGetObjCount<Bare>(count));
    EXPECT_EQ(count, 0);
    VantorObjectHelper::ClearAll();
}

// A forgotten registration is reported, and nothing empty is cached in its place: registering
// afterwards still takes effect.
TEST_F(SingletonTest, UnregisteredImplementationListIsReportedAndNotCached) {
    struct IProbe {
        virtual ~IProbe() = default;
    };
    struct Probe : IProbe {};
    std::vector<std::string> errors;
    Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view message) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(message);
    });
    EXPECT_TRUE(Singleton::GetImplementationsOf<IProbe>().empty());
    // The sink refers to the local errors, so it is taken off before the ASSERT below, which can
    // return early.
    Engine::Log::ResetSink();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no implementations of"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("IProbe"), std::string::npos) << errors[0];
    Singleton::RegisterImplementations<IProbe, Probe>();
    EXPECT_EQ(Singleton::GetImplementationsOf<IProbe>().size(), 1u);
    // Registration and cached objects are separate: the empty list clears the table and RemoveAll
    // drops the Probe just made.
    Singleton::RegisterImplementations<IProbe>({});
    Singleton::RemoveAll();
}

}  // namespace
}  // namespace GameCoreTests
