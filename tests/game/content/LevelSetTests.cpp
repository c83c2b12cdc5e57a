// The shipped level set and the level lists: every file valid, the lists resolve, each level is
// winnable along a greedy path and lasts 25 to 45 s; and a broken folder is refused as a whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include "game/content/ContentTuning.h"
#include "game/content/LevelSet.h"
#include "game/content/PathChecker.h"

#ifndef VANTOR_LEVELS_DIR
#error "VANTOR_LEVELS_DIR must name assets/levels"
#endif

namespace {

namespace fs = std::filesystem;

// The first half loads level folders and checks the LevelSet that comes back: the shipped one,
// read once through Shipped() and shared by the ShippedLevels and ShippedLevel tests, and small
// ones written to disk by TempFolder. The second half leaves the loader out: Straight, Obj and
// Forked build LevelData in memory, and WalkGreedyPath or WalkEveryRoute is compared with results
// worked out by hand. Shipped() is first needed before any test body runs, when gtest asks
// AllPrefabs for its parameters, so the set sits in a function-local static and is built on first
// use.
const Game::LevelSet& Shipped() {
    static const Game::LevelSet set = Game::LoadLevelSet(VANTOR_LEVELS_DIR);
    return set;
}

TEST(ShippedLevels, AreAllValid) {
    // All error lines are joined first, so one failed run prints the whole list of faults and not
    // just the first.
    std::string all;
    for (const auto& line : Shipped().ErrorLines()) all += line + "\n";
    EXPECT_TRUE(Shipped().Ok()) << all;
    // ValidateLevelFolder is a second way to the same verdict and reads the folder itself, so it
    // has to agree with the set above.
    EXPECT_TRUE(Game::ValidateLevelFolder(VANTOR_LEVELS_DIR).empty());
}

TEST(ShippedLevels, ListsResolveToLevelPrefabs) {
    const auto& set = Shipped();
    // These minimums also keep the loop below from passing on empty lists.
    EXPECT_GE(set.orderedPrefabs.size(), 10u);
    EXPECT_GE(set.randomPrefabs.size(), 5u);
    for (const auto* list : {&set.orderedPrefabs, &set.randomPrefabs})
        for (const auto& name : *list) {
            EXPECT_TRUE(name.starts_with("Level/")) << name;
            EXPECT_NE(set.Find(name), nullptr) << name << " is listed but not loaded";
        }
}

TEST(ShippedLevels, UseEveryObstacleKindAndObjectKind) {
    std::set<Game::ObstacleKind> obstacles;
    std::set<Game::ObjectKind> kinds;
    bool sideRoadCollectable = false;
    for (const auto& level : Shipped().levels)
        for (const auto& o : level.objects) {
            kinds.insert(o.kind);
            // The obstacle field counts only for objects of kind Obstacle. Inserting it for other
            // kinds would let a field nobody authored stand in for an obstacle that no level uses.
            if (o.kind == Game::ObjectKind::Obstacle) obstacles.insert(o.obstacle);
            sideRoadCollectable = sideRoadCollectable || (o.kind == Game::ObjectKind::Collectable && !o.road.empty());
        }
    EXPECT_EQ(obstacles.size(), static_cast<size_t>(Game::ObstacleKindCount));
    // The 8 is written out by hand, so a ninth kind used in a shipped level fails here until the
    // number is raised.
    EXPECT_EQ(kinds.size(), 8u);  // every kind, the try-on gate too
    EXPECT_TRUE(sideRoadCollectable);
}

// The parameter is a prefab name such as "Level/a", the key that LevelSet::Find takes.
class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, IsWinnableAndLasts25To45SecondsOnEveryRoute) {
    const Game::LevelData* level = Shipped().Find(GetParam());
    ASSERT_NE(level, nullptr);
    const std::vector<Game::PathReport> routes = Game::WalkEveryRoute(*level);
    // Each side road is either taken or passed, which doubles the routes, and each random outcome
    // repeats them all: 2 side roads and 3 outcomes make 4 * 3 = 12. Overlapping side roads cannot
    // both be taken and would lower the count, as OverlappingSideRoadsAreNoRoute shows, so the
    // equality also keeps them out of shipped levels.
    ASSERT_EQ(routes.size(), (size_t{1} << level->sideRoads.size()) * Game::RandomOutcomeCount(*level))
        << "with and without each side road, wherever the random obstacles stand";
    for (const Game::PathReport& r : routes) {
        SCOPED_TRACE("side roads taken: " + std::to_string(r.sideRoadsTaken) + "; " + r.outcome);
        EXPECT_TRUE(r.winnable) << r.failure;
        EXPECT_GT(r.finalLevel, 0);
        // At the 16 m/s used in the hand-made cases below, a run without boosters or side roads
        // needs 400 to 720 m of road to land between 25 and 45 s.
        EXPECT_GE(r.seconds, 25.0);
        EXPECT_LE(r.seconds, 45.0);
        // Boosters and side roads only ever shorten a run.
        EXPECT_LE(r.seconds, level->bonusAt / Game::ContentTuning::BallDefaultSpeed + 1e-6);
    }
}

