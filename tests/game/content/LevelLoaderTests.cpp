// The level loader against broken files: each snippet must be refused with the path of the field
// at fault, and a file with several faults must report all of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/math/Math.h"
#include "engine/spline/SplineComputer.h"
#include "game/content/LevelData.h"
#include "game/content/LevelLoader.h"

namespace {

using Game::LevelErrors;

// A small valid level; cases below break one thing in it.
std::string Level(const std::string& objects, const std::string& extra = "",
                  const std::string& road = R"("road": {"width": 6, "points": [[0,0,0],[0,0,100]]})") {
    // Pieces are joined as raw JSON: the road argument brings its own key and replaces the whole
    // default, objects is a list without brackets, and extra needs a leading comma. An empty extra
    // leaves the text well formed.
    return R"({"name": "Level T", "playerLevel": {"min": 1, "max": 60}, )" + road + R"(, "objects": [)" + objects +
           "]" + extra + "}";
}

// A row for the tables below. The text is usually a good level with one thing broken, and the path
// and fragment say which error must come back for it.
struct BrokenCase {
    const char* label;
    std::string text;
    std::string path;      // the field path the message must name
    std::string expected;  // a fragment of what it says was expected
};

// Carries no state of its own; it ties the rows to the test body, and several tables are fed
// through that same body.
class BrokenLevelFile : public ::testing::TestWithParam<BrokenCase> {};

// A refusal counts only if it points at the right field. The level must come back empty, and one
// single error must have both the exact path and the expected words, since a path from one error
// and a message from another would prove nothing.
TEST_P(BrokenLevelFile, IsRefusedNamingTheField) {
    const BrokenCase& c = GetParam();
    LevelErrors errors;
    auto level = Game::ParseLevel(c.text, "levels/t.json", "t", errors);
    EXPECT_FALSE(level.has_value());
    // Ends the case here when the loader refuses without saying why, as there would be nothing to
    // search.
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (const auto& e : errors) {
        // Each error has to carry the file name given to ParseLevel, because that name is what
        // leads a level's author to the right file.
        EXPECT_EQ(e.file, "levels/t.json");
        // The path is compared whole but the message by fragment, so wording around the fragment
        // may change without breaking the tables.
        if (e.path == c.path && e.message.find(c.expected) != std::string::npos) found = true;
    }
    std::string all;
    for (const auto& e : errors) all += e.ToString() + "\n";
    EXPECT_TRUE(found) << "wanted " << c.path << " with \"" << c.expected << "\", got:\n" << all;
}

// A valid pickup, used where the fault lies elsewhere and as filler that shifts indices: four of
// them in front of an enemy make that enemy objects[4].
const std::string Coin = R"({"kind": "collectable", "at": 10, "side": 0, "amount": 2})";

// Unless a row brings its own road, the road is 6 m wide and 100 m long. So side 4 is past the 3 m
// half width, an obstacle 9 wide is too wide, a pickup at 150 lies beyond the end, and a bonus at
// 50 comes before the pickup at 80. Faults of the whole text have an empty path. The misspelt
// damageAmout matters because an enemy's damage has a default, so without the unknown field error
// the typing slip would pass unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenLevelFile,
    ::testing::Values(
        BrokenCase{"syntax", R"({"name": "x", )", "", "not a usable JSON object"},
        BrokenCase{"top_array", "[1, 2]", "", "expected a JSON object"},
        BrokenCase{"missing_name", R"({"playerLevel": {"min": 1, "max": 2}, "road": {"width": 6, "points": [[0,0,0],[0,0,50]]}, "objects": []})",
                   "name", "missing"},
        BrokenCase{"name_type", R"({"name": 3, "playerLevel": {"min": 1, "max": 2}, "road": {"width": 6, "points": [[0,0,0],[0,0,50]]}, "objects": []})",
                   "name", "expected a string"},
        BrokenCase{"unknown_top", Level(Coin, R"(, "colour": "#ffffff")"), "colour", "unknown field"},
        BrokenCase{"min_over_max", R"({"name": "a", "playerLevel": {"min": 9, "max": 2}, "road": {"width": 6, "points": [[0,0,0],[0,0,50]]}, "objects": []})",
                   "playerLevel.max", "expected more than playerLevel.min"},
        BrokenCase{"one_point", Level(Coin, "", R"("road": {"width": 6, "points": [[0,0,0]]})"), "road.points",
                   "at least two points"},
        BrokenCase{"point_text", Level(Coin, "", R"("road": {"width": 6, "points": [[0,0,0],[0,"a",9]]})"),
                   "road.points[1][1]", "expected a number"},
        BrokenCase{"road_width", Level(Coin, "", R"("road": {"width": -1, "points": [[0,0,0],[0,0,50]]})"),
                   "road.width", "from 2 to 30"},
        BrokenCase{"objects_not_array", R"({"name": "a", "playerLevel": {"min": 1, "max": 2}, "road": {"width": 6, "points": [[0,0,0],[0,0,50]]}, "objects": {}})",
                   "objects", "expected an array"},
        BrokenCase{"unknown_kind", Level(Coin + R"(, {"kind": "teleporter", "at": 5})"), "objects[1].kind",
                   "unknown kind"},
        BrokenCase{"missing_kind", Level(R"({"at": 5})"), "objects[0].kind", "missing"},
        BrokenCase{"damage_string",
                   Level(Coin + "," + Coin + "," + Coin + "," + Coin +
                         R"(, {"kind": "enemy", "at": 45, "side": 0, "numberLevel": 8, "damageAmount": "3"})"),
                   "objects[4].damageAmount", "expected a whole number"},
        BrokenCase{"damage_fraction", Level(R"({"kind": "obstacle", "type": "Bump", "at": 5, "damageAmount": 2.5})"),
                   "objects[0].damageAmount", "whole number"},
        BrokenCase{"obstacle_no_damage", Level(R"({"kind": "obstacle", "type": "Bump", "at": 5})"),
                   "objects[0].damageAmount", "missing"},
        BrokenCase{"obstacle_type", Level(R"({"kind": "obstacle", "type": "Lava", "at": 5, "damageAmount": 1})"),
                   "objects[0].type", "unknown obstacle type"},
        BrokenCase{"beyond_end", Level(R"({"kind": "collectable", "at": 150, "side": 0, "amount": 1})"),
                   "objects[0].at", "beyond the road's end"},
        BrokenCase{"percent_over", Level(R"({"kind": "collectable", "at": "120%", "side": 0, "amount": 1})"),
                   "objects[0].at", "percent"},
        BrokenCase{"at_bool", Level(R"({"kind": "collectable", "at": true, "side": 0, "amount": 1})"),
                   "objects[0].at", "metres along the road"},
        BrokenCase{"side_off_road", Level(R"({"kind": "collectable", "at": 5, "side": 4, "amount": 1})"),
                   "objects[0].side", "within the road"},
        BrokenCase{"amount_range", Level(R"({"kind": "collectable", "at": 5, "side": 0, "amount": 25})"),
                   "objects[0].amount", "from 1 to 10"},
        BrokenCase{"misspelt_field",
                   Level(R"({"kind": "enemy", "at": 5, "side": 0, "numberLevel": 3, "damageAmout": 2})"),
                   "objects[0].damageAmout", "unknown field"},
        BrokenCase{"enemy_level", Level(R"({"kind": "enemy", "at": 5, "side": 0, "numberLevel": 0})"),
                   "objects[0].numberLevel", "1 or more"},
        BrokenCase{"roll", Level(R"({"kind": "enemy", "at": 5, "side": 0, "numberLevel": 2, "roll": "sideways"})"),
                   "objects[0].roll", "expected one of"},
        BrokenCase{"mover_type",
                   Level(R"({"kind": "obstacle", "type": "Smasher", "at": 5, "damageAmount": 1, "mover": {"type": "spin"}})"),
                   "objects[0].mover.type", "expected one of"},
        BrokenCase{"wide_obstacle",
                   Level(R"({"kind": "obstacle", "type": "Default", "at": 5, "damageAmount": 1, "width": 9})"),
                   "objects[0].width", "at most the road's"},
        BrokenCase{"side_road_missing", Level(R"({"kind": "collectable", "road": "left", "at": 5, "side": 0, "amount": 1})"),
                   "objects[0].road", "no side road named"},
        BrokenCase{"side_road_dup",
                   Level(Coin, R"(, "sideRoads": [{"name": "a", "width": 3, "points": [[0,0,0],[0,0,9]]}, {"name": "a", "width": 3, "points": [[0,0,0],[0,0,9]]}])"),
                   "sideRoads[1].name", "duplicate side road"},
        BrokenCase{"bonus_before_object", Level(R"({"kind": "collectable", "at": 80, "side": 0, "amount": 1})", R"(, "bonus": {"at": 50})"),
                   "bonus.at", "after every object"},
        BrokenCase{"gate_off_centre", Level(R"({"kind": "costumePreview", "at": 5, "side": 1})"), "objects[0].side",
                   "unknown field"},
        BrokenCase{"gate_beyond_end", Level(R"({"kind": "costumePreview", "at": 150})"), "objects[0].at",
                   "beyond the road's end"},
        BrokenCase{"colour", Level(Coin, R"(, "look": {"fog": "blue"})"), "look.fog", "expected a colour"},
        BrokenCase{"sky_colour", Level(Coin, R"(, "look": {"sky": {"top": "#12"}})"), "look.sky.top", "colour"},
        BrokenCase{"ground_word", Level(Coin, R"(, "look": {"ground": "green"})"), "look.ground",
                   "expected a colour"},
        BrokenCase{"ground_number", Level(Coin, R"(, "look": {"ground": 7})"), "look.ground",
                   "expected a colour"},
        BrokenCase{"ground_no_hash", Level(Coin, R"(, "look": {"ground": "6aa85a"})"), "look.ground",
                   "colour"}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.label); });

// Names, followers and obstacles whose place is picked at random, on the same 6 m road.
const std::string Spike = R"({"kind": "obstacle", "type": "GroundSpike", "at": 40, "damageAmount": 2, "name": "spike",
                              "sideChoices": [-2, 0, 2]})";
// Builds a decoration from whatever fields are passed in and adds no place of its own, since a
// follower takes its place from what it follows. A case that wants the two in conflict passes "at"
// itself.
std::string Follower(const std::string& fields) {
    return R"({"kind": "decoration", "shape": "cone", )" + fields + "}";
}
// Writes obstacles 5 m apart from 10 m on, each with two possible sides. The ways to lay out the
// level double with every spike: 6 give 64, while 7 give 128.
std::string RandomSpikes(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::string(i ? ", " : "") + R"({"kind": "obstacle", "type": "GroundSpike", "at": )" +
               std::to_string(10 + i * 5) + R"(, "damageAmount": 1, "sideChoices": [-2, 2]})";
    return out;
}

// Runs through the same test body as the first table; the prefix keeps the test names apart. A
// follower may name an object or the player, but not itself, nor something that follows in turn,
// so chains are refused. Because "player" already means the ball, no object may take that name.
// Side choices reach 3 m either way on this road, so 3.5 is off it. Seven spikes with two sides
// each give 2 to the 7th, 128 layouts, which is over the 64 allowed.
INSTANTIATE_TEST_SUITE_P(
    NamesAndPieces, BrokenLevelFile,
    ::testing::Values(
        BrokenCase{"follows_a_missing_name", Level(Spike + ", " + Follower(R"("follow": "spikes")")), "objects[1].follow",
                   "no object named \"spikes\" in objects"},
        BrokenCase{"follows_itself", Level(Follower(R"("name": "me", "follow": "me")")), "objects[0].follow",
                   "cannot follow itself"},
        BrokenCase{"follows_a_follower",
                   Level(Spike + ", " + Follower(R"("name": "a", "follow": "spike")") + ", " + Follower(R"("follow": "a")")),
                   "objects[2].follow", "follows something itself"},
        BrokenCase{"empty_follow", Level(Follower(R"("follow": "")")), "objects[0].follow", "expected \"player\""},
        BrokenCase{"follower_with_a_place", Level(Follower(R"("follow": "player", "at": 10)")), "objects[0].at",
                   "expected no \"at\""},
        BrokenCase{"offset_without_follow", Level(Follower(R"("at": 10, "side": 5, "offset": [0, 1, 0])")),
                   "objects[0].offset", "expected only with \"follow\""},
        BrokenCase{"offset_not_a_point", Level(Follower(R"("follow": "player", "offset": [0, 1])")), "objects[0].offset",
                   "expected"},
        BrokenCase{"offset_far_away", Level(Follower(R"("follow": "player", "offset": [0, 100, 0])")),
                   "objects[0].offset", "expected an offset within"},
        BrokenCase{"duplicate_name", Level(Spike + ", " + R"({"kind": "collectable", "at": 10, "side": 0, "amount": 2, "name": "spike"})"),
                   "objects[1].name", "duplicate object name \"spike\" (already objects[0])"},
        BrokenCase{"player_is_taken", Level(R"({"kind": "collectable", "at": 10, "side": 0, "amount": 2, "name": "player"})"),
                   "objects[0].name", "is the player's ball"},
        BrokenCase{"empty_name", Level(R"({"kind": "collectable", "at": 10, "side": 0, "amount": 2, "name": ""})"),
                   "objects[0].name", "expected a non-empty name"},
        BrokenCase{"side_and_choices",
                   Level(R"({"kind": "obstacle", "type": "Bump", "at": 40, "damageAmount": 1, "side": 0, "sideChoices": [-1, 1]})"),
                   "objects[0].sideChoices", "not both"},
        BrokenCase{"one_choice", Level(R"({"kind": "obstacle", "type": "Bump", "at": 40, "damageAmount": 1, "sideChoices": [1]})"),
                   "objects[0].sideChoices", "expected an array of 2 to 8"},
        BrokenCase{"choice_off_the_road",
                   Level(R"({"kind": "obstacle", "type": "Bump", "at": 40, "damageAmount": 1, "sideChoices": [0, 3.5]})"),
                   "objects[0].sideChoices[1]", "within the road (-3.0 to 3.0 m)"},
        BrokenCase{"choices_on_a_pickup",
                   Level(R"({"kind": "collectable", "at": 10, "side": 0, "amount": 2, "sideChoices": [0, 1]})"),
                   "objects[0].sideChoices", "unknown field"},
        BrokenCase{"too_many_outcomes", Level(RandomSpikes(7)), "objects", "expected at most 64 ways"}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.label); });

