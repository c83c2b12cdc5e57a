/*
 * Checks which source answers a remote setting, how the stored value is converted for each typed
 * getter, and what is reported when the input is bad. A test usually writes JSON into its own
 * folder, calls Configure, then reads keys with a default unlike the expected value, so a failed
 * lookup would show. Configuration, log sink and data folder are process-wide, so the fixture sets
 * them before each test and undoes them afterwards. Complaints come out twice, in the list
 * Configure returns and as logged warnings.
 */
#include "services/publisher/RemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Log.h"
#include "services/publisher/JsonFileRemoteSource.h"
#include "services/publisher/OverrideRemoteSource.h"
#include "services/publisher/RemoteConfigStore.h"

namespace {

namespace fs = std::filesystem;
using Services::RemoteConfig;

// A data folder of its own per test, and the warnings the code logs.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process.
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("vantor-remote-config-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::DataFolder::SetOverride(folder);
        // The sink captures this fixture, so TearDown has to remove it before the object dies.
        // Lower levels are dropped, so an empty warnings list means no warning or error, not that
        // nothing was logged.
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            if (level == Engine::LogLevel::Warning || level == Engine::LogLevel::Error)
                warnings.emplace_back(message);
        });
        RemoteConfig::Reset();
    }
    void TearDown() override {
        RemoteConfig::Reset();
        Engine::Log::ResetSink();
        Engine::DataFolder::ClearOverride();
        // The error_code overload reports instead of throwing, so a folder that cannot be deleted
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the path is returned. Binary mode keeps the byte-exact cases, such as the NUL and the
        // byte-order mark, unchanged.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path folder;
    std::vector<std::string> warnings;
};

// Mixes JSON numbers with numbers and booleans held as text, since the getters must read both. The
// value of big is above 2147483647, so it needs the 64-bit getter.
constexpr const char* SampleFile = R"({
  "v0_enable_fog": false,
  "v0_bonus_start_max_wall_count": 20,
  "v0_bonus_player_additional_speed": 22.5,
  "mt_rate_us": "4",
  "v1_store_force_open_level_Keys": "2,5",
  "big": 5000000000,
  "text_float": " 1.25 ",
  "text_bool": "TRUE"
})";