// What lies on a side road is there to be taken: the route through it collects every pickup on it.
TEST_P(ShippedLevel, EverySideRoadsPickupsAreReachable) {
    const Game::LevelData* level = Shipped().Find(GetParam());
    ASSERT_NE(level, nullptr);
    for (size_t i = 0; i < level->sideRoads.size(); ++i) {
        // The sum adds a bool per object, so it counts the collectables whose road name is this
        // side road's.
        int onRoad = 0;
        for (const auto& o : level->objects)
            onRoad += o.kind == Game::ObjectKind::Collectable && o.road == level->sideRoads[i].name;
        // The last argument is a bit mask of the side roads to take. 1u << i takes road i alone,
        // so a pickup missed on it cannot be hidden by one collected on another.
        const Game::PathReport r = Game::WalkGreedyPath(*level, Game::DefaultPathSettings(), 1u << i);
        ASSERT_TRUE(r.winnable) << level->sideRoads[i].name << ": " << r.failure;
        EXPECT_EQ(r.sideRoadCollected, onRoad) << level->sideRoads[i].name;
        // Without a mask the walk stays on the main road, so a count above 0 here would mean that
        // side road pickups leak into it.
        EXPECT_EQ(Game::WalkGreedyPath(*level).sideRoadCollected, 0);
    }
}

TEST(ShippedLevels, AThirdForkAndThreeLayRails) {
    size_t forks = 0, rails = 0;
    for (const auto& level : Shipped().levels) {
        // Adds 1 for a level with any side road, however many it has, since the bool is what gets
        // summed.
        forks += !level.sideRoads.empty();
        rails += !level.railways.empty();
    }
    // Multiplying instead of dividing avoids rounding down: with 10 levels, 3 forks give 9 and
    // fail, 4 give 12 and pass.
    EXPECT_GE(forks * 3, Shipped().levels.size());
    EXPECT_GE(rails, 3u);
}

// Runs while gtest registers the parameterised tests. An empty result would leave ShippedLevel
// with no cases at all, so the list sizes checked in ListsResolveToLevelPrefabs matter here too.
std::vector<std::string> AllPrefabs() {
    std::vector<std::string> out;
    for (const auto& l : Shipped().levels) out.push_back(l.prefabName);
    return out;
}

// gtest allows only letters, digits and underscores in a parameter's name, so the part up to the
// slash is cut: "Level/a" becomes "a". What remains comes from the level's file name, which
// therefore has to keep to those characters.
INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, ::testing::ValuesIn(AllPrefabs()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param.substr(p.param.find('/') + 1); });

