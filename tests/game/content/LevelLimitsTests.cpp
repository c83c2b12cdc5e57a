// Levels past the format's limits, roads that turn back and far-away points: each is refused in
// moments with the field at fault named, and the path checker will not call such a road winnable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/LevelData.h"
#include "game/content/LevelLimits.h"
#include "game/content/LevelLoader.h"
#include "game/content/PathChecker.h"

namespace LevelLimitsTests {

// Splices raw JSON. Points is a complete array, objects is a bare list without its brackets, and
// extra must begin with its own comma because it lands right after the objects array.
std::string Level(const std::string& points, const std::string& objects, const std::string& extra = "") {
    return R"({"name": "Level T", "playerLevel": {"min": 1, "max": 60}, "road": {"width": 6, "points": )" +
           points + R"(}, "objects": [)" + objects + "]" + extra + "}";
}

// A straight road of 100 m along +z, well inside the limits, for cases whose fault lies elsewhere.
const std::string Straight = "[[0,0,0],[0,0,100]]";
const std::string Coin = R"({"kind": "collectable", "at": 10, "side": 0, "amount": 2})";

// Joins n copies with commas between them and none at the end; zero copies give an empty string,
// which is still a valid empty list inside brackets.
std::string Repeat(const std::string& item, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

// Points stand 1 m apart along +z. 501 of them make a road of 500 m, far below the 20000 m bound
// and running forward, so their number is the one thing wrong.
std::string ManyPoints(std::size_t n) {
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += (i ? ",[0,0," : "[0,0,") + std::to_string(i) + "]";
    return out + "]";
}

// One row of the table: a text to load and the error it must bring. The label becomes part of the
// test's name.
struct LimitCase {
    const char* label;
    std::string text;
    std::string path;      // the field the message must name ("" for the file)
    std::string expected;  // a fragment of the message
};

class LevelPastItsLimits : public ::testing::TestWithParam<LimitCase> {};

// The path and the fragment must match within the same error. Other errors may stand beside it,
// except one on bonus.at, which would blame a field for the road's fault.
TEST_P(LevelPastItsLimits, IsRefusedNamingTheField) {
    const LimitCase& c = GetParam();
    Game::LevelErrors errors;
    EXPECT_FALSE(Game::ParseLevel(c.text, "levels/t.json", "t", errors).has_value());
    std::string all;
    bool found = false;
    for (const auto& e : errors) {
        // Collected so that a failing case prints what the loader did say.
        all += e.ToString() + "\n";
        if (e.path == c.path && e.message.find(c.expected) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "wanted " << c.path << " with \"" << c.expected << "\", got:\n" << all;
    // The fault is the road's, not a later field that depends on it.
    for (const auto& e : errors) EXPECT_NE(e.path, "bonus.at") << all;
}

// The count cases go one past the limit, so they pin the exact edge. The oversized file is a valid
// level padded with trailing spaces, leaving its size as the fault. The 1e300 case also carries a
// bonus at 50 m, to show that the unusable road does not raise a second error there. Labels serve
// as test names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelPastItsLimits,
    ::testing::Values(
        LimitCase{"too_many_objects", Level(Straight, Repeat(Coin, Game::LevelLimits::MaxObjects + 1)),
                  "objects", "at most 2000 objects"},
        LimitCase{"too_many_points", Level(ManyPoints(Game::LevelLimits::MaxRoadPoints + 1), Coin),
                  "road.points", "at most 500 points"},
        LimitCase{"too_many_side_roads",
                  Level(Straight, Coin,
                        R"(, "sideRoads": [)" +
                            Repeat(R"({"name": "s", "width": 3, "points": [[0,0,0],[0,0,9]]})",
                                   Game::LevelLimits::MaxSideRoads + 1) +
                            "]"),
                  "sideRoads", "at most 16 side roads"},
        LimitCase{"file_too_large", Level(Straight, Coin) + std::string(Game::LevelLimits::MaxFileBytes, ' '),
                  "", "at most 1048576 bytes"},
        LimitCase{"road_runs_backwards", Level("[[0,0,0],[0,0,100],[0,0,40]]", Coin), "road.points[2]",
                  "keep going forward"},
        LimitCase{"road_runs_back_from_the_start", Level("[[0,0,0],[0,0,-100]]", Coin), "road.points[1]",
                  "keep going forward"},
        LimitCase{"point_far_away", Level("[[0,0,0],[0,0,1e300]]", Coin, R"(, "bonus": {"at": 50})"),
                  "road.points[1]", "within 20000.0 m"},
        LimitCase{"point_far_sideways", Level("[[0,0,0],[1e30,0,100]]", Coin), "road.points[1]",
                  "within 20000.0 m"}),
    [](const ::testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.label); });

// The other side of the edge: exactly the allowed number of points and objects must load. The
// coins all share one place, which the loader accepts.
TEST(LevelLimits, ALevelAtTheLimitsStillLoads) {
    Game::LevelErrors errors;
    const auto level = Game::ParseLevel(
        Level(ManyPoints(Game::LevelLimits::MaxRoadPoints), Repeat(Coin, Game::LevelLimits::MaxObjects)),
        "levels/t.json", "t", errors);
    ASSERT_TRUE(level.has_value()) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_EQ(level->objects.size(), Game::LevelLimits::MaxObjects);
}

TEST(LevelLimits, TheCheckerRefusesARoadThatTurnsBack) {
    Game::LevelErrors errors;
    auto level = Game::ParseLevel(Level(Straight, Coin), "levels/t.json", "t", errors);
    ASSERT_TRUE(level.has_value());
    // The unchanged level must be winnable first; otherwise the refusal below could come from
    // something other than the road.
    EXPECT_TRUE(Game::WalkGreedyPath(*level).winnable);
    // Built by hand, past the loader: the checker's own proof must catch it.
    level->roadPoints = {{0, 0, 0}, {0, 0, 100}, {0, 0, 50}};
    // The third point falls back from 100 m to 50 m, and the report must name it by its zero-based
    // index, just as the loader writes field paths.
    const Game::PathReport report = Game::WalkGreedyPath(*level);
    EXPECT_FALSE(report.winnable);
    EXPECT_NE(report.failure.find("road.points[2]"), std::string::npos) << report.failure;
}

}  // namespace LevelLimitsTests
