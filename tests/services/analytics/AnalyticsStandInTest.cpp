/*
 * Checks the writers that append analytics and attribution reports as JSON lines, the reader that
 * takes them back, and the loading of publisher settings. The fixture gives each test its own
 * folder and redirects the log into a string, so both the files and the warnings can be inspected.
 * Where whole lines are compared, the writer gets a clock that returns a fixed "T".
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/storage/Log.h"
#include "services/analytics/JsonLinesAnalytics.h"
#include "services/analytics/PublisherSettings.h"

using namespace Services;
namespace fs = std::filesystem;

namespace {

class AnalyticsStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps tests apart even when several processes run at once;
        // remove_all then clears what an earlier run with the same id left, since the writers
        // append.
        dir = fs::temp_directory_path() / ("vantor-analytics-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Engine::Log::SetSink(
            [this](Engine::LogLevel, std::string_view m) { logged += std::string(m) + "\n"; });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        Engine::Log::ResetSink();
        fs::remove_all(dir);
    }
    // Returns raw lines, including a last one without a newline, so torn fragments are counted
    // here although the reader skips them.
    static std::vector<std::string> Lines(const fs::path& p) {
        std::ifstream in(p);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    static std::string FileText(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
    std::string logged;
};

TEST_F(AnalyticsStandInTest, EachReportIsOneLineWrittenAtOnceInBagOrder) {
    const fs::path file = dir / "analytics.jsonl";
    JsonLinesAnalytics analytics(file, [] { return std::string("T"); });
    analytics.LevelStarted(5, nullptr);
    // Readable before anything is closed: a crash right now would lose nothing.
    ASSERT_EQ(Lines(file).size(), 1u);
    ParamBag bag;
    // One integer, one fraction and one text: the line expected below has the numbers bare and
    // only the text in quotes.
    bag.Set("new_upgrade_level", 3);
    bag.Set("ratio", 0.25);
    bag.Set("upgrade_name", std::string("Income"));
    analytics.CustomEvent("upgrade_purchased_with_money", 5, &bag);
    analytics.LevelFailed(5, nullptr);
    // The two level events passed a null bag and still carry an empty params object, so a reader
    // finds the same fields in both kinds of report.
    EXPECT_EQ(Lines(file),
              (std::vector<std::string>{
                  R"({"time":"T","kind":"level","name":"started","level":5,"params":{}})",
                  R"({"time":"T","kind":"custom","name":"upgrade_purchased_with_money","level":5,)"
                  R"("params":{"new_upgrade_level":3,"ratio":0.25,"upgrade_name":"Income"}})",
                  R"({"time":"T","kind":"level","name":"failed","level":5,"params":{}})"}));

    JsonLinesAttribution attribution(dir / "attribution.jsonl", [] { return std::string("T"); });
    attribution.TrackEvent("q4m1tx");
    EXPECT_EQ(Lines(dir / "attribution.jsonl"),
              (std::vector<std::string>{R"({"time":"T","kind":"attribution","token":"q4m1tx"})"}));
}

TEST_F(AnalyticsStandInTest, ALaterSessionAppendsAndAnUnwritableFileIsReportedOnce) {
    const fs::path file = dir / "analytics.jsonl";
    { JsonLinesAnalytics(file).LevelCompleted(1, nullptr); }
    { JsonLinesAnalytics(file).LevelCompleted(2, nullptr); }
    // Each temporary writer was destroyed at the end of its statement, so the second one opened a
    // file that already held a line. Truncating on open would leave 1 here.
    ASSERT_EQ(Lines(file).size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(Lines(file)[1])["level"], 2);
    // No clock was passed, so this is the default one: a stamp of the form
    // YYYY-MM-DDThh:mm:ss.mmmZ has 24 characters.
    EXPECT_EQ(nlohmann::json::parse(Lines(file)[0])["time"].get<std::string>().size(), 24u);

    // The parent folder was not created, so the file cannot be opened. Reports must then be
    // dropped without an exception.
    JsonLinesAnalytics broken(dir / "no-such-folder" / "analytics.jsonl");
    broken.LevelStarted(1, nullptr);
    broken.LevelStarted(2, nullptr);
    EXPECT_NE(logged.find("cannot open"), std::string::npos);
    // The first and the last occurrence share a position only when the text occurs once.
    EXPECT_EQ(logged.find("cannot open"), logged.rfind("cannot open")) << "one warning, not one per event";
}

// A crash in the middle of a write leaves a torn last line: the next session starts on a line of its
// own, and the reader returns every complete report and skips the torn one.
TEST_F(AnalyticsStandInTest, ATornLastLineIsEndedOnOpenAndSkippedByTheReader) {
    const fs::path file = dir / "analytics.jsonl";
    {
        JsonLinesAnalytics(file, [] { return std::string("T"); }).LevelCompleted(1, nullptr);
    }
    {
        // Appends half an object with no newline, which is what a process that dies during a write
        // leaves behind.
        std::ofstream torn(file, std::ios::app | std::ios::binary);
        torn << R"({"time":"T","kind":"lev)";
    }
    // Starts at a count this file cannot produce, so the check for 1 also shows that the reader
    // sets it.
    size_t skipped = 99;
    EXPECT_EQ(Engine::JsonLinesFile::ReadObjects(file, &skipped).size(), 1u);
    EXPECT_EQ(skipped, 1u);

    {
        // On opening, the writer has to end the unfinished line first. Otherwise report 2 would be
        // glued to the fragment and the reader would lose both.
        JsonLinesAnalytics(file, [] { return std::string("T"); }).LevelCompleted(2, nullptr);
    }
    const std::vector<std::string> objects = Engine::JsonLinesFile::ReadObjects(file, &skipped);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(objects[0])["level"], 1);
    EXPECT_EQ(nlohmann::json::parse(objects[1])["level"], 2);
    EXPECT_EQ(skipped, 1u) << "the torn fragment stays on a line of its own";
    // Report 1, the fragment and report 2 make three raw lines, of which the reader returns two.
    EXPECT_EQ(Lines(file).size(), 3u);

    // A complete-looking object without its newline was cut off too; a missing file reads empty.
    {
        std::ofstream cut(file, std::ios::app | std::ios::binary);
        cut << R"({"time":"T"})";
    }
    // The newline is what marks a report as complete, so this parseable object is skipped too:
    // still 2 objects, and skipped rises from 1 to 2.
    EXPECT_EQ(Engine::JsonLinesFile::ReadObjects(file, &skipped).size(), 2u);
    EXPECT_EQ(skipped, 2u);
    EXPECT_TRUE(Engine::JsonLinesFile::ReadObjects(dir / "missing.jsonl").empty());
}

TEST_F(AnalyticsStandInTest, SettingsComeFromTheFileOrTheEnvironmentAndTheSecretStaysHidden) {
    const fs::path settings = dir / "settings.json";
    std::ofstream(settings) << R"({"publisher":{"gameId":"vr-123","gameSecret":"s3cr3t-value"}})";
    // A lookup that returns null for each name leaves the file as the only source and keeps
    // variables set on the test machine out of the result.
    const PublisherSettings fromFile =
        PublisherSettings::Load(settings, [](const char*) -> const char* { return nullptr; });
    EXPECT_EQ(fromFile.gameId, "vr-123");
    EXPECT_TRUE(fromFile.HasSecret());
    // Searches for the first part of the secret only, so a shortened copy would be caught as well.
    EXPECT_EQ(fromFile.Describe().find("s3cr3t"), std::string::npos);

    // Only the secret is set in this environment. It replaces the file's value while gameId still
    // comes from the file, so the sources are merged field by field.
    const PublisherSettings fromEnv = PublisherSettings::Load(settings, [](const char* name) -> const char* {
        return std::string(name) == "VANTOR_PUBLISHER_GAME_SECRET" ? "other-secret" : nullptr;
    });
    EXPECT_EQ(fromEnv.gameId, "vr-123");
    EXPECT_EQ(fromEnv.gameSecret, "other-secret");

    JsonLinesAnalytics analytics(dir / "analytics.jsonl");
    // The header is told whether a secret exists, not what it is, and records that as a boolean.
    analytics.WriteSessionHeader(fromFile.gameId, fromFile.HasSecret());
    EXPECT_EQ(FileText(dir / "analytics.jsonl").find("s3cr3t"), std::string::npos);
    EXPECT_NE(FileText(dir / "analytics.jsonl").find("\"secretConfigured\":true"), std::string::npos);

    // The secret's text is complete but the closing braces are missing. The file is refused as a
    // whole, so nothing is salvaged from it.
    std::ofstream(settings) << R"({"publisher":{"gameSecret":"s3cr3t-value")";  // cut off
    const PublisherSettings broken =
        PublisherSettings::Load(settings, [](const char*) -> const char* { return nullptr; });
    EXPECT_FALSE(broken.HasSecret());
    EXPECT_NE(logged.find("not a JSON object"), std::string::npos);
    EXPECT_EQ(logged.find("s3cr3t"), std::string::npos) << "a broken file is reported without its content";
    EXPECT_FALSE(PublisherSettings::Load(dir / "absent.json", {}).HasSecret());
}

}  // namespace