TEST(ShippedLevels, OrderedLevelsGetHarder) {
    // More dangers per level as the ordered list goes on (the first and last thirds compared).
    const auto& set = Shipped();
    // Counts obstacles and enemies. The prefab must name a loaded level, which
    // ListsResolveToLevelPrefabs checks for the ordered list.
    auto hazards = [&](const std::string& prefab) {
        int n = 0;
        for (const auto& o : set.Find(prefab)->objects)
            n += o.kind == Game::ObjectKind::Obstacle || o.kind == Game::ObjectKind::Enemy;
        return n;
    };
    const auto& list = set.orderedPrefabs;
    // Three levels are taken from each end, so fewer than six would put the same level on both
    // sides.
    ASSERT_GE(list.size(), 6u);
    int early = 0, late = 0;
    for (size_t i = 0; i < 3; ++i) {
        early += hazards(list[i]);
        late += hazards(list[list.size() - 1 - i]);
    }
    // Strictly more than double: 10 hazards in the first three levels call for at least 21 in the
    // last three.
    EXPECT_GT(late, early * 2);
}

// A folder written for one test, removed afterwards.
class TempFolder {
public:
    // Must be constructed inside a running test, because current_test_info() is null outside one.
    // The test's name in the path keeps the folders of different tests apart.
    TempFolder() {
        path = fs::temp_directory_path() / ("vantor-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short never reached the destructor, and a level file it left behind
        // would be loaded along with the new ones.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // any load that follows.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
    fs::path path;
};

// The returned pointer leads into one static string and holds until the next call, so use a result
// before asking for another. The tests do so by passing it straight to Write.
const char* GoodLevel(const char* name) {
    static std::string s;
    s = std::string(R"({"name": ")") + name +
        R"(", "playerLevel": {"min": 1, "max": 20}, "road": {"width": 6, "points": [[0,0,0],[0,0,50]]}, "objects": [{"kind": "collectable", "at": 10, "side": 0, "amount": 2}]})";
    return s.c_str();
}

// The file is matched by its ending, so a folder in front of the name does not matter. The path
// must match exactly, and the message needs only to contain the text.
bool HasError(const Game::LevelSet& set, const std::string& fileEnd, const std::string& path, const std::string& text) {
    for (const auto& e : set.errors)
        if (e.file.ends_with(fileEnd) && e.path == path && e.message.find(text) != std::string::npos) return true;
    return false;
}

TEST(LevelFolder, AcceptsAGoodFolder) {
    TempFolder dir;
    dir.Write("a.json", GoodLevel("A"));
    dir.Write("b.json", GoodLevel("B"));
    dir.Write("levels.json", R"({"ordered": ["a"], "random": ["b"]})");
    const auto set = Game::LoadLevelSet(dir.path);
    EXPECT_TRUE(set.Ok()) << (set.errors.empty() ? "" : set.errors.front().ToString());
    // The prefab name is built from the file name, not from the "name" field: a.json is called "A"
    // inside and still becomes "Level/a".
    EXPECT_EQ(set.orderedPrefabs, std::vector<std::string>{"Level/a"});
    EXPECT_EQ(set.randomPrefabs, std::vector<std::string>{"Level/b"});
}

// One folder carries five faults and all must be reported by a single load, so loading may not
// stop at the first.
TEST(LevelFolder, ReportsListAndNameFaults) {
    TempFolder dir;
    dir.Write("a.json", GoodLevel("Same"));
    dir.Write("b.json", GoodLevel("Same"));
    dir.Write("c.json", R"({"name": "C"})");
    dir.Write("levels.json", R"({"ordered": ["a", "zzz", "a"], "random": []})");
    const auto set = Game::LoadLevelSet(dir.path);
    EXPECT_FALSE(set.Ok());
    // The later of the two files is blamed; a.json keeps the name.
    EXPECT_TRUE(HasError(set, "b.json", "name", "duplicate level name"));
    EXPECT_TRUE(HasError(set, "c.json", "road", "missing"));
    EXPECT_TRUE(HasError(set, "levels.json", "ordered[1]", "no "));
    // Index 2 is the second "a"; the first, at index 0, is legitimate.
    EXPECT_TRUE(HasError(set, "levels.json", "ordered[2]", "listed twice"));
    EXPECT_TRUE(HasError(set, "levels.json", "random", "empty list"));
    // Both entry points must report the same number of faults, on a faulty folder as well as on a
    // good one.
    EXPECT_EQ(Game::ValidateLevelFolder(dir.path).size(), set.errors.size());
}

