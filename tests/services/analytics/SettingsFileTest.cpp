// settings.json as a careless or hostile hand leaves it: each field is checked for its type and
// length, a problem is named without the file's content, and a file that cannot be used at all is
// moved aside byte for byte, as the saves are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/Log.h"
#include "services/analytics/PublisherSettings.h"

namespace fs = std::filesystem;

namespace {

// One row of the table: the file's text and what loading it must keep, move and report. The label
// becomes both the test's name and part of its folder's name, so it must be unique and made of
// letters, digits and underscores.
struct SettingsCase {
    const char* label;
    std::string text;
    std::string gameId;  // what is kept
    bool hasSecret;
    // True when the file as a whole is unusable; no field is kept from it then. A fault in a
    // single field leaves the file in place.
    bool movedAside;
    std::string warning;  // a fragment of the one warning expected ("" for none)
};

class SettingsFile : public ::testing::TestWithParam<SettingsCase> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vantor-settings-" + std::to_string(::getpid()) + "-" + GetParam().label);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view m) {
            // Messages below Warning are let through unrecorded, so a case that expects no warning
            // can demand an empty list.
            if (level >= Engine::LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        Engine::Log::ResetSink();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::vector<std::string> warnings;
};

// Used both to build the table's texts and to search the log, so a leak shows whether the field
// was accepted or the file was refused.
const std::string Secret = "s3cr3t-value";

TEST_P(SettingsFile, IsCheckedFieldByField) {
    const SettingsCase& c = GetParam();
    const fs::path file = dir / "settings.json";
    { std::ofstream(file, std::ios::binary) << c.text; }
    // The null lookup keeps the environment out, so each result comes from the file's text alone.
    const auto s =
        Services::PublisherSettings::Load(file, [](const char*) -> const char* { return nullptr; });
    EXPECT_EQ(s.gameId, c.gameId);
    EXPECT_EQ(s.HasSecret(), c.hasSecret);

    // Listing the folder covers both outcomes: a file moved aside must not stay under its old name
    // as well, and a usable file must not gain a second copy.
    std::vector<fs::path> entries(fs::directory_iterator(dir), fs::directory_iterator{});
    ASSERT_EQ(entries.size(), 1u);
    if (c.movedAside) {
        // Only the fixed start of the new name is compared; what follows "broken-" is left open.
        EXPECT_NE(entries[0].filename().string().find("settings.json.broken-"), std::string::npos)
            << entries[0];
        std::ifstream in(entries[0], std::ios::binary);
        // The file was written and is read in binary mode, so no newline translation can hide or
        // cause a difference.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
    } else {
        EXPECT_EQ(entries[0].filename(), "settings.json");
    }
    std::string all;
    for (const auto& w : warnings) all += w + "\n";
    if (c.warning.empty()) {
        EXPECT_TRUE(warnings.empty()) << all;
    } else {
        EXPECT_NE(all.find(c.warning), std::string::npos) << all;
    }
    EXPECT_EQ(all.find(Secret), std::string::npos) << "the secret is never logged";
    // A run of 200 is well short of the 5000 and ten million used in the table, so quoting even a
    // small part of such a value fails, while a brief excerpt would pass.
    EXPECT_EQ(all.find(std::string(200, 'x')), std::string::npos)
        << "a long value is not copied into the log";
}

// The rows go from faults in one field to faults of the whole file. With a numeric gameId the id
// is dropped but the secret is still kept. Size matters at two levels: a 5000-byte id breaks the
// 128-byte field limit and the file stays, while 10u << 20, or 10,485,760 bytes, makes the file
// itself too large, so it is moved aside.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFile,
    ::testing::Values(
        SettingsCase{"good", R"({"publisher":{"gameId":"vr-123","gameSecret":")" + Secret + R"("}})",
                     "vr-123", true, false, ""},
        SettingsCase{"id_a_number", R"({"publisher":{"gameId":42,"gameSecret":")" + Secret + R"("}})", "",
                     true, false, "publisher.gameId: expected a string, found number"},
        SettingsCase{"secret_an_array", R"({"publisher":{"gameId":"vr-1","gameSecret":[1]}})", "vr-1", false,
                     false, "publisher.gameSecret: expected a string, found array"},
        SettingsCase{"publisher_a_string", R"({"publisher":"vr-1"})", "", false, false,
                     "publisher: expected an object, found string"},
        SettingsCase{"id_too_long", R"({"publisher":{"gameId":")" + std::string(5000, 'x') + R"("}})", "",
                     false, false, "at most 128 bytes, found 5000 bytes"},
        SettingsCase{"id_with_a_newline", R"({"publisher":{"gameId":"vr\n{\"fake\":1}"}})", "", false, false,
                     "expected printable text"},
        SettingsCase{"not_json", R"({"publisher":{"gameSecret":")" + Secret, "", false, true,
                     "not a JSON object"},
        SettingsCase{"an_array", "[1,2]", "", false, true, "not a JSON object"},
        SettingsCase{"ten_megabytes", R"({"publisher":{"gameId":")" + std::string(10u << 20, 'x') + R"("}})",
                     "", false, true, "cannot be read or is too large"}),
    [](const ::testing::TestParamInfo<SettingsCase>& param) { return std::string(param.param.label); });

TEST(SettingsEnvironment, AnOverlongEnvironmentValueIsRefused) {
    // Declared outside the lookup because the lookup returns a pointer into it, which has to stay
    // valid while Load reads it.
    const std::string huge(1000, 'x');
    const auto s =
        Services::PublisherSettings::Load("/nonexistent/settings.json", [&](const char* name) -> const char* {
            // Any other name gets "ok-secret", so the test also shows that refusing one value does
            // not cost the other. The file does not exist, which leaves the environment as the
            // only source.
            return std::string(name) == "VANTOR_PUBLISHER_GAME_ID" ? huge.c_str() : "ok-secret";
        });
    EXPECT_EQ(s.gameId, "");
    EXPECT_EQ(s.gameSecret, "ok-secret");
}

}  // namespace