// The good counterpart of the table above: a named spike, a cone that follows it with an offset,
// and a cone that follows the ball without one.
TEST(LevelLoader, ReadsNamesFollowersAndSideChoices) {
    LevelErrors errors;
    auto level = Game::ParseLevel(
        Level(Spike + ", " + Follower(R"("follow": "spike", "offset": [0, 2, 0.5])") + ", " +
              Follower(R"("follow": "player")")),
        "t.json", "t", errors);
    ASSERT_TRUE(level) << errors.front().ToString();
    // The checks below index into the list, so a wrong count has to stop the test here.
    ASSERT_EQ(level->objects.size(), 3u);
    const Game::LevelObject& spike = level->objects[0];
    EXPECT_EQ(spike.name, "spike");
    EXPECT_EQ(spike.sideChoices, (std::vector<float>{-2, 0, 2}));
    // Code that reads the side before a choice is made still gets a place on the road, here -2
    // from the list of -2, 0 and 2.
    EXPECT_FLOAT_EQ(spike.side, -2) << "the first choice until one is picked";
    // Compares addresses: the lookup has to return the level's own element and not a copy or
    // another object.
    EXPECT_EQ(level->FindObject("spike"), &spike);
    EXPECT_EQ(level->objects[1].follow, "spike");
    EXPECT_EQ(level->objects[1].offset, Engine::Vec3(0, 2, 0.5f));
    // The word "player" in the file must come out as the constant that stands for the ball, which
    // is not the name of any object in the list.
    EXPECT_EQ(level->objects[2].follow, Game::FollowPlayer);
    // An offset that is left out means zero, so this cone sits right at the ball's place.
    EXPECT_EQ(level->objects[2].offset, Engine::Vec3(0));
}

