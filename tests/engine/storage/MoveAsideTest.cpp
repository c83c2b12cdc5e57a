/*
 * Checks that an unusable file or folder is renamed beside its old place, with a time stamp in the
 * new name, and that nothing is overwritten or lost on the way. Most tests pass a pinned time,
 * which makes the whole name predictable.
 */
#include "engine/storage/MoveAside.h"

#include <regex>

#include "StorageTestSupport.h"

namespace {

using StorageTest::Contains;

class MoveAsideTest : public StorageTest::TempDirTest {
protected:
    // 2024-03-05 07:08:09 UTC
    static std::chrono::system_clock::time_point Pinned() {
        // system_clock counts from 1970 in UTC, so this gives the stamp 20240305-070809 in any
        // time zone.
        return std::chrono::system_clock::time_point(std::chrono::seconds(1709622489));
    }
};

TEST_F(MoveAsideTest, RenamesWithUtcStampKeepsBytesAndWarns) {
    const auto path = dir / "SaveFile.vantor";
    PutBytes(path, "{\"lev");
    const auto moved = Engine::MoveAside(path, Pinned());
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, dir / "SaveFile.vantor.broken-20240305-070809");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Bytes(*moved), "{\"lev");
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], path.string()) && Contains(warnings[0], moved->string()))
        << warnings[0];
}

TEST_F(MoveAsideTest, NeverReplacesAnEarlierAsideFile) {
    const auto path = dir / "prefs.json";
    // The pinned time gives each round the same stamp, so the names collide on purpose. The first
    // keeps the bare name and the next three get -1, -2 and -3.
    const std::string base = path.string() + ".broken-20240305-070809";
    std::vector<std::filesystem::path> moved;
    for (int i = 0; i < 4; ++i) {
        PutBytes(path, "copy " + std::to_string(i));
        const auto result = Engine::MoveAside(path, Pinned());
        ASSERT_TRUE(result);
        moved.push_back(*result);
    }
    const std::vector<std::filesystem::path> expected = {base, base + "-1", base + "-2", base + "-3"};
    EXPECT_EQ(moved, expected);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Bytes(expected[i]), "copy " + std::to_string(i));
}

TEST_F(MoveAsideTest, NameFollowsTheRealClock) {
    PutBytes(dir / "a.json", "x");
    const auto moved = Engine::MoveAside(dir / "a.json");
    ASSERT_TRUE(moved);
    // The time is not known beforehand, so just the shape of the name is checked.
    EXPECT_TRUE(std::regex_match(moved->filename().string(), std::regex(R"(a\.json\.broken-20\d{6}-\d{6})")))
        << *moved;
}

TEST_F(MoveAsideTest, MovesAFolderStandingWhereAFileShouldBe) {
    std::filesystem::create_directories(dir / "save.json" / "inner");
    const auto moved = Engine::MoveAside(dir / "save.json", Pinned());
    ASSERT_TRUE(moved);
    EXPECT_TRUE(std::filesystem::is_directory(*moved / "inner"));
}

TEST_F(MoveAsideTest, MissingFileIsReportedNotCreated) {
    // A missing source gives an empty result and one warning, not an exception.
    EXPECT_EQ(Engine::MoveAside(dir / "none.json", Pinned()), std::nullopt);
    EXPECT_TRUE(Entries().empty());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(Contains(Warnings()[0], "none.json"));
}

}  // namespace