TEST(LevelFolder, ReportsAMissingListAndFolder) {
    TempFolder dir;
    dir.Write("a.json", GoodLevel("A"));
    // The empty path means that the fault belongs to the file as a whole and not to an entry in
    // it.
    EXPECT_TRUE(HasError(Game::LoadLevelSet(dir.path), "levels.json", "", "cannot be read"));
    // A folder that does not exist has to come back as a set that is not Ok; an exception would
    // fail the test.
    EXPECT_FALSE(Game::LoadLevelSet(dir.path / "nowhere").Ok());
}

// The checker itself, on small hand-made levels whose answer is known.
Game::LevelData Straight(std::vector<Game::LevelObject> objects, double length = 400) {
    Game::LevelData l;
    l.roadWidth = 8;
    l.roadLength = length;
    // The run ends where the road does, so a plain 400 m road takes 400 / 16 = 25 s.
    l.bonusAt = length;
    l.objects = std::move(objects);
    return l;
}

Game::LevelObject Obj(Game::ObjectKind kind, double at, float side) {
    Game::LevelObject o;
    o.kind = kind;
    o.at = at;
    o.side = side;
    // A neutral name for messages. A test that checks the wording sets its own, as the random
    // obstacle below does.
    o.path = "objects[?]";
    return o;
}

TEST(PathChecker, FailsWhenTheRoadIsBlocked) {
    auto wall = Obj(Game::ObjectKind::Obstacle, 50, 0);
    wall.obstacle = Game::ObstacleKind::Default;
    // Centred on an 8 m road, the wall covers -4 to 4 and leaves no gap.
    wall.width = 8;
    const auto r = Game::WalkGreedyPath(Straight({wall}));
    EXPECT_FALSE(r.winnable);
    EXPECT_NE(r.failure.find("Default"), std::string::npos) << r.failure;
}

// An obstacle whose place is picked at random is walked at each of its places: here one of them
// closes the only gap a wall leaves, and the walk says which.
TEST(PathChecker, WalksEveryPlaceARandomObstacleCanTake) {
    auto left = Obj(Game::ObjectKind::Obstacle, 50, -2.5f);
    left.obstacle = Game::ObstacleKind::Default;
    left.width = 3;
    auto right = left;
    right.side = 2.5f;
    auto random = Obj(Game::ObjectKind::Obstacle, 50, 0);
    random.path = "objects[2]";
    random.obstacle = Game::ObstacleKind::Default;
    random.width = 2;
    // The fixed walls cover -4 to -1 and 1 to 4, leaving a gap from -1 to 1. At -3 the random
    // piece covers -4 to -2, behind the left wall, and the gap stays open; at 0 it covers -1 to 1
    // and fills it.
    random.sideChoices = {-3.0f, 0.0f};
    const Game::LevelData level = Straight({left, right, random});
    ASSERT_EQ(Game::RandomOutcomeCount(level), 2u);
    std::string described;
    // Outcome 1 is the second entry of sideChoices. The text it writes is the one a route later
    // carries in its outcome field.
    EXPECT_FLOAT_EQ(Game::RandomOutcome(level, 1, &described).objects[2].side, 0.0f);
    EXPECT_EQ(described, "objects[2] at side 0");
    const auto routes = Game::WalkEveryRoute(level);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_TRUE(routes[0].winnable) << routes[0].failure;
    EXPECT_EQ(routes[0].outcome, "objects[2] at side -3");
    EXPECT_FALSE(routes[1].winnable);
    EXPECT_EQ(routes[1].outcome, "objects[2] at side 0");
}