// Forks and rails, on the same 6 m wide, 100 m long road (the ball's bound there is 2.4 m).
std::string Fork(const std::string& sideRoads, const std::string& more = "") {
    // Puts the side roads in as the extra fields of the usual level. The second argument is raw
    // JSON with its own leading comma, used for railways and a bonus.
    return Level(Coin, R"(, "sideRoads": )" + sideRoads + more);
}
// A sound fork for the railway cases. It leaves the main road at 20 m on the left half, swings out
// to 6 m and rejoins at 60 m, so rails that touch neither of those two places do not conflict with
// it.
const std::string GoodFork = R"([{"name": "f", "width": 3, "along": [[20, -1.5], [40, -6], [60, -1.5]]}])";

// Pairs in "along" are metres along the main road and metres to the side. A start at 20 m with the
// default branch window ends that window at 26 m, so rejoining at 24 is too early. A fork from 50
// to 90 overlaps one from 20 to 60. Rails from 70 to 74 are shorter than the 8 m needed, and rails
// over 20 or 60 m cover the place where the ball changes road. Rails ending at 78 and starting at
// 80 also count as overlapping, so a gap of 2 m is not enough.
INSTANTIATE_TEST_SUITE_P(
    Forks, BrokenLevelFile,
    ::testing::Values(
        BrokenCase{"side_starts_off_road", Fork(R"([{"name": "f", "width": 3, "points": [[-8,0,20],[-8,0,60]]}])"),
                   "sideRoads[0].points[0]", "expected the side road to start on the main road"},
        BrokenCase{"side_ends_off_road",
                   Fork(R"([{"name": "f", "width": 3, "points": [[-2,0,20],[-9,0,50],[-9,0,70]]}])"),
                   "sideRoads[0].points[2]", "to end on the main road"},
        BrokenCase{"along_backwards", Fork(R"([{"name": "f", "width": 3, "along": [[20, -2], [10, -2]]}])"),
                   "sideRoads[0].along[1]", "further along"},
        BrokenCase{"along_not_a_pair", Fork(R"([{"name": "f", "width": 3, "along": [[20, -2], [30]]}])"),
                   "sideRoads[0].along[1]", "expected [metres along"},
        BrokenCase{"along_beyond_road", Fork(R"([{"name": "f", "width": 3, "along": [[20, -2], [130, -2]]}])"),
                   "sideRoads[0].along[1]", "from 0 to the road's 100.0 m"},
        BrokenCase{"along_and_points",
                   Fork(R"([{"name": "f", "width": 3, "along": [[20, -2], [40, -2]], "points": [[0,0,0],[0,0,9]]}])"),
                   "sideRoads[0].along", "not both"},
        BrokenCase{"branch_side", Fork(R"([{"name": "f", "width": 3, "along": [[20, -1.5], [40, -6], [60, -1.5]], "branch": {"from": "up"}}])"),
                   "sideRoads[0].branch.from", "expected one of \"left\", \"right\""},
        BrokenCase{"branch_window", Fork(R"([{"name": "f", "width": 3, "along": [[20, -1.5], [40, -6], [60, -1.5]], "branch": {"window": 0}}])"),
                   "sideRoads[0].branch.window", "1 to 30 metres"},
        BrokenCase{"merge_key", Fork(R"([{"name": "f", "width": 3, "along": [[20, -1.5], [40, -6], [60, -1.5]], "merge": {"at": 3}}])"),
                   "sideRoads[0].merge.at", "unknown field"},
        BrokenCase{"centre_start_needs_a_side", Fork(R"([{"name": "f", "width": 3, "along": [[20, 0], [40, -6], [60, -1.5]]}])"),
                   "sideRoads[0].branch", "expected \"from\""},
        BrokenCase{"merges_inside_the_window", Fork(R"([{"name": "f", "width": 3, "along": [[20, -1.5], [24, -1.5]]}])"),
                   "sideRoads[0].along", "rejoin the main road after its branch window (26.0 m)"},
        BrokenCase{"forks_overlap",
                   Fork(R"([{"name": "f", "width": 3, "along": [[20, -1.5], [40, -6], [60, -1.5]]},
                            {"name": "g", "width": 3, "along": [[50, 1.5], [70, 6], [90, 1.5]]}])"),
                   "sideRoads[1]", "overlaps sideRoads[0]"},
        BrokenCase{"rails_not_an_array", Fork(GoodFork, R"(, "railways": {"from": 70, "to": 90})"), "railways",
                   "expected an array of railways"},
        BrokenCase{"rails_too_short", Fork(GoodFork, R"(, "railways": [{"from": 70, "to": 74}])"), "railways[0].to",
                   "at least 8.0 m past"},
        BrokenCase{"rails_missing_end", Fork(GoodFork, R"(, "railways": [{"from": 70}])"), "railways[0].to", "missing"},
        BrokenCase{"rails_past_the_bonus", Fork(GoodFork, R"(, "railways": [{"from": 70, "to": 99}], "bonus": {"at": 90})"),
                   "railways[0].to", "before the bonus section at 90.0 m"},
        BrokenCase{"rails_overlap", Fork(GoodFork, R"(, "railways": [{"from": 66, "to": 78}, {"from": 80, "to": 95}])"),
                   "railways[1]", "overlaps railways[0]"},
        BrokenCase{"rails_on_a_fork", Fork(GoodFork, R"(, "railways": [{"from": 10, "to": 22}])"), "railways[0]",
                   "the ball cannot change road on rails"},
        BrokenCase{"rails_on_a_merge", Fork(GoodFork, R"(, "railways": [{"from": 50, "to": 62}])"), "railways[0]",
                   "rejoins at 60.0 m"}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.label); });

