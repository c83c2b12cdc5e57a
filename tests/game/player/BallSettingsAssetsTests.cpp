/*
 * Checks how ball, crash and bump settings are read from JSON files, and what is reported when a
 * file is missing or wrong. The tests write files into a temporary directory, point
 * BallSettingsAssets at it and load them by name without the extension. A refused file gives an
 * empty result plus a list of errors, each naming the file, the field path and what was expected.
 * The directory and the log sink are process-wide, so the fixture sets them up and puts them back
 * around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/Log.h"
#include "game/player/BallSettingsAssets.h"
#include "game/remote/PublisherExtension.h"

namespace PlayerTests {
namespace {

using Game::BallSettingsAssets;
using Game::SettingsFileError;

// A complete file of each type with `extra` members after it; a member given again in `extra`
// replaces the complete file's value (the last of a repeated key counts).
std::string Ball(const std::string& extra = "", const std::string& type = "BallSettings") {
    // The separating comma is added only when there is something to append, so an empty extra
    // still gives valid JSON. The speed of 8 differs from the shipped 16, which makes a value read
    // from the file distinguishable from a fall-back.
    return R"({"type": ")" + type +
           R"(", "startScale": 0.5, "minScale": 0.5, "maxScale": 1.4, "scaleValuePerLevel": 0.01,
              "ballMoveSpeed": 8, "ballTurnSpeed": 10, "ballBonusSpeed": 20, "ballSideSpeed": 12)" +
           (extra.empty() ? "" : ", " + extra) + "}";
}
// The comma is part of the fixed text, here and in Bump, so extra must hold at least one member;
// an empty one would leave a trailing comma, which is not valid JSON.
std::string Crash(const std::string& extra) {
    return R"({"type": "BallCrashAnimationSettings", "crashImpulseSpeed": 25, "recoverySpeed": 14,
              "crashImpulseTime": 0.3, "recoveryTime": 1, "bonusRecoveryTime": 1, )" +
           extra + "}";
}
std::string Bump(const std::string& extra) {
    return R"({"type": "BallBumpAnimationSettings", "bumpHeightValue": 0.5, "bumpDuration": 0.07,
              "bumpRecoveryDuration": 0.07, )" +
           extra + "}";
}

class BallSettingsAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::PublisherExtension::ClearCaches();
        // The seed and the test name keep tests from sharing files. The name of a parameterised
        // test contains a slash, so the path can be nested and needs create_directories. Clearing
        // it first removes what an earlier run may have left.
        dir = std::filesystem::temp_directory_path() /
              ("vantor-balls-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The sink holds this, so TearDown has to reset it before the fixture is destroyed. The
        // message is a view, and emplace_back copies it into a string that can be read later.
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            if (level == Engine::LogLevel::Error) logged.emplace_back(message);
        });
    }
    void TearDown() override {
        Engine::Log::ResetSink();
        BallSettingsAssets::SetDirectory({});
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a test goes on to load it. Binary mode keeps the text byte for byte.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / (name + ".json"), std::ios::binary) << text;
    }
    std::filesystem::path dir;
    std::vector<std::string> logged;
};

// The type named in the file decides the class that is built: the player's file gives a
// PlayerBallSettings, and the enemy's does not, although both come from the same call.
TEST_F(BallSettingsAssetsTest, ShippedAssetsAreValid) {
    BallSettingsAssets::SetDirectory({});  // the search finds the source tree's assets
    EXPECT_TRUE(BallSettingsAssets::ValidateShipped().empty());
    auto player = BallSettingsAssets::LoadBallSettings(BallSettingsAssets::DefaultBallSettings);
    ASSERT_TRUE(player);
    EXPECT_NE(dynamic_cast<const Game::PlayerBallSettings*>(player.get()), nullptr);
    EXPECT_FLOAT_EQ(player->BallMoveSpeed(), 16.0f);
    EXPECT_FLOAT_EQ(player->BallTurnSpeed(), 14.0f);
    EXPECT_FLOAT_EQ(player->BallSideSpeed(), 24.0f);
    EXPECT_FLOAT_EQ(player->MaxScale(), 1.4f);
    auto enemy = BallSettingsAssets::LoadBallSettings(BallSettingsAssets::EnemyBallSettings);
    ASSERT_TRUE(enemy);
    EXPECT_EQ(dynamic_cast<const Game::PlayerBallSettings*>(enemy.get()), nullptr);
    auto crash = BallSettingsAssets::LoadCrashSettings(BallSettingsAssets::DefaultBallCrashSettings);
    ASSERT_TRUE(crash);
    EXPECT_FLOAT_EQ(crash->CrashImpulseSpeed(), 25.0f);
    EXPECT_FLOAT_EQ(crash->CrashImpulseTime(), 0.3f);
    auto bump = BallSettingsAssets::LoadBumpSettings(BallSettingsAssets::DefaultBallBumpAnimationSettings);
    ASSERT_TRUE(bump);
    EXPECT_FLOAT_EQ(bump->BumpHeightValue(), 0.5f);
}

// A file holding only some fields would pass as the built-in values for the rest: every field
// must be there, and each missing one is named.
TEST_F(BallSettingsAssetsTest, EveryFieldIsRequired) {
    BallSettingsAssets::SetDirectory(dir);
    // The text holds ballMoveSpeed twice, first 8 and then 9.5, so this also shows that the later
    // value counts. The settings object takes its name from the file.
    Write("Complete", Ball(R"("ballMoveSpeed": 9.5)"));
    auto s = BallSettingsAssets::LoadBallSettings("Complete");
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->BallMoveSpeed(), 9.5f);
    EXPECT_FLOAT_EQ(s->BallTurnSpeed(), 10.0f);
    EXPECT_EQ(s->name, "Complete");

    struct Partial {
        std::string name, text;
        std::vector<std::string> missing;
    };
    const std::vector<Partial> partials = {
        {"OnlyType",
         R"({"type": "BallSettings"})",
         {"/startScale", "/minScale", "/maxScale", "/scaleValuePerLevel", "/ballMoveSpeed", "/ballTurnSpeed",
          "/ballBonusSpeed", "/ballSideSpeed"}},
        {"OneSpeed",
         R"({"type": "PlayerBallSettings", "startScale": 0.5, "minScale": 0.5, "maxScale": 1.4,
                         "scaleValuePerLevel": 0.01, "ballMoveSpeed": 8, "ballTurnSpeed": 10, "ballBonusSpeed": 20})",
         {"/ballSideSpeed"}},
    };
    for (const Partial& p : partials) {
        SCOPED_TRACE(p.name);
        Write(p.name, p.text);
        std::vector<SettingsFileError> errors;
        EXPECT_FALSE(BallSettingsAssets::LoadBallSettings(p.name, &errors));
        std::vector<std::string> fields;
        for (const auto& e : errors) {
            fields.push_back(e.fieldPath);
            EXPECT_NE(e.expected.find("a field"), std::string::npos) << e.Message();
        }
        // Compares the whole list, so the order matters as well: missing fields are reported in
        // the order in which they are listed here.
        EXPECT_EQ(fields, p.missing);
    }
    std::vector<SettingsFileError> errors;
    Write("CrashPart", R"({"type": "BallCrashAnimationSettings", "recoveryTime": 1})");
    Write("BumpPart", R"({"type": "BallBumpAnimationSettings"})");
    EXPECT_FALSE(BallSettingsAssets::LoadCrashSettings("CrashPart", &errors));
    EXPECT_FALSE(BallSettingsAssets::LoadBumpSettings("BumpPart", &errors));
    // Loading adds to the error list without clearing it, so both calls are counted: four of the
    // five crash fields are missing, and all three of the bump ones.
    EXPECT_EQ(errors.size(), 4u + 3u);
}

struct BrokenCase {
    const char* label;
    // A string rather than a pointer, because several cases build their text with Ball(), whose
    // temporary result would be gone by the time the test runs.
    std::string text;
    const char* fieldPath;
    const char* expectedWords;  // a piece of what the report says was expected
};

class BrokenBallSettingsTest : public BallSettingsAssetsTest,
                               public ::testing::WithParamInterface<BrokenCase> {};

// The file is written under the default ball's name because that is one of the names
// ValidateShipped looks up, so the same broken text serves the loader, the start-up check and the
// fall-back lookup.
TEST_P(BrokenBallSettingsTest, ReportsFileFieldAndExpectation) {
    const BrokenCase c = GetParam();
    BallSettingsAssets::SetDirectory(dir);
    Write("Default_Ball_Settings", c.text);
    std::vector<SettingsFileError> errors;
    auto s = BallSettingsAssets::LoadBallSettings("Default_Ball_Settings", &errors);
    EXPECT_FALSE(s);
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared: a file with nothing but its type gives eight, beginning
    // with /startScale.
    const SettingsFileError& e = errors.front();
    EXPECT_NE(e.file.find("Default_Ball_Settings.json"), std::string::npos) << e.Message();
    EXPECT_EQ(e.fieldPath, c.fieldPath) << e.Message();
    EXPECT_NE(e.expected.find(c.expectedWords), std::string::npos) << e.Message();
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find(e.Message()), std::string::npos);  // what the log shows

    // The start-up check refuses the set; the run-time lookup falls back instead of failing.
    EXPECT_FALSE(BallSettingsAssets::ValidateShipped().empty());
    auto fallback = BallSettingsAssets::BallSettingsOrDefault("Default_Ball_Settings", true);
    ASSERT_TRUE(fallback);
    // Files from Ball() that leave the speed alone say 8, so for those 16 shows that nothing of
    // the refused file is used.
    EXPECT_FLOAT_EQ(fallback->BallMoveSpeed(), 16.0f);
}

// The limits differ by field: a move speed must be above 0, while a turn speed may be 0 but not
// negative. The misspelt case is otherwise complete, so the unknown name is its one error, and
// crossed scales are reported at minScale. WrongType names a real settings type that does not
// belong in a ball file.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenBallSettingsTest,
    ::testing::Values(BrokenCase{"NotJson", "{\"type\": \"BallSettings\", ", "/", "one JSON object"},
                      BrokenCase{"Array", "[1, 2]", "/", "one JSON object"},
                      BrokenCase{"NoType", R"({"ballMoveSpeed": 16})", "/type", "a string naming"},
                      BrokenCase{"OnlyItsType", R"({"type": "BallSettings"})", "/startScale", "a field"},
                      BrokenCase{"WrongType", R"({"type": "BallBumpAnimationSettings"})", "/type",
                                 "\"PlayerBallSettings\""},
                      BrokenCase{"TextSpeed", Ball(R"("ballMoveSpeed": "fast")"), "/ballMoveSpeed",
                                 "a finite number > 0"},
                      BrokenCase{"ZeroSpeed", Ball(R"("ballMoveSpeed": 0)"), "/ballMoveSpeed", "> 0"},
                      BrokenCase{"NegativeTurn", Ball(R"("ballTurnSpeed": -1)"), "/ballTurnSpeed", ">= 0"},
                      BrokenCase{"Misspelt", Ball(R"("ballMoveSped": 16)"), "/ballMoveSped", "no such field"},
                      BrokenCase{"ScalesCrossed", Ball(R"("minScale": 2, "maxScale": 1)"), "/minScale",
                                 "not above maxScale"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.label); });

// The null comes after a valid recoveryTime in the same object and replaces it, so it is reported
// under that field. Both loads add to one list, which fixes the order checked below.
TEST_F(BallSettingsAssetsTest, BrokenCrashAndBumpFilesNameTheirField) {
    BallSettingsAssets::SetDirectory(dir);
    Write("Crash", Crash(R"("recoveryTime": null)"));
    Write("Bump", Bump(R"("bumpDuration": -0.1)"));
    std::vector<SettingsFileError> errors;
    EXPECT_FALSE(BallSettingsAssets::LoadCrashSettings("Crash", &errors));
    EXPECT_FALSE(BallSettingsAssets::LoadBumpSettings("Bump", &errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].fieldPath, "/recoveryTime");
    EXPECT_EQ(errors[1].fieldPath, "/bumpDuration");
    EXPECT_NE(errors[1].file.find("Bump.json"), std::string::npos);
}

// The directory exists but is empty, so each of the four shipped names gives one error, with the
// default ball first and the bump settings last.
TEST_F(BallSettingsAssetsTest, MissingFileIsReportedAsSuch) {
    BallSettingsAssets::SetDirectory(dir);
    std::vector<SettingsFileError> errors = BallSettingsAssets::ValidateShipped();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].file.find("Default_Ball_Settings.json"), std::string::npos);
    EXPECT_NE(errors[0].expected.find("readable settings file"), std::string::npos);
    EXPECT_NE(errors[3].file.find("Default_Ball_Bump_Animation_Settings.json"), std::string::npos);
}

// Reading goes on after the first bad field, so one load reports a number out of range, a value of
// the wrong type and an unknown name, with the known fields ahead of the unknown one.
TEST_F(BallSettingsAssetsTest, EveryReportedErrorIsListed) {
    BallSettingsAssets::SetDirectory(dir);
    Write("Many", Ball(R"("ballMoveSpeed": -1, "ballSideSpeed": true, "extra": 1)"));
    std::vector<SettingsFileError> errors;
    EXPECT_FALSE(BallSettingsAssets::LoadBallSettings("Many", &errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].fieldPath, "/ballMoveSpeed");
    EXPECT_EQ(errors[1].fieldPath, "/ballSideSpeed");
    EXPECT_EQ(errors[2].fieldPath, "/extra");
}

}  // namespace
}  // namespace PlayerTests
