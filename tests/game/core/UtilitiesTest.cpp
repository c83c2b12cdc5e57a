/*
 * Checks small helpers of the core: list insertion, shuffling and picking, bounded random values,
 * questions about types, a rewritten curve and the start of managers from prefabs. The random
 * tests seed the engine's generator first, so that runs are repeatable. The manager test runs in
 * the world fixture, where each manager adds its object's name to a static list when it is
 * initialized, and the order of that list is what gets compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/math/Random.h"
#include "game/core/ComponentInitializer.h"
#include "game/core/GeneralHelper.h"
#include "game/core/IManager.h"
#include "game/core/ListExtensions.h"
#include "game/core/ManagerHandler.h"
#include "game/core/RandomExtension.h"
#include "game/core/TypeExtensions.h"

namespace GameCoreTests {
namespace {

using namespace VantorCore::ListExtensions;

TEST(ListExtensionsTest, Insertions) {
    std::vector<int> list{1, 2, 3};
    VtAddAfterOf(list, 2, 9);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 9, 3}));
    // The same list is carried from step to step, so each expected value also contains the earlier
    // insertions.
    VtAddBeforeOf(list, 1, 8);
    EXPECT_EQ(list, (std::vector<int>{8, 1, 2, 9, 3}));
    VtAddToFront(list, 7);
    EXPECT_EQ(list, (std::vector<int>{7, 8, 1, 2, 9, 3}));
    VtAddAfterOf(list, 42, 6);  // absent: after "index -1", the front
    EXPECT_EQ(list.front(), 6);
    // An absent item is handled differently here than by VtAddAfterOf: the call throws and does
    // not pick a place.
    EXPECT_THROW(VtAddBeforeOf(list, 42, 5), std::invalid_argument);
}

TEST(ListExtensionsTest, ShuffleKeepsTheItemsAndLeavesTinyListsAlone) {
    Engine::Random::InitState(7);
    // With no item or one item there is a single possible order, so the list has to come back
    // unchanged.
    for (std::vector<int> tiny : {std::vector<int>{}, std::vector<int>{5}}) {
        const auto before = tiny;
        VtShuffle(tiny);
        EXPECT_EQ(tiny, before);
    }
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    bool moved = false;
    // One shuffle may give back the starting order by chance, so moved gathers the result of five
    // rounds. The list starts in ascending order, so sorting the shuffled copy must restore it
    // exactly; a lost or doubled item would show.
    for (int round = 0; round < 5; ++round) {
        auto copy = list;
        VtShuffle(copy);
        moved = moved || copy != list;
        std::sort(copy.begin(), copy.end());
        EXPECT_EQ(copy, list);
    }
    EXPECT_TRUE(moved);
}

TEST(ListExtensionsTest, RandomItemComesFromTheListAndRemoveTakesIt) {
    Engine::Random::InitState(3);
    std::vector<std::string> list{"a", "b", "c"};
    const std::string picked = VtRandomItem(list);
    EXPECT_NE(std::find(list.begin(), list.end(), picked), list.end());
    const std::string removed = VtRandomItemRemove(list);
    // Three items less one: VtRandomItem has only read the list, and VtRandomItemRemove took one
    // out.
    EXPECT_EQ(list.size(), 2u);
    // This check needs distinct items. With a duplicate in the list the removed value could still
    // be found.
    EXPECT_EQ(std::find(list.begin(), list.end(), removed), list.end());
    std::vector<int> empty;
    EXPECT_THROW(VtRandomItem(empty), std::out_of_range);
}

TEST(RandomExtensionTest, BoundsAreHonoured) {
    Engine::Random::InitState(11);
    bool sawUpper = false;
    // For the range 2 to 4, false leaves the upper bound out (2 or 3) and true lets it come up (2,
    // 3 or 4). sawUpper makes sure that 4 really occurs among the 200 draws and is not merely
    // allowed.
    for (int i = 0; i < 200; ++i) {
        int32_t exclusive = 0, inclusive = 0;
        VantorCore::RandomExtension::VtGetRandomInt(exclusive, 2, 4, false);
        VantorCore::RandomExtension::VtGetRandomInt(inclusive, 2, 4, true);
        EXPECT_TRUE(exclusive == 2 || exclusive == 3);
        EXPECT_TRUE(inclusive >= 2 && inclusive <= 4);
        sawUpper = sawUpper || inclusive == 4;
        float f = 0;
        VantorCore::RandomExtension::VtGetRandomFloat(f, -1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
    }
    EXPECT_TRUE(sawUpper);
    enum class Three { A, B, C };
    // The second template argument is the number of enumerators, 3 for A, B and C, so it has to
    // follow the enum when one is added.
    const Three e = VantorCore::RandomExtension::VtGetRandomEnum<Three, 3>();
    EXPECT_TRUE(e == Three::A || e == Three::B || e == Three::C);
}

TEST(TypeExtensionsTest, KindsOfTypes) {
    struct Plain {};
    // Declaring a constructor with a parameter removes the implicit default one, which is what
    // sets this type apart from Plain.
    struct NeedsArgs {
        explicit NeedsArgs(int) {}
    };
    EXPECT_TRUE(VantorCore::TypeExtensions::IsSceneBehaviour<TestLevel>);
    EXPECT_TRUE(VantorCore::TypeExtensions::IsSceneObject<Engine::GameObject>);
    EXPECT_FALSE(VantorCore::TypeExtensions::IsSceneBehaviour<Engine::GameObject>);
    EXPECT_TRUE(VantorCore::TypeExtensions::IsPlainObject<Plain>);
    EXPECT_FALSE(VantorCore::TypeExtensions::IsPlainObject<NeedsArgs>);
    EXPECT_FALSE(VantorCore::TypeExtensions::IsPlainObject<VantorCore::IManager>);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument. The derived type comes first, so swapping the two gives false.
    EXPECT_TRUE((VantorCore::TypeExtensions::CheckIfImplements<TestLevel, VantorCore::LevelMono>));
    EXPECT_FALSE((VantorCore::TypeExtensions::CheckIfImplements<VantorCore::LevelMono, TestLevel>));
}

TEST(GeneralHelperTest, SetCurveReplacesBothKeys) {
    Engine::Curve curve = Engine::Curve::Linear(0.0f, 5.0f, 10.0f, 6.0f);
    Game::GeneralHelper::SetCurve(curve, 1.0f, 3.0f, 200.0f);
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Keys()[0].value, 1.0f);
    EXPECT_FLOAT_EQ(curve.Keys()[1].time, 200.0f);
    EXPECT_FLOAT_EQ(curve.Keys()[1].value, 3.0f);
    // Halfway, at 100 of 200, the value is (1 + 3) / 2 = 2. Past the last key, at 500, the curve
    // stays at that key's value, 3.
    EXPECT_NEAR(curve.Evaluate(100.0f), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(curve.Evaluate(500.0f), 3.0f);
}

// ---- the manager handler ------------------------------------------------------------------------

struct InitLog {
    // Static because the managers are created inside prefab builders, which have no log to hand
    // them. It keeps its content between tests, so a test must clear it first.
    static inline std::vector<std::string> calls;
};
class NamedManager : public Engine::Component, public VantorCore::IManager {
public:
    void Init() override {
        initialized = true;
        InitLog::calls.push_back(GetGameObject().Name());
    }
    bool IsInit() const override { return initialized; }

private:
    bool initialized = false;
};

struct Container : VantorCore::IManagerContainer {
    std::vector<std::string> names;
    std::vector<std::string> GetManagers() const override { return names; }
};

using ManagerHandlerTest = CoreFixture;

TEST_F(ManagerHandlerTest, InstantiatesEachTemplateAndInitsItsManagersInHierarchyOrder) {
    InitLog::calls.clear();
    RegisterPrefab("Mgr/First", [](Engine::GameObject& root) {
        root.AddComponent<NamedManager>();
        // The child has a manager of its own, so this one template leads to two Init calls, the
        // parent's before the child's.
        Engine::GameObject* child = root.GetScene()->CreateObject("Mgr/First/Child", &root.GetTransform());
        child->AddComponent<NamedManager>();
    });
    RegisterPrefab("Mgr/Second", [](Engine::GameObject& root) { root.AddComponent<NamedManager>(); });
    auto container = std::make_shared<Container>();
    // The order differs from the order of registration and one name has no prefab. The managers
    // must follow this list, and the missing name must not keep Mgr/First from being created.
    container->names = {"Mgr/Second", "Mgr/Missing", "Mgr/First"};
    Engine::GameObject* handlerObject = world->CreateObject("Handler");
    // The container has to be set before the first frame, because that is when the handler creates
    // the templates.
    handlerObject->AddComponent<VantorCore::ManagerHandler>()->SetResourceContainer(container);
    world->Frame(1.0f / 60.0f);
    EXPECT_EQ(InitLog::calls, (std::vector<std::string>{"Mgr/Second", "Mgr/First", "Mgr/First/Child"}));
    // Three names give two children: Mgr/Missing adds none, and Mgr/First/Child sits under
    // Mgr/First.
    EXPECT_EQ(handlerObject->GetTransform().Children().size(), 2u);
    auto* own = VantorCore::ComponentInitializer::SetInitialComponent<NamedManager>(*handlerObject);
    // The second call must return the component from the first one and not add another.
    EXPECT_EQ(VantorCore::ComponentInitializer::SetInitialComponent<NamedManager>(*handlerObject), own);
}

}  // namespace
}  // namespace GameCoreTests