// Reads a fork on the right and a stretch of rails. The object is placed on the fork by name, and
// its position of 12 m is valid because the fork is longer than that.
TEST(LevelLoader, ReadsForksInTheRoadsMetresAndRailways) {
    LevelErrors errors;
    auto level = Game::ParseLevel(
        Level(R"({"kind": "collectable", "road": "f", "at": 12, "side": 0, "amount": 3})",
              R"(, "sideRoads": [{"name": "f", "width": 3, "along": [[20, 1.5], [40, 6], [60, 1.5]], "branch": {"window": 4}, "merge": {"window": 5}}],
                 "railways": [{"from": 70, "to": 90}])",
              R"("road": {"width": 6, "points": [[0,0,0],[0,0,100]]})"),
        "levels/t.json", "t", errors);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
    // Stops before the first element is read if the side road was dropped.
    ASSERT_EQ(level->sideRoads.size(), 1u);
    const Game::SideRoadData& f = level->sideRoads[0];
    // Three pairs in "along" must give three world points, which are then compared with the places
    // worked out by hand.
    ASSERT_EQ(f.points.size(), 3u);
    // Metres along and to the side of a road along +z are world z and x.
    EXPECT_NEAR(glm::distance(f.points[0], Engine::Vec3(1.5f, 0, 20)), 0.0f, 1e-3f);
    // The pair [40, 6] is 40 m along and 6 m to the right, so it becomes x 6 and z 40.
    EXPECT_NEAR(glm::distance(f.points[1], Engine::Vec3(6, 0, 40)), 0.0f, 1e-3f);
    // The branch block gives just a window and no "from", so the side is derived from the first
    // pair's positive offset of 1.5. An offset of zero would leave nothing to derive it from, and
    // the table above shows that case refused.
    EXPECT_EQ(f.branchFrom, Game::BranchSide::Right) << "it starts on the right half";
    // Branch and merge places are measured on the main road, which is why they match the first and
    // last pairs, 20 and 60, and not distances along the fork.
    EXPECT_NEAR(f.branchAt, 20.0, 1e-3);
    EXPECT_NEAR(f.mergeAt, 60.0, 1e-3);
    // Both windows are given values that differ from each other, so mixing up branch and merge
    // would show.
    EXPECT_DOUBLE_EQ(f.branchWindow, 4.0);
    EXPECT_DOUBLE_EQ(f.mergeWindow, 5.0);
    // The fork spans 40 m of the main road but swings out to 6 m and back, so its own length has
    // to be greater than 40.
    EXPECT_GT(f.length, 40.0);
    ASSERT_EQ(level->railways.size(), 1u);
    // The rails keep the metres written in the file, with no measuring on the curve, so they are
    // compared without the wider tolerance used above.
    EXPECT_DOUBLE_EQ(level->railways[0].from, 70.0);
    EXPECT_DOUBLE_EQ(level->railways[0].to, 90.0);
}

