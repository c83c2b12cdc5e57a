/*
 * Tests a LevelManager on its own, without a game manager or a save. MakeManager registers the
 * templates and fills the ordered and the random list; the phase flag then decides which list an
 * index refers to. Loading replaces the current level, raises an event on either side and records
 * the index in a queue of recent levels. The tests cover that path, the choice of the next index
 * in both phases, and indices or lists that are out of range or empty.
 */
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/math/Random.h"
#include "game/core/LevelManager.h"
#include "game/core/Singleton.h"

namespace GameCoreTests {
namespace {

class LevelManagerTest : public CoreFixture {
protected:
    // Registers the names before the lists are moved away. It may be called several times in one
    // test, and each call adds another manager to the same world.
    Game::LevelManager* MakeManager(std::vector<std::string> ordered, std::vector<std::string> random) {
        RegisterLevels(ordered);
        RegisterLevels(random);
        auto* manager = world->CreateObject("Levels")->AddComponent<Game::LevelManager>();
        manager->SetLevelList(std::move(ordered));
        manager->SetRandomLevelList(std::move(random));
        return manager;
    }
    static std::string Loaded(const Game::LevelManager& m) {
        return m.CurrentLevel() ? m.CurrentLevel()->GetGameObject().Name() : std::string("<none>");
    }
};

TEST_F(LevelManagerTest, LoadReplacesTheLevelAndRaisesBothEvents) {
    auto* m = MakeManager({"Lv/A", "Lv/B"}, {"Lv/R"});
    std::vector<std::string> events;
    // The level's name is read while the event runs, which shows that the old level is still the
    // current one at that moment.
    auto before = m->OnBeforeLevelLoad.Connect([&](Engine::Component&) { events.push_back("before " + Loaded(*m)); });
    auto after = m->OnAfterLevelLoad.Connect([&](Engine::Component&, const VantorCore::AfterLevelLoadEventArgs& a) {
        events.push_back("after " + a.CurrentLevelMono->GetGameObject().Name());
    });
    m->LoadLevel(0);
    Engine::GameObject* first = m->CurrentLevel() ? &m->CurrentLevel()->GetGameObject() : nullptr;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Position(), Engine::Vec3(0.0f));
    m->LoadLevel(7);  // beyond the list: the last level
    EXPECT_EQ(events, (std::vector<std::string>{"before <none>", "after Lv/A", "before Lv/A", "after Lv/B"}));
    // No frame has run since the second load, so the old object is only marked for destruction and
    // can still be asked.
    EXPECT_TRUE(first->IsDestroying());
    EXPECT_EQ(world->FindAll<TestLevel>().size(), 1u) << "the old level left the searches at once";
}

// The queue drops its oldest entry when full: 0, 1, 2, 3 with capacity 3 leaves 1, 2, 3. An index
// already in the queue changes nothing; loading 2 again would give 1, 3, 2 if it were moved to the
// end. Capacity 0 keeps no entries.
TEST_F(LevelManagerTest, RecentIndexQueue) {
    struct Case {
        int capacity;
        std::vector<int> loads;
        std::deque<int> expected;
    };
    const std::vector<Case> table = {
        {3, {0, 1, 2, 3}, {1, 2, 3}},
        {3, {0, 1, 2, 3, 2}, {1, 2, 3}},
        {3, {0, 0, 1}, {0, 1}},
        {1, {4, 5, 6}, {6}},
        {0, {0, 1, 2}, {}},
    };
    auto* m = MakeManager({"Q/0", "Q/1", "Q/2", "Q/3", "Q/4", "Q/5", "Q/6"}, {"Q/R"});
    for (const auto& c : table) {
        // All rows share one manager, so the queue left by the previous row has to be emptied
        // first.
        m->SetPreviousLevelList({});
        m->SetPreviousLevelCount(c.capacity);
        for (int index : c.loads) m->LoadLevel(index);
        EXPECT_EQ(m->PreviousLevelList(), c.expected) << "capacity " << c.capacity;
    }
}

TEST_F(LevelManagerTest, RandomPhaseCyclesInListOrder) {
    auto* m = MakeManager({"C/0"}, {"C/R0", "C/R1", "C/R2"});
    m->SetIsRandom(true);
    // The step adds one before it wraps, so starting from -1 makes 0 the first index seen.
    m->SetCurrentLevelIndex(-1);
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        m->SetRandomLevelIndex();
        seen.push_back(m->CurrentLevelIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(LevelManagerTest, CurrentIndexIsClampedAgainstTheListOfThePhase) {
    // More random levels than ordered ones: an index into the random list must survive the clamp,
    // or the player would replay one random level for ever.
    auto* m = MakeManager({"P/0", "P/1"}, {"P/R0", "P/R1", "P/R2", "P/R3", "P/R4"});
    struct Case {
        bool random;
        int index;
        int expected;
    };
    // Only the upper end is clamped: 5 becomes 1 among two ordered levels and 9 becomes 4 among
    // five random ones. The value -1 passes unchanged, which the random cycle needs as its
    // starting point.
    const std::vector<Case> table = {{false, 1, 1}, {false, 5, 1}, {true, 3, 3}, {true, 4, 4},
                                     {true, 9, 4},  {false, -1, -1}, {true, -1, -1}};
    for (const auto& c : table) {
        // The phase comes first, since it selects the list whose length limits the index.
        m->SetIsRandom(c.random);
        m->SetCurrentLevelIndex(c.index);
        EXPECT_EQ(m->CurrentLevelIndex(), c.expected) << (c.random ? "random " : "ordered ") << c.index;
    }
}

// A negative index is resolved by the load, which picks entry 0 of the phase's list and also
// stores 0 as the current index, so later steps continue from a valid position.
TEST_F(LevelManagerTest, NegativeIndexLoadsTheFirstLevelOfItsList) {
    auto* m = MakeManager({"N/0", "N/1"}, {"N/R0", "N/R1"});
    m->SetCurrentLevelIndex(-4);
    m->LoadLevel(-4);
    EXPECT_EQ(Loaded(*m), "N/0");
    EXPECT_EQ(m->CurrentLevelIndex(), 0);

    m->SetIsRandom(true);
    m->SetCurrentLevelIndex(-7);
    m->LoadLevel(-7);
    EXPECT_EQ(Loaded(*m), "N/R0");
    EXPECT_EQ(m->CurrentLevelIndex(), 0);
}

// With no random levels the pick comes from the ordered list, leaving out the tutorial levels and
// the current one. Four levels, one tutorial and current 2 leave 1 and 3. Two levels, one tutorial
// and current 1 leave none, so the current index is returned. A tutorial count of -2 acts like 0.
TEST_F(LevelManagerTest, EmptyRandomListNeitherYieldsMinusOneNorLoopsForEver) {
    struct Case {
        int ordered;
        int tutorial;
        int current;
        bool anyOther;  // whether another ordered level is available to pick
    };
    const std::vector<Case> table = {
        {1, 0, 0, false}, {2, 1, 1, false}, {3, 5, 1, false}, {3, 3, 2, false}, {4, 1, 2, true}, {3, -2, 0, true},
    };
    // A fixed seed makes the draws the same in each run.
    Engine::Random::InitState(42);
    int made = 0;
    for (const auto& c : table) {
        std::vector<std::string> names;
        // The row number is part of the name, so templates of different rows in the same world do
        // not clash.
        for (int i = 0; i < c.ordered; ++i) names.push_back("E" + std::to_string(made) + "/" + std::to_string(i));
        ++made;
        auto* m = MakeManager(names, {});
        m->SetTutorialLevelCount(c.tutorial);
        m->SetCurrentLevelIndex(c.current);
        // One draw could avoid a forbidden index by luck, so each row is drawn twenty times.
        for (int draw = 0; draw < 20; ++draw) {
            const int picked = m->RandomizeLevelIndex();
            ASSERT_GE(picked, 0);
            ASSERT_LT(picked, c.ordered);
            if (c.anyOther) {
                EXPECT_NE(picked, c.current);
                EXPECT_GE(picked, std::max(c.tutorial, 0));
            } else {
                EXPECT_EQ(picked, c.current);
            }
            EXPECT_EQ(m->CurrentLevelIndex(), c.current) << "the pick is not stored";
        }
        // Unlike RandomizeLevelIndex, this call stores its pick, so the current index is checked
        // afterwards.
        m->SetRandomLevelIndex();
        EXPECT_GE(m->CurrentLevelIndex(), 0);
        EXPECT_LT(m->CurrentLevelIndex(), c.ordered);
        EXPECT_NE(m->ValidateLevelLists().find("randomLevelList is empty"), std::string::npos);
    }
}

TEST_F(LevelManagerTest, ValidationNamesEmptyListsAndUnknownTemplates) {
    auto* m = MakeManager({"V/0"}, {"V/R0"});
    EXPECT_EQ(m->ValidateLevelLists(), "");
    m->SetLevelList({});
    m->SetRandomLevelList({"V/R0", "V/Missing"});
    // Each problem gets its own line, with no line break after the last. The entry is named by its
    // position, and "V/R0" at position 0 is known and so not mentioned.
    EXPECT_EQ(m->ValidateLevelLists(),
              "levelList is empty; it needs at least one level template\n"
              "randomLevelList[1]: no level template named \"V/Missing\"");
}

TEST_F(LevelManagerTest, NextLevelPastTheOrderedListIsAnArgumentError) {
    auto* m = MakeManager({"X/0", "X/1"}, {"X/R"});
    // No index has been set, so the manager starts at 0 and the next level is 1.
    m->LoadNextLevel();
    EXPECT_EQ(Loaded(*m), "X/1");
    try {
        m->LoadNextLevel();
        FAIL() << "expected an argument error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "There is no next level.");
    }
    m->SetPlaySpecificLevel(true);
    m->SetLevelToPlay(0);
    // The specific level is chosen before the end of the list is checked, so the call that has
    // just thrown now succeeds.
    m->LoadNextLevel();
    EXPECT_EQ(Loaded(*m), "X/0");
}

}  // namespace
}  // namespace GameCoreTests
