/*
 * Checks how the game's data folder is chosen: an override wins, then XDG_DATA_HOME, then
 * .local/share under HOME. Resolve only works out the path, while Path and PathString also create
 * the folder, and Ensure reports whether that succeeded. The choice depends on state shared by the
 * whole process, so the fixture saves both variables and clears the override around each test.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "StorageTestSupport.h"

namespace {

using Engine::DataFolder;
using StorageTest::Contains;

// Puts the environment and the override back as they were, whatever the test did.
class DataFolderTest : public StorageTest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because the pointer from getenv may stop being valid once the
            // variable is changed. Unset and empty are kept apart so that TearDown can restore
            // either.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // An override left in place would win over the variables that the tests set.
        DataFolder::ClearOverride();
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        DataFolder::ClearOverride();
        TempDirTest::TearDown();
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DataFolderTest, UsesXdgDataHomeAndCreatesTheFolder) {
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    const auto expected = dir / "xdg" / "vantor-roll";
    EXPECT_EQ(DataFolder::Resolve(), expected);
    // Resolve must not touch the disk; the folder appears only with the Path call below, along
    // with its missing parent.
    EXPECT_FALSE(std::filesystem::exists(expected));
    EXPECT_EQ(DataFolder::Path(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(DataFolder::PathString(), expected.string());
}

// The kept answer must follow every change of what it was built from, and a folder removed since
// the last call comes back as Path() would bring it back.
TEST_F(DataFolderTest, PathStringIntoFollowsEveryChangeAndRecreatesTheFolder) {
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    // Starts with other text so that appending to the string, instead of replacing it, would be
    // noticed.
    std::string out = "left over from before";
    const auto expectSame = [&](const std::filesystem::path& expected) {
        DataFolder::PathStringInto(out);
        EXPECT_EQ(out, expected.string());
        EXPECT_EQ(out, DataFolder::PathString());
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    };
    const auto xdgFolder = dir / "xdg" / "vantor-roll";
    const auto homeFolder = dir / "home" / ".local" / "share" / "vantor-roll";
    const auto overrideFolder = dir / "chosen";
    {
        SCOPED_TRACE("from XDG_DATA_HOME, twice");
        expectSame(xdgFolder);
        // Nothing has changed since the call before, so this is where a kept answer can be used
        // again.
        expectSame(xdgFolder);
    }
    {
        SCOPED_TRACE("folder removed in between");
        // The variables are the same, so the kept text is still right but the folder behind it is
        // gone. Comparing the inputs alone is not enough to notice that.
        std::filesystem::remove_all(xdgFolder);
        expectSame(xdgFolder);
    }
    {
        SCOPED_TRACE("XDG_DATA_HOME unset");
        ::unsetenv("XDG_DATA_HOME");
        expectSame(homeFolder);
    }
    {
        SCOPED_TRACE("HOME changed");
        ::setenv("HOME", (dir / "other").c_str(), 1);
        expectSame(dir / "other" / ".local" / "share" / "vantor-roll");
    }
    {
        SCOPED_TRACE("override set, then set to another folder, then cleared");
        DataFolder::SetOverride(overrideFolder);
        expectSame(overrideFolder);
        // Going from one override to another must count as a change too, not just setting and
        // clearing one.
        DataFolder::SetOverride(dir / "second");
        expectSame(dir / "second");
        DataFolder::ClearOverride();
        ::setenv("HOME", (dir / "home").c_str(), 1);
        expectSame(homeFolder);
    }
}

TEST_F(DataFolderTest, FallsBackToHomeWhenXdgIsUnsetEmptyOrRelative) {
    ::setenv("HOME", (dir / "home").c_str(), 1);
    const auto expected = dir / "home" / ".local" / "share" / "vantor-roll";
    // The cast gives the list a single element type; a bare nullptr next to string literals would
    // not compile. A relative value is passed over because it would depend on the current
    // directory.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        SCOPED_TRACE(xdg ? xdg : "(unset)");
        if (xdg)
            ::setenv("XDG_DATA_HOME", xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DataFolder::Path(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
}

TEST_F(DataFolderTest, OverrideWinsHasNoTrailingSlashAndCanBeCleared) {
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    // The trailing slash has to go because callers append "/SaveFile.vantor" themselves and would
    // otherwise get a double slash.
    DataFolder::SetOverride(dir.string() + "/custom/data/");
    EXPECT_EQ(DataFolder::PathString(), (dir / "custom" / "data").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "custom" / "data"));

    // The way the game builds its file names.
    const std::string save = DataFolder::PathString() + "/SaveFile.vantor";
    ASSERT_TRUE(Engine::WriteFileAtomic(save, "{}"));
    EXPECT_EQ(Bytes(dir / "custom" / "data" / "SaveFile.vantor"), "{}");

    DataFolder::ClearOverride();
    EXPECT_EQ(DataFolder::Resolve(), dir / "xdg" / "vantor-roll");
}

TEST_F(DataFolderTest, RelativeOverrideIsFixedAgainstTheStartingDirectory) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    DataFolder::SetOverride("saves");
    // The directory is changed back before the check, so the result can only be right if the
    // relative name was made absolute when it was set.
    std::filesystem::current_path(before);
    EXPECT_EQ(DataFolder::Resolve(), dir / "saves");
}

// A folder cannot be created below a regular file. Path still returns the wanted path then, so
// callers get a usable value and see the failure later, when they write.
TEST_F(DataFolderTest, ImpossibleFolderIsReportedOnceAndNeverThrows) {
    PutBytes(dir / "blocker", "a file, not a folder");
    DataFolder::SetOverride(dir / "blocker" / "data");

    std::string error;
    EXPECT_FALSE(DataFolder::Ensure(&error));
    EXPECT_TRUE(Contains(error, (dir / "blocker" / "data").string())) << error;

    std::filesystem::path path;
    EXPECT_NO_THROW(path = DataFolder::Path());
    EXPECT_NO_THROW(DataFolder::Path());
    EXPECT_EQ(path, dir / "blocker" / "data");
    const auto errors = Logged(Engine::LogLevel::Error);
    // Ensure and two Path calls have failed by now, yet only one error may be logged, or code
    // asking for the path often would flood the log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "data folder")) << errors[0];

    // The data folder path itself being a file is named as such.
    DataFolder::SetOverride(dir / "blocker");
    EXPECT_FALSE(DataFolder::Ensure(&error));
    EXPECT_TRUE(Contains(error, "file")) << error;
}

}  // namespace