// On a bending road, every measure the loader takes along the main road (its length, the side
// roads' points given in metres along it, where they leave and rejoin it) is exactly what the
// road's own curve answers.
TEST(LevelLoader, SideRoadsAreMeasuredOnTheMainRoadsOwnCurve) {
    // The road shifts 10 m sideways between 40 and 80 m along z, and one fork lies on each side of
    // it. On a straight road a rough measure of length would agree with the curve; on a bend it
    // would drift away from it.
    LevelErrors errors;
    auto level = Game::ParseLevel(
        Level(Coin, R"(, "sideRoads": [{"name": "f", "width": 3, "along": [[15, 2], [30, 7], [45, 2]]},
                                       {"name": "g", "width": 3, "along": [[70, -2], [85, -7], [100, -2]]}])",
              R"("road": {"width": 8, "points": [[0,0,0],[0,0,40],[10,0,80],[10,0,120]]})"),
        "levels/t.json", "t", errors);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
    // A second curve is built from the loaded points, and the answers it gives are the standard
    // the loader is held to.
    Engine::SplineComputer road;
    road.SetPoints(level->roadPoints);
    // Equality here is exact on purpose. The same points put through the same curve code give the
    // same bits, so the smallest difference means the loader measured some other way.
    EXPECT_EQ(level->roadLength, road.Length());
    // These repeat the pairs written in the level text above, so a change to one must be made to
    // the other.
    const std::vector<std::vector<std::pair<double, float>>> along = {{{15, 2}, {30, 7}, {45, 2}},
                                                                     {{70, -2}, {85, -7}, {100, -2}}};
    // Sizes are asserted before the loops, since both index the table and the loaded data side by
    // side.
    ASSERT_EQ(level->sideRoads.size(), along.size());
    for (size_t r = 0; r < along.size(); ++r) {
        const Game::SideRoadData& side = level->sideRoads[r];
        // Adds the fork's name to the message of any failure inside the loop.
        SCOPED_TRACE(side.name);
        ASSERT_EQ(side.points.size(), along[r].size());
        for (size_t i = 0; i < along[r].size(); ++i) {
            // Turns metres into a share of the curve, evaluates the curve there, and then steps
            // sideways in the frame of that spot. On the bend the sideways step therefore follows
            // the road's direction and not the world's x axis.
            const Engine::Vec3 expected = road.Evaluate(road.DistanceToPercent(along[r][i].first))
                                              .Offset(Engine::Vec2(along[r][i].second, 0.0f));
            EXPECT_EQ(side.points[i], expected) << "point " << i;
        }
        // The place is found by projecting the fork's first point back onto the main road and
        // turning the result into metres. It is not the 15 or 70 from the file, which near a bend
        // could differ slightly from the projection.
        EXPECT_EQ(side.branchAt, road.PercentToDistance(road.Project(side.points.front()).percent));
        // The same measure for the last point, which is where the fork rejoins.
        EXPECT_EQ(side.mergeAt, road.PercentToDistance(road.Project(side.points.back()).percent));
    }
}