TEST(PathChecker, DiesOnADoorItCannotAfford) {
    auto door = Obj(Game::ObjectKind::Obstacle, 50, 0);
    door.obstacle = Game::ObstacleKind::BreakableDoor;
    // As wide as the road, so the door cannot be passed by and has to be paid for. The failure
    // text tells this end from a blocked road, which names the obstacle.
    door.width = 8;
    door.damageAmount = 5;
    const auto r = Game::WalkGreedyPath(Straight({door}));  // level 1: a hit costs one level
    EXPECT_FALSE(r.winnable);
    EXPECT_NE(r.failure.find("reaches 0"), std::string::npos) << r.failure;
}

TEST(PathChecker, CollectsThenEatsAndAvoidsWhatItCannotEat) {
    auto coin = Obj(Game::ObjectKind::Collectable, 20, 2);
    coin.amount = 5;
    auto weak = Obj(Game::ObjectKind::Enemy, 80, -2.4f);
    // Exactly the level the ball has after the coin, 1 + 5, so an equal number must be enough to
    // eat.
    weak.numberLevel = 6;
    // Without a roll both enemies are met at 80 m, side by side, and the ball has to choose the
    // left one.
    weak.roll = Game::EnemyRoll::None;
    auto strong = Obj(Game::ObjectKind::Enemy, 80, 2.4f);
    strong.numberLevel = 50;
    strong.roll = Game::EnemyRoll::None;
    const auto r = Game::WalkGreedyPath(Straight({coin, weak, strong}));
    ASSERT_TRUE(r.winnable) << r.failure;
    // Eating adds the enemy's number to the ball's: 1 + 5 + 6 = 12.
    EXPECT_EQ(r.finalLevel, 1 + 5 + 6);
    EXPECT_EQ(r.enemiesEaten, 1);
    EXPECT_NEAR(r.seconds, 400 / 16.0, 1e-6);
}

TEST(PathChecker, EnemiesRollingTowardsTheBallAreMetEarlier) {
    auto e = Obj(Game::ObjectKind::Enemy, 100, 0);
    e.distanceToEnable = 24;
    const auto s = Game::DefaultPathSettings();
    // The enemy starts when the ball is 24 m away, and they close the gap at the sum of their
    // speeds. With 16 and, say, 8 m/s they meet after 24 / 24 = 1 s, when the enemy has come 8 m,
    // so at 92 m.
    EXPECT_NEAR(Game::EnemyMeetingPoint(e, s), 100 - s.enemySpeed * 24 / (s.ballSpeed + s.enemySpeed), 1e-9);
    e.roll = Game::EnemyRoll::None;
    EXPECT_DOUBLE_EQ(Game::EnemyMeetingPoint(e, s), 100);
}

// A fork at 40 m on the left of an 8 m road, rejoining at 130 m, 100 m long, with three pickups
// of 5 on it.
Game::LevelData Forked(std::vector<Game::LevelObject> objects) {
    Game::LevelData l = Straight(std::move(objects));
    Game::SideRoadData f;
    f.name = "f";
    f.width = 3.6f;
    f.length = 100;
    f.branchAt = 40;
    f.mergeAt = 130;
    f.branchWindow = 6;
    f.branchFrom = Game::BranchSide::Left;
    l.sideRoads.push_back(f);
    // These distances run along the side road from its own start, not along the main road. The
    // coins go in after the caller's objects, whose indices stay as they were.
    for (double at : {30.0, 40.0, 50.0}) {
        auto coin = Obj(Game::ObjectKind::Collectable, at, 0);
        coin.amount = 5;
        coin.road = "f";
        l.objects.push_back(coin);
    }
    return l;
}

