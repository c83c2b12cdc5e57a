/*
 * Checks how searches, activation and parenting behave on one small object tree that the fixture
 * rebuilds for each test. Every object carries a Recorder tagged with the object's own name, so a
 * search result can be compared as a list of tags, in order. Root B is switched off last, which
 * gives each search an inactive branch to skip or, when asked, to include. The tests then reorder,
 * reparent or deactivate parts and search again.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Recorder;

namespace {

// Keeps the order of the list, since the tests compare order as well as content. Every pointer
// must be non-null.
std::vector<std::string> Tags(const std::vector<Recorder*>& list) {
    std::vector<std::string> out;
    for (auto* r : list) out.push_back(r->tag);
    return out;
}

// Root A (children A1 (child A1a), A2), root B inactive (child B1), root C.
class HierarchyTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = Make("A", nullptr);
        a1 = Make("A1", a);
        a1a = Make("A1a", a1);
        a2 = Make("A2", a);
        b = Make("B", nullptr);
        b1 = Make("B1", b);
        c = Make("C", nullptr);
        // Only B's own switch is turned off; B1 is inactive through its parent.
        b->SetActive(false);
    }
    GameObject* Make(const std::string& name, GameObject* parent) {
        GameObject* go = world.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        go->AddComponent<Recorder>(name);
        return go;
    }
    World world;
    GameObject *a, *a1, *a1a, *a2, *b, *b1, *c;
};

TEST_F(HierarchyTest, FindReturnsTheFirstActiveInHierarchyOrder) {
    EXPECT_EQ(world.Find<Recorder>()->tag, "A");
    a->SetActive(false);
    EXPECT_EQ(world.Find<Recorder>()->tag, "C") << "inactive hierarchies are skipped";
    // With inactive objects included, A comes first again because it is still the first root.
    EXPECT_EQ(world.Find<Recorder>(true)->tag, "A");
    EXPECT_EQ(world.Find<EngineTest::Quiet>(), nullptr);
}

TEST_F(HierarchyTest, FindAllAndChildrenSearchesKeepHierarchyOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Tags(world.FindAll<Recorder>()), (V{"A", "A1", "A1a", "A2", "C"}));
    EXPECT_EQ(Tags(world.FindAll<Recorder>(true)), (V{"A", "A1", "A1a", "A2", "B", "B1", "C"}));
    EXPECT_EQ(Tags(a->GetComponentsInChildren<Recorder>()), (V{"A", "A1", "A1a", "A2"}));
    // Into a kept list: what it held before goes, the order is the same.
    std::vector<Recorder*> kept{c->GetComponent<Recorder>()};
    // The list starts with C's recorder, so a search that appended would give five entries, not
    // four.
    a->GetComponentsInChildren(kept);
    EXPECT_EQ(Tags(kept), (V{"A", "A1", "A1a", "A2"}));
    b->GetComponentsInChildren(kept);
    EXPECT_TRUE(kept.empty()) << "an inactive hierarchy gives nothing";
    b->GetComponentsInChildren(kept, true);
    EXPECT_EQ(Tags(kept), (V{"B", "B1"}));
    // The upward search starts at the object itself, then goes from the nearest parent to the
    // root.
    EXPECT_EQ(Tags(a1a->GetComponentsInParent<Recorder>()), (V{"A1a", "A1", "A"}));
    EXPECT_EQ(a1a->GetComponentInParent<Recorder>()->tag, "A1a");
    EXPECT_EQ(b1->GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(b1->GetComponentInParent<Recorder>(true)->tag, "B1");
    EXPECT_EQ(b->GetComponentInChildren<Recorder>(), nullptr);
}

TEST_F(HierarchyTest, SiblingOrderDrivesSearchOrder) {
    // A1a follows A1 because a whole subtree is visited before the next sibling.
    a2->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(Tags(a->GetComponentsInChildren<Recorder>()),
              (std::vector<std::string>{"A", "A2", "A1", "A1a"}));
    EXPECT_EQ(a2->GetTransform().GetSiblingIndex(), 0);
    // Index 0 among the roots puts C ahead of A, although C was created last.
    c->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(world.Find<Recorder>()->tag, "C");
}

TEST_F(HierarchyTest, ReparentingMovesActivationWithIt) {
    auto* r = a1->GetComponent<Recorder>();
    // A1's own switch stays on; the inactive new parent alone turns it off.
    a1->GetTransform().SetParent(&b->GetTransform());
    EXPECT_FALSE(a1->ActiveInHierarchy());
    EXPECT_FALSE(r->IsActiveAndEnabled());
    a1->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(a1->ActiveInHierarchy());
    // A detached object joins the end of the root list, here after C.
    EXPECT_EQ(world.ActiveScene().RootObjects().back(), a1);
    // A cycle is refused.
    a->GetTransform().SetParent(&a2->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
}

TEST_F(HierarchyTest, TransformFindWalksNamedPaths) {
    EXPECT_EQ(a->GetTransform().Find("A1/A1a"), &a1a->GetTransform());
    EXPECT_EQ(a->GetTransform().Find("A2"), &a2->GetTransform());
    EXPECT_EQ(a->GetTransform().Find("A1/Nope"), nullptr);
    EXPECT_EQ(world.ActiveScene().FindObject("A1a"), a1a);
    // A1a is found by bare name at any depth, but B1 is passed over because B is inactive.
    EXPECT_EQ(world.ActiveScene().FindObject("B1"), nullptr);
}

TEST_F(HierarchyTest, InstanceIdsAreUnique) {
    std::set<int32_t> ids;
    for (GameObject* go : {a, a1, a1a, a2, b, b1, c}) {
        ids.insert(go->GetInstanceID());
        ids.insert(go->GetComponent<Recorder>()->GetInstanceID());
    }
    // Seven objects and seven recorders share one id space, hence 14 different values.
    EXPECT_EQ(ids.size(), 14u);
}

}  // namespace