// Three objects each have a different fault: one lies at 500 m on a 100 m road, one enemy has no
// level, and one kind is unknown. A loader that stopped at the first fault would report just one
// of them.
TEST(LevelLoader, ReportsEveryFaultOfAFileAtOnce) {
    LevelErrors errors;
    const std::string text = Level(
        R"({"kind": "collectable", "at": 500, "side": 0, "amount": 1}, {"kind": "enemy", "at": 5, "side": 0}, {"kind": "ghost", "at": 1})");
    EXPECT_FALSE(Game::ParseLevel(text, "t.json", "t", errors));
    std::vector<std::string> paths;
    // Paths alone are collected, as the messages have their own tables above. Searching the list
    // leaves the order of the errors free.
    for (const auto& e : errors) paths.push_back(e.path);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "objects[0].at"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "objects[1].numberLevel"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "objects[2].kind"), paths.end());
}

// One good file that uses both ways of giving a place. Since the road is 100 m long, "25%" must
// come out as 25 m and a bonus at "100%" must equal the road's length.
TEST(LevelLoader, ReadsAValidLevelInMetresAndPercent) {
    LevelErrors errors;
    const std::string text = Level(
        R"({"kind": "collectable", "at": "25%", "side": -1.5, "amount": 3},
           {"kind": "enemy", "at": 45, "side": 0, "numberLevel": 8},
           {"kind": "obstacle", "type": "RotatorStick", "at": 70, "damageAmount": 4, "mover": {"type": "rotator", "speed": 90}})",
        R"(, "bonus": {"at": "100%"}, "look": {"fog": "#9fd3ff", "road": "#f4f1ea"})");
    auto level = Game::ParseLevel(text, "t.json", "003", errors);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
    // The third argument of ParseLevel is the level's id; it ends up in the prefab name, so "003"
    // gives "Level/003".
    EXPECT_EQ(level->prefabName, "Level/003");
    // The length comes from the road's curve and not from a field in the file, hence the small
    // tolerance.
    EXPECT_NEAR(level->roadLength, 100.0, 1e-3);
    ASSERT_EQ(level->objects.size(), 3u);
    EXPECT_NEAR(level->objects[0].at, 25.0, 1e-3);
    // Negative sides are valid: -1.5 lies within the 3 m on that side of the centre.
    EXPECT_FLOAT_EQ(level->objects[0].side, -1.5f);
    EXPECT_EQ(level->objects[0].amount, 3);
    // The enemy in the text has no damageAmount, so this value can come from nowhere but the
    // default. An obstacle without one is refused instead.
    EXPECT_EQ(level->objects[1].damageAmount, 3) << "an enemy's damage defaults to 3";
    EXPECT_EQ(level->objects[2].obstacle, Game::ObstacleKind::RotatorStick);
    // The mover is a block inside the obstacle; its type word must turn into the matching enum
    // value and its speed must arrive unchanged.
    EXPECT_EQ(level->objects[2].mover.type, Game::MoverData::Type::Rotator);
    EXPECT_FLOAT_EQ(level->objects[2].mover.speed, 90.0f);
    EXPECT_NEAR(level->bonusAt, level->roadLength, 1e-6);
    // The last pair of digits in #9fd3ff is ff, or 255, and 255 / 255 gives a blue of 1.
    EXPECT_NEAR(level->look.fog.z, 1.0f, 1e-6);
}