TEST(PathChecker, ASideRoadIsWalkedOnlyOnTheRouteThatTakesIt) {
    auto mainCoin = Obj(Game::ObjectKind::Collectable, 80, 1);  // bypassed by the side road
    mainCoin.amount = 2;
    const Game::LevelData level = Forked({mainCoin});
    const auto without = Game::WalkGreedyPath(level);
    const auto with = Game::WalkGreedyPath(level, Game::DefaultPathSettings(), 1u);
    ASSERT_TRUE(without.winnable) << without.failure;
    ASSERT_TRUE(with.winnable) << with.failure;
    EXPECT_EQ(without.finalLevel, 1 + 2);
    EXPECT_EQ(with.finalLevel, 1 + 15);
    EXPECT_EQ(with.sideRoadCollected, 3);
    EXPECT_EQ(without.sideRoadCollected, 0);
    // 100 m at 24 m/s instead of the 90 m it bypasses at 16 m/s.
    EXPECT_NEAR(without.seconds, 400 / 16.0, 1e-6);
    // The main road from 40 to 130 m is left out: 310 / 16 + 100 / 24 is about 23.54 s, against 25
    // s without the fork.
    EXPECT_NEAR(with.seconds, (400 - 90) / 16.0 + 100 / 24.0, 1e-6);
    EXPECT_EQ(Game::WalkEveryRoute(level).size(), 2u);
}

struct WindowCase {
    const char* name;
    float blockSide;  // a wall across this half of the road inside the fork's window
    bool winnableWithout;
    bool winnableWith;
};

class ForkWindow : public ::testing::TestWithParam<WindowCase> {};

// Through the window the ball keeps to the fork's half to take it and to the other half to pass it,
// so a wall on one half there closes one of the two routes.
TEST_P(ForkWindow, TheBranchHalfDecidesTheRoute) {
    // blockSide is a sign: times 2 it puts the centre of a 4 m wall at 2 or -2, covering exactly
    // one half of the 8 m road. 43 m lies inside the window, which runs from 40 to 46 m.
    auto wall = Obj(Game::ObjectKind::Obstacle, 43, GetParam().blockSide * 2.0f);
    wall.obstacle = Game::ObstacleKind::Default;
    wall.width = 4;
    const Game::LevelData level = Forked({wall});
    EXPECT_EQ(Game::WalkGreedyPath(level).winnable, GetParam().winnableWithout);
    // Taking the fork leaves the main road at 40 m, before the wall.
    EXPECT_EQ(Game::WalkGreedyPath(level, Game::DefaultPathSettings(), 1u).winnable, GetParam().winnableWith);
}

// A wall on the fork's half closes neither route: passing the fork uses the other half, and taking
// it leaves before the wall. A wall on the other half stops the ball that passes by.
INSTANTIATE_TEST_SUITE_P(Table, ForkWindow,
                         ::testing::Values(WindowCase{"WallOnTheOtherHalf", 1.0f, false, true},
                                           WindowCase{"WallOnTheForksHalf", -1.0f, true, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(PathChecker, OverlappingSideRoadsAreNoRoute) {
    Game::LevelData level = Forked({});
    Game::SideRoadData g = level.sideRoads[0];
    g.name = "g";
    // g leaves at 100 m, while a ball on f is away from the main road until 130 m, so it can never
    // take both.
    g.branchAt = 100;
    g.mergeAt = 200;
    level.sideRoads.push_back(g);
    EXPECT_FALSE(Game::WalkGreedyPath(level, Game::DefaultPathSettings(), 3u).winnable);
    EXPECT_EQ(Game::WalkEveryRoute(level).size(), 3u) << "none, f, g; not both";
}

TEST(PathChecker, BoostersShortenTheRun) {
    // The pad is reached after 16 / 16 = 1 s. The whole run takes 9 s, against 10 s for 160 m
    // without it.
    auto boost = Obj(Game::ObjectKind::SpeedBoost, 16, 0);
    boost.duration = 2;
    const auto r = Game::WalkGreedyPath(Straight({boost}, 160));
    ASSERT_TRUE(r.winnable);
    // 1 s to the pad, 2 s at 24 m/s (48 m), then 96 m at 16 m/s.
    EXPECT_NEAR(r.seconds, 1 + 2 + 96 / 16.0, 1e-6);
}

}  // namespace
