// Searches by type answer what dynamic_cast would, whichever way the type is related to Component.
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace Engine;

namespace {

// Abstract, so it is only ever found through a derived type: a search for it has to match by base
// class, not by exact type.
struct Shape : Component {
    virtual int Corners() const = 0;
};
struct Square final : Shape {
    int Corners() const override { return 4; }
};
// Not final, unlike Square. A search for Triangle must also accept the RightTriangle below, so
// comparing exact types is not enough.
struct Triangle : Shape {
    int Corners() const override { return 3; }
};
struct RightTriangle final : Triangle {};
// An interface beside Component, as game code looks up managers by the interface they offer.
struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string Greet() const = 0;
};
// Greeter is a second base with its own place inside the object, so going from Component to
// Greeter has to shift the pointer, not just reinterpret it.
struct Host final : Component, Greeter {
    std::string Greet() const override { return "hello"; }
};
struct Plain final : Component {};

template <class T>
T* Expected(Component* c) {
    // The reference answer: it also crosses from Component to an unrelated base such as Greeter,
    // and gives null when the object has no such part.
    return dynamic_cast<T*>(c);
}

TEST(ComponentType, AsAnswersWhatDynamicCastAnswersForEveryPairOfTypes) {
    World world;
    GameObject* go = world.CreateObject("Holder");
    // One component of each concrete type plus the object's own Transform, so every search type
    // meets both matches and misses. The order matters below, where index 3 is the Host.
    std::vector<Component*> all = {go->AddComponent<Square>(), go->AddComponent<Triangle>(),
                                   go->AddComponent<RightTriangle>(), go->AddComponent<Host>(),
                                   go->AddComponent<Plain>(), &go->GetTransform()};
    // Twice: the first answer is worked out, the second remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (Component* c : all) {
            EXPECT_EQ(c->As<Shape>(), Expected<Shape>(c));
            EXPECT_EQ(c->As<Square>(), Expected<Square>(c));
            EXPECT_EQ(c->As<Triangle>(), Expected<Triangle>(c));
            EXPECT_EQ(c->As<RightTriangle>(), Expected<RightTriangle>(c));
            EXPECT_EQ(c->As<Greeter>(), Expected<Greeter>(c));
            EXPECT_EQ(c->As<Host>(), Expected<Host>(c));
            EXPECT_EQ(c->As<Plain>(), Expected<Plain>(c));
            EXPECT_EQ(c->As<Transform>(), Expected<Transform>(c));
            EXPECT_EQ(c->As<Component>(), c);
        }
    }
    ASSERT_NE(all[3]->As<Greeter>(), nullptr);
    EXPECT_EQ(all[3]->As<Greeter>()->Greet(), "hello") << "the interface part, not the component's start";
}

TEST(ComponentType, GetComponentFindsTheFirstMatchAndSkipsDestroyedOnes) {
    World world;
    GameObject* go = world.CreateObject("Holder");
    auto* triangle = go->AddComponent<Triangle>();
    auto* right = go->AddComponent<RightTriangle>();
    auto* square = go->AddComponent<Square>();
    auto* host = go->AddComponent<Host>();
    EXPECT_EQ(go->GetComponent<Shape>(), triangle);
    EXPECT_EQ(go->GetComponent<RightTriangle>(), right);
    EXPECT_EQ(go->GetComponent<Square>(), square);
    EXPECT_EQ(go->GetComponent<Greeter>(), static_cast<Greeter*>(host));
    EXPECT_EQ(go->GetComponent<Plain>(), nullptr);
    // Matches come in the order the components were added, with the derived type included.
    EXPECT_EQ(go->GetComponents<Triangle>(), (std::vector<Triangle*>{triangle, right}));
    // No frame runs between this call and the searches. Of the three shapes, right and square
    // remain, hence the count of 2.
    Destroy(triangle);
    EXPECT_EQ(go->GetComponent<Shape>(), right) << "a destroyed component leaves searches at once";
    EXPECT_EQ(go->GetComponents<Shape>().size(), 2u);
}

}  // namespace