// The gate spans the road, so the file gives it a place along the road but no side; writing a side
// is an error in the first table.
TEST(LevelLoader, ReadsTheTryOnGateAcrossTheRoad) {
    Game::LevelErrors errors;
    auto level = Game::ParseLevel(Level(Coin + R"(, {"kind": "costumePreview", "at": "50%"})"), "gate.json", "gate",
                                  errors);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
    // The coin comes first, so the gate is the second object.
    ASSERT_EQ(level->objects.size(), 2u);
    EXPECT_EQ(level->objects[1].kind, Game::ObjectKind::CostumePreview);
    // Turning the kind back into a word must give exactly the word used in the file, so reading
    // and naming cannot drift apart.
    EXPECT_EQ(Game::ObjectKindName(level->objects[1].kind), "costumePreview");
    // Half of the measured length, not a fixed 50, so the check still holds if the default road is
    // changed.
    EXPECT_NEAR(level->objects[1].at, level->roadLength * 0.5, 1e-6);
    // With no side in the file the gate stays on the centre line.
    EXPECT_EQ(level->objects[1].side, 0.0f);
}

// Covers a ground colour that is given, one given among other colours, one left out of a look
// block, and a level with no look block. The last two must both end at the default.
TEST(LevelLoader, TheGroundColourIsReadOrLeftAtItsDefault) {
    // The text for a failure message, the extra JSON for the level, and the colour that must come
    // out.
    struct Case {
        const char* what;
        std::string extra;
        Engine::Color expected;
    };
    // Taken from a freshly made look instead of being written out, so the default can be changed
    // without touching this test.
    const Engine::Color fallback = Game::LevelLook{}.ground;
    // The expected colours are worked out from the hex pairs: "#6aa85a" splits into 6a, a8 and 5a,
    // each divided by 255, with an alpha of 1 because the file gives none.
    const std::vector<Case> cases = {
        {"authored", R"(, "look": {"ground": "#6aa85a"})",
         Engine::Color(0x6a / 255.0f, 0xa8 / 255.0f, 0x5a / 255.0f, 1)},
        {"beside other colours",
         R"(, "look": {"road": "#ffffff", "ground": "#d0905a", "sky": {"top": "#000000"}})",
         Engine::Color(0xd0 / 255.0f, 0x90 / 255.0f, 0x5a / 255.0f, 1)},
        {"look without it", R"(, "look": {"fog": "#9fd3ff"})", fallback},
        {"no look at all", "", fallback},
    };
    for (const Case& c : cases) {
        // All four cases share the lines below, so the description is what tells a reader which of
        // them failed.
        SCOPED_TRACE(c.what);
        LevelErrors errors;
        // Each case gets its own error list, declared inside the loop, so a fault in one cannot
        // show up in the message of the next.
        auto level = Game::ParseLevel(Level(Coin, c.extra), "t.json", "t", errors);
        ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
        // Compares red, green, blue and alpha in turn with a tolerance, and prints the index of
        // the channel that is off.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(level->look.ground[i], c.expected[i], 1e-6) << i;
    }
    // The default stands apart from the default road, so an unstyled level still shows its road.
    const Game::LevelLook look;
    // Measures the distance between the two colours in red, green and blue and leaves alpha out.
    // Either default may be changed as long as they stay more than 0.3 apart.
    EXPECT_GT(glm::length(Engine::Vec3(look.road) - Engine::Vec3(look.ground)), 0.3f);
}

}  // namespace