TEST_F(RemoteConfigTest, ReadsTheDataFolderFileWhenNoneIsGiven) {
    Write(std::string(RemoteConfig::FileName), SampleFile);
    const auto problems = RemoteConfig::Configure(std::nullopt, {});
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(warnings.empty());

    // One stored value serves several types: 20 reads as an int, a float and a long, the text "4"
    // as a string and an int, and the boolean false as the text "false".
    EXPECT_FALSE(RemoteConfig::GetBool("v0_enable_fog", true));
    EXPECT_EQ(RemoteConfig::GetInt("v0_bonus_start_max_wall_count", 15), 20);
    EXPECT_EQ(RemoteConfig::GetFloat("v0_bonus_start_max_wall_count", 0.0f), 20.0f);
    EXPECT_EQ(RemoteConfig::GetLong("v0_bonus_start_max_wall_count", 0), 20);
    EXPECT_EQ(RemoteConfig::GetFloat("v0_bonus_player_additional_speed", 20.0f), 22.5f);
    EXPECT_EQ(RemoteConfig::GetInt("mt_rate_us", 2), 4);
    EXPECT_EQ(RemoteConfig::GetString("mt_rate_us", ""), "4");
    EXPECT_EQ(RemoteConfig::GetString("v1_store_force_open_level_Keys", ""), "2,5");
    EXPECT_EQ(RemoteConfig::GetLong("big", 0), 5'000'000'000);
    EXPECT_EQ(RemoteConfig::GetFloat("text_float", 0.0f), 1.25f);
    EXPECT_TRUE(RemoteConfig::GetBool("text_bool", false));
    EXPECT_EQ(RemoteConfig::GetString("v0_enable_fog", "x"), "false");
}

TEST_F(RemoteConfigTest, AbsentKeysAnswerTheCallersDefaultQuietly) {
    Write(std::string(RemoteConfig::FileName), SampleFile);
    RemoteConfig::Configure(std::nullopt, {});
    EXPECT_EQ(RemoteConfig::GetInt("not_there", 5), 5);
    EXPECT_EQ(RemoteConfig::GetFloat("not_there", 1.5f), 1.5f);
    EXPECT_EQ(RemoteConfig::GetLong("not_there", -9), -9);
    EXPECT_TRUE(RemoteConfig::GetBool("not_there", true));
    EXPECT_EQ(RemoteConfig::GetString("not_there", "dflt"), "dflt");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RemoteConfigTest, NoFileAtAllMeansDefaultsAndNoComplaint) {
    const auto problems = RemoteConfig::Configure(std::nullopt, {});
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(RemoteConfig::Store().SourceCount(), 0u);
    EXPECT_EQ(RemoteConfig::GetInt("v0_bonus_start_max_wall_count", 15), 15);
}

TEST_F(RemoteConfigTest, AGivenPathIsUsedInsteadOfTheDataFolderFile) {
    Write(std::string(RemoteConfig::FileName), R"({"k": 1})");
    const fs::path other = Write("tuning.json", R"({"k": 2})");
    RemoteConfig::Configure(other, {});
    EXPECT_EQ(RemoteConfig::GetInt("k", 0), 2);
}

TEST_F(RemoteConfigTest, AGivenFileThatIsMissingIsReportedOnce) {
    // Only a path the caller named is reported when missing; the default file may be absent
    // without a complaint.
    const fs::path missing = folder / "nope.json";
    const auto problems = RemoteConfig::Configure(missing, {});
    ASSERT_EQ(problems.size(), 1u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(missing.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("no such file"), std::string::npos) << warnings[0];
    EXPECT_EQ(RemoteConfig::GetInt("k", 3), 3);
}

TEST_F(RemoteConfigTest, OverridesBeatTheFile) {
    Write(std::string(RemoteConfig::FileName), SampleFile);
    RemoteConfig::Configure(std::nullopt, {"v0_bonus_start_max_wall_count=30", "v0_enable_fog=true",
                                           "only_here=a=b", "mt_rate_us=6", "mt_rate_us=7"});
    // File, override and caller's default hold 20, 30 and 15, so the number tells which of them
    // answered.
    EXPECT_EQ(RemoteConfig::GetInt("v0_bonus_start_max_wall_count", 15), 30);
    EXPECT_TRUE(RemoteConfig::GetBool("v0_enable_fog", false));
    EXPECT_EQ(RemoteConfig::GetString("only_here", ""), "a=b");  // the first '=' splits
    EXPECT_EQ(RemoteConfig::GetInt("mt_rate_us", 0), 7);         // the later override wins
    // Keys the overrides do not name still come from the file.
    EXPECT_EQ(RemoteConfig::GetFloat("v0_bonus_player_additional_speed", 0.0f), 22.5f);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RemoteConfigTest, BadOverridesAreReportedAndIgnored) {
    // The first entry has no '=' and the second has no key before it; each costs one problem, in
    // the order given, while good=1 is still applied.
    const auto problems = RemoteConfig::Configure(std::nullopt, {"novalue", "=5", "good=1"});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(warnings, problems);
    EXPECT_NE(problems[0].find("\"novalue\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"=5\""), std::string::npos) << problems[1];
    EXPECT_EQ(RemoteConfig::GetInt("good", 0), 1);
    EXPECT_EQ(RemoteConfig::GetInt("novalue", 9), 9);
}

TEST_F(RemoteConfigTest, AnOverrideWithAnEmptyValueIsAnEmptyText) {
    RemoteConfig::Configure(std::nullopt, {"k="});
    EXPECT_EQ(RemoteConfig::GetString("k", "dflt"), "");
    EXPECT_EQ(RemoteConfig::GetInt("k", 4), 4);  // an empty text is no number
}

// Each malformed file gives one warning line naming the file, the defaults answer, and the file
// stays where it is (it is the tester's, not a save to rescue).
TEST_F(RemoteConfigTest, MalformedFilesAreReportedInOneLineAndIgnored) {
    // The last text is built with its length: 8 characters of JSON, the NUL and 2 more make 11.
    // Built from the plain literal it would stop at the NUL and be the valid {"k": 1}. The array
    // and 42 are valid JSON too, but not objects with keys.
    const std::pair<const char*, std::string> cases[] = {
        {"broken json", R"({"k": 1,)"},
        {"array at the top", R"([1, 2, 3])"},
        {"a bare number", "42"},
        {"empty file", ""},
        {"invalid utf-8", "{\"k\": \"\xff\xfe\"}"},
        {"nul byte", std::string("{\"k\": 1}\0{}", 11)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        warnings.clear();
        const fs::path path = Write("bad.json", text);
        const auto problems = RemoteConfig::Configure(path, {"other=1"});
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(problems, warnings);
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
        EXPECT_NE(warnings[0].find(path.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("using defaults"), std::string::npos) << warnings[0];
        // Two of the texts begin with k as 1, so the answer 5 shows that nothing is kept from a
        // file that fails further on.
        EXPECT_EQ(RemoteConfig::GetInt("k", 5), 5);
        EXPECT_EQ(RemoteConfig::GetInt("other", 0), 1);  // overrides still apply
        EXPECT_TRUE(fs::exists(path));
    }
}

TEST_F(RemoteConfigTest, AFolderInPlaceOfTheFileIsReported) {
    fs::create_directories(folder / "dir.json");
    const auto problems = RemoteConfig::Configure(folder / "dir.json", {});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("dir.json"), std::string::npos) << problems[0];
}

TEST_F(RemoteConfigTest, EntriesWithUnusableValuesAreSkippedAndNamed) {
    const fs::path path =
        Write("mixed.json", R"({"good": 3, "list": [1, 2], "nested": {"a": 1}, "none": null})");
    const auto problems = RemoteConfig::Configure(path, {});
    // The three bad entries share one problem line that names each with its JSON type, and the
    // rest of the file still loads. Afterwards a skipped key answers the default like an absent
    // one.
    ASSERT_EQ(problems.size(), 1u);
    for (const char* key : {"\"list\" (array)", "\"nested\" (object)", "\"none\" (null)"})
        EXPECT_NE(problems[0].find(key), std::string::npos) << problems[0];
    EXPECT_EQ(RemoteConfig::GetInt("good", 0), 3);
    EXPECT_EQ(RemoteConfig::GetInt("list", 8), 8);
    EXPECT_EQ(RemoteConfig::GetString("none", "d"), "d");
}

TEST_F(RemoteConfigTest, AValueOfTheWrongShapeGivesTheDefaultWithAWarning) {
    const fs::path path =
        Write("shapes.json", R"({"fraction": 2.5, "word": "abc", "flag": true, "hex": "0x10",
                                                  "inf": "inf", "comma": "1,5"})");
    RemoteConfig::Configure(path, {});
    // Nothing is rounded or reinterpreted: 2.5 does not become the int 2, true does not become
    // 1.0, and the text 0x10 does not become 16.
    EXPECT_EQ(RemoteConfig::GetInt("fraction", 7), 7);
    EXPECT_EQ(RemoteConfig::GetFloat("word", 1.5f), 1.5f);
    EXPECT_EQ(RemoteConfig::GetFloat("flag", 0.5f), 0.5f);
    // The default is true as well, so the warning counted below is what shows that 2.5 was refused
    // as a boolean.
    EXPECT_TRUE(RemoteConfig::GetBool("fraction", true));
    EXPECT_EQ(RemoteConfig::GetInt("hex", 1), 1);
    EXPECT_EQ(RemoteConfig::GetFloat("inf", 2.0f), 2.0f);
    EXPECT_EQ(RemoteConfig::GetFloat("comma", 3.0f), 3.0f);
    // One warning for each of the seven reads above, in call order, so index 0 belongs to the int
    // read of fraction. Another failing read would change the count.
    ASSERT_EQ(warnings.size(), 7u);
    EXPECT_NE(warnings[0].find("\"fraction\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(path.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("default 7"), std::string::npos) << warnings[0];
}

TEST_F(RemoteConfigTest, ConfigureReplacesEarlierSources) {
    RemoteConfig::Configure(std::nullopt, {"k=1"});
    EXPECT_EQ(RemoteConfig::GetInt("k", 0), 1);
    // This call names no overrides, and k falls back to the default: sources are replaced, not
    // added to.
    RemoteConfig::Configure(std::nullopt, {});
    EXPECT_EQ(RemoteConfig::GetInt("k", 0), 0);
}

// A source of the service's rank (what a URL source will be) sits between the file and the
// command line.
class FixedSource final : public Services::IRemoteConfigSource {
public:
    FixedSource(std::string name, std::map<std::string, std::string, std::less<>> values)
        : name(std::move(name)), values(std::move(values)) {}
    // An unknown key answers nullopt, which lets the search go on to a lower rank; this is how c
    // reaches the file in SourcesAnswerByRank.
    std::optional<Services::RemoteValue> Find(std::string_view key) const override {
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return Services::RemoteValue(found->second);
    }
    std::string Name() const override { return name; }

private:
    std::string name;
    // The transparent std::less<> lets find take the string_view directly, without building a
    // std::string.
    std::map<std::string, std::string, std::less<>> values;
};

TEST_F(RemoteConfigTest, SourcesAnswerByRank) {
    Write(std::string(RemoteConfig::FileName), R"({"a": "file", "b": "file", "c": "file"})");
    // The key a is in all three sources, b in two and c in the file alone, so each read shows one
    // step of the ranking. The service source is added last and still loses a to the override:
    // rank decides, not the order of adding.
    RemoteConfig::Configure(std::nullopt, {"a=cli"});
    RemoteConfig::AddSource(
        std::make_unique<FixedSource>(
            "service", std::map<std::string, std::string, std::less<>>{{"a", "service"}, {"b", "service"}}),
        Services::RemoteSourceRank::Service);
    EXPECT_EQ(RemoteConfig::GetString("a", ""), "cli");
    EXPECT_EQ(RemoteConfig::GetString("b", ""), "service");
    EXPECT_EQ(RemoteConfig::GetString("c", ""), "file");
    const auto found = RemoteConfig::Store().Find("b");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->source, "service");
}

TEST_F(RemoteConfigTest, LaterSourcesOfOneRankAnswerFirst) {
    // A local store, apart from the shared configuration. Within one rank the order of adding does
    // decide, so the second source's 2 is the answer.
    Services::RemoteConfigStore store;
    store.AddSource(
        std::make_unique<FixedSource>("first", std::map<std::string, std::string, std::less<>>{{"k", "1"}}),
        Services::RemoteSourceRank::Service);
    store.AddSource(
        std::make_unique<FixedSource>("second", std::map<std::string, std::string, std::less<>>{{"k", "2"}}),
        Services::RemoteSourceRank::Service);
    store.AddSource(nullptr, Services::RemoteSourceRank::CommandLine);  // ignored
    EXPECT_EQ(store.SourceCount(), 2u);
    EXPECT_EQ(store.GetInt("k", 0), 2);
}

TEST_F(RemoteConfigTest, FileSourceReportsWhatItHolds) {
    const fs::path path =
        Write("s.json", "\xEF\xBB\xBF{\"x\": 1, \"y\": \"t\"}");  // a byte-order mark is fine
    Services::JsonFileRemoteSource source(path);
    EXPECT_TRUE(source.Existed());
    EXPECT_TRUE(source.Loaded());
    EXPECT_TRUE(source.Problems().empty());
    EXPECT_EQ(source.Count(), 2u);
    EXPECT_EQ(source.Name(), path.string());
    EXPECT_FALSE(source.Find("z").has_value());

    // The source itself does not list absence as a problem; the complaint about a missing path
    // that the caller gave comes out of Configure.
    Services::JsonFileRemoteSource missing(folder / "missing.json");
    EXPECT_FALSE(missing.Existed());
    EXPECT_FALSE(missing.Loaded());
    EXPECT_TRUE(missing.Problems().empty());
}

}  // namespace
