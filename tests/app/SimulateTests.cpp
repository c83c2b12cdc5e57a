#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameProgram.h"
#include "app/Simulate.h"
#include "engine/storage/Assets.h"
#include "engine/storage/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// The shipped data with one short level of our own in place of the shipped ones: pickups to grow
// on, then walls across one half of the road and then the other, each costing three levels, where
// a late or unsteady hand shows at once.
class SimulateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("vantor-simulate-") + info->name());
        fs::remove_all(folder);
        const fs::path assets = folder / "assets";
        fs::create_directories(assets / "levels");
        for (const auto& entry : fs::directory_iterator(VANTOR_ASSETS_DIR))
            if (entry.path().filename() != "levels")
                fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        nlohmann::json level;
        {
            std::ifstream in(fs::path(VANTOR_ASSETS_DIR) / "levels" / "001.json");
            level = nlohmann::json::parse(in);
        }
        level["name"] = "Weave";
        level["road"]["points"] = nlohmann::json::array({{0, 0, 0}, {0, 0, 80}, {0, 0, 160}});
        level["objects"] = nlohmann::json::array();
        for (int k = 0; k < 10; ++k)
            level["objects"].push_back(
                {{"kind", "collectable"}, {"at", 10 + 2 * k}, {"side", 0}, {"amount", 1}});
        for (int row = 0; row < 8; ++row)
            level["objects"].push_back({{"kind", "obstacle"},
                                        {"type", "Default"},
                                        {"at", 40 + 12 * row},
                                        {"side", row % 2 == 0 ? -2 : 2},
                                        {"width", 4},
                                        {"damageAmount", 3}});
        std::ofstream(assets / "levels" / "001.json") << level.dump(2);
        std::ofstream(assets / "levels" / "levels.json") << R"({"ordered": ["001"], "random": ["001"]})";
        Engine::Assets::SetRoot(assets);
        fs::create_directories(folder / "data");
        Engine::DataFolder::SetOverride(folder / "data");
        const auto problems = App::GameProgram::CheckContent();
        ASSERT_TRUE(problems.empty()) << problems.front();
    }
    void TearDown() override {
        Engine::Assets::SetRoot(VANTOR_ASSETS_DIR);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The fixture's first level only (the random phase would play it again as level 2).
    static App::SimulationOptions Options(App::AutoplaySkill skill, int runs, int workers) {
        App::SimulationOptions options;
        options.run.game.level = 1;
        options.runsPerLevel = runs;
        options.skill = skill;
        options.workers = workers;
        return options;
    }

    fs::path folder;
};

// The same seeds give the same table, however the runs are shared out among the workers.
TEST_F(SimulateTest, TheSameSeedsGiveTheSameTable) {
    const auto shared = Options(App::AutoplaySkill::Normal, 3, 2);
    const auto table = App::Simulate(shared);
    const std::string first = App::FormatBalance(table, shared);
    const auto alone = Options(App::AutoplaySkill::Normal, 3, 1);
    EXPECT_EQ(App::FormatBalance(App::Simulate(alone), alone), first);
    // The one level, three runs, all finished.
    ASSERT_EQ(table.size(), 1u);
    for (const App::LevelBalance& row : table) {
        EXPECT_EQ(row.runs, 3);
        EXPECT_EQ(row.unended, 0);
        EXPECT_GT(row.meanSeconds, 0.0);
    }
}

// A surer hand gets through more often: the expert clears every wall and wins every run, the
// cautious player hits some and loses runs, and the normal player does no worse than it.
TEST_F(SimulateTest, ABetterHandWinsMoreOften) {
    const App::AutoplaySkill skills[3] = {App::AutoplaySkill::Cautious, App::AutoplaySkill::Normal,
                                          App::AutoplaySkill::Expert};
    constexpr int RunsPerSkill = 5;
    App::LevelBalance rows[3];
    for (int i = 0; i < 3; ++i) {
        const auto table = App::Simulate(Options(skills[i], RunsPerSkill, 0));
        ASSERT_FALSE(table.empty());
        rows[i] = table.front();
        EXPECT_EQ(rows[i].unended, 0);
    }
    EXPECT_EQ(rows[2].wins, RunsPerSkill);
    EXPECT_LT(rows[0].wins, rows[2].wins);
    EXPECT_LE(rows[0].wins, rows[1].wins);
    EXPECT_LT(rows[0].meanBallLevel, rows[2].meanBallLevel);
    EXPECT_LT(rows[0].meanBestBallLevel, rows[2].meanBestBallLevel);
}

}  // namespace
