/*
 * Checks a key-value store that keeps integers, floats and strings with their types in one JSON
 * file. Each setter changes memory and, unless auto-save is off, writes the file at once, so many
 * tests open a second store on the same path to see what was really saved. The reading side is
 * tested with damaged files, which are moved aside whole, and with partly bad ones, which lose
 * just the bad entries.
 */
#include "engine/storage/PreferenceStore.h"

#include <cmath>
#include <limits>

#include "StorageTestSupport.h"
#include "engine/storage/DataFolder.h"

namespace {

using Engine::PreferenceStore;
using StorageTest::Contains;

class PreferenceStoreTest : public StorageTest::TempDirTest {
protected:
    std::filesystem::path File() const { return dir / "preferences.json"; }
};

TEST_F(PreferenceStoreTest, EachTypeReadsBackAndOtherTypesGiveTheDefault) {
    PreferenceStore store(File());
    // Three keys, one of each type, are asked for below both by their own type and by others. The
    // defaults passed there differ from the stored values, so a silent conversion would show.
    store.SetInt("level", 12);
    store.SetFloat("volume", 0.8f);
    store.SetString("name", "Kärt");

    EXPECT_EQ(store.GetInt("level", -1), 12);
    EXPECT_EQ(store.GetFloat("volume", -1.0f), 0.8f);
    EXPECT_EQ(store.GetString("name", "none"), "Kärt");

    // Asked for another type than stored: the caller's default, no conversion.
    EXPECT_EQ(store.GetInt("volume", -1), -1);
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetInt("missing", 5), 5);
    EXPECT_EQ(store.GetInt("missing"), 0);

    // Setting a key again replaces its type along with its value, so the old integer can no longer
    // be read.
    store.SetString("level", "now text");
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetString("level"), "now text");
}

TEST_F(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    PreferenceStore store(File());
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "");
    EXPECT_TRUE(store.HasKey("a") && store.HasKey("b") && store.HasKey("c"));

    store.DeleteKey("a");
    // Deleting a key that does not exist is accepted and leaves the others alone.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    // A second store reads the file afresh, which shows that the deletion was saved and not just
    // made in memory.
    EXPECT_FALSE(PreferenceStore(File()).HasKey("a"));

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b") || store.HasKey("c"));
    EXPECT_EQ(Bytes(File()), "{}");
}

TEST_F(PreferenceStoreTest, ValuesPersistAcrossInstancesWithTheirTypes) {
    {
        // The block ends this store before the next one opens the file, so the values below can
        // come from the file alone.
        PreferenceStore store(File());
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetInt("max", std::numeric_limits<std::int32_t>::max());
        // Has no short decimal form. The exact comparison below needs enough digits in the file to
        // give back the same float.
        store.SetFloat("third", 1.0f / 3.0f);
        store.SetFloat("whole", 2.0f);
        // JSON has no number for NaN or the infinities, so these two need a form of their own in
        // the file.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("inf", -std::numeric_limits<float>::infinity());
        store.SetString("quote", "say \"hi\"\n\xE2\x9C\x93");
        store.SetString("", "empty key");
    }
    PreferenceStore again(File());
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(again.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(again.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(again.GetFloat("whole", 0.0f), 2.0f);
    EXPECT_EQ(again.GetInt("whole", -1), -1);  // a float stays a float even when integral
    // NaN is unequal to itself, so a plain comparison could not pass.
    EXPECT_TRUE(std::isnan(again.GetFloat("nan")));
    EXPECT_EQ(again.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(again.GetString("quote"), "say \"hi\"\n\xE2\x9C\x93");
    EXPECT_EQ(again.GetString(""), "empty key");
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PreferenceStoreTest, FileKeepsEachValueWithItsType) {
    PreferenceStore store(File());
    store.SetInt("b", 2);
    store.SetFloat("a", 0.5f);
    store.SetString("c", "x");
    // The keys were set in the order b, a, c but stand sorted in the file.
    EXPECT_EQ(
        Bytes(File()),
        R"({"a":{"type":"float","value":0.5},"b":{"type":"int","value":2},"c":{"type":"string","value":"x"}})");
}

TEST_F(PreferenceStoreTest, WithoutAutoSaveNothingIsWrittenUntilSave) {
    PreferenceStore store(File());
    EXPECT_TRUE(store.AutoSave());
    store.SetAutoSave(false);
    store.SetInt("coins", 50);
    EXPECT_FALSE(std::filesystem::exists(File()));
    // A fresh store sees just what is on disk, and so far that is nothing.
    EXPECT_FALSE(PreferenceStore(File()).HasKey("coins"));

    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(File()).GetInt("coins"), 50);
}

TEST_F(PreferenceStoreTest, LoadReplacesUnsavedChangesWithTheFile) {
    PreferenceStore store(File());
    store.SetInt("a", 1);
    // From here on the changes stay in memory: the file still has a = 1 and no "b".
    store.SetAutoSave(false);
    store.SetInt("a", 2);
    store.SetInt("b", 3);
    // Loading replaces the whole content and does not merge, so the unsaved "b" disappears as
    // well.
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(PreferenceStoreTest, UnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each row fails as a whole document, unlike the single bad entries tested further down. The
    // first breaks off in the middle of an otherwise good entry for "a", which must not be picked
    // up.
    const Case cases[] = {
        {"truncated", R"({"a":{"type":"int","val)"},
        {"empty", ""},
        {"array", R"([{"type":"int","value":1}])"},
        {"invalid UTF-8", "{\"\xFF\":{\"type\":\"int\",\"value\":1}}"},
        {"with mark but truncated", "\xEF\xBB\xBF{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty folder, as the entry counts below are exact.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        PutBytes(File(), c.bytes);
        const std::size_t warningsBefore = Warnings().size();

        PreferenceStore store(File());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_GT(Warnings().size(), warningsBefore);
        auto entries = Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].starts_with("preferences.json.broken-")) << entries[0];
        EXPECT_EQ(Bytes(dir / entries[0]), c.bytes);

        store.SetInt("a", 4);
        EXPECT_EQ(PreferenceStore(File()).GetInt("a"), 4);
        // The set-aside file stays next to the new preferences file.
        EXPECT_EQ(Entries().size(), 2u);
    }
}

TEST_F(PreferenceStoreTest, MalformedEntriesAreSkippedAndTheRestKept) {
    // The leading mark must be skipped without a warning. The value 3000000000 is too large for a
    // 32-bit integer and 1e300 for a float, while the string "Infinity" is a valid float value.
    PutBytes(
        File(),
        "\xEF\xBB\xBF"
        R"({"good":{"type":"int","value":1},"s":{"type":"string","value":"ok"},)"
        R"("wrongValue":{"type":"int","value":"x"},"notAnEntry":5,"badType":{"type":"bool","value":true},)"
        R"("tooBig":{"type":"int","value":3000000000},"fraction":{"type":"int","value":1.5},)"
        R"("f":{"type":"float","value":"Infinity"},"hugeFloat":{"type":"float","value":1e300},)"
        R"("noValue":{"type":"string"}})");
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("good"), 1);
    EXPECT_EQ(store.GetString("s"), "ok");
    EXPECT_EQ(store.GetFloat("f"), std::numeric_limits<float>::infinity());
    // Seven bad entries, one warning for each, matching the count below.
    for (const char* key :
         {"wrongValue", "notAnEntry", "badType", "tooBig", "fraction", "hugeFloat", "noValue"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    const auto warnings = Warnings();
    EXPECT_EQ(warnings.size(), 7u);
    for (const auto& w : warnings) EXPECT_TRUE(Contains(w, File().string())) << w;
    EXPECT_TRUE(std::filesystem::exists(File()));  // partly usable: not moved
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsValuesInMemoryAndReportsIt) {
    // A regular file stands where the folder should be, so neither the auto-save nor the explicit
    // save can succeed.
    PutBytes(dir / "file", "x");
    PreferenceStore store(dir / "file" / "preferences.json");
    EXPECT_NO_THROW(store.SetInt("a", 1));
    EXPECT_EQ(store.GetInt("a"), 1);
    const auto result = store.Save();
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_GE(Logged(Engine::LogLevel::Error).size(), 2u);  // the auto-save and the explicit save
}

TEST_F(PreferenceStoreTest, UnchangedValueIsNotRewritten) {
    PreferenceStore store(File());
    store.SetInt("a", 1);
    // Changes the file behind the store's back. The extra key is unknown to the store, so any
    // rewrite from memory would drop it.
    PutBytes(File(), R"({"a":{"type":"int","value":1},"marker":{"type":"int","value":0}})");
    // Same value as before, so nothing is saved and the marker survives.
    store.SetInt("a", 1);
    EXPECT_TRUE(Contains(Bytes(File()), "marker"));
    // A real change writes out the store's whole content, and the marker goes.
    store.SetInt("a", 2);
    EXPECT_FALSE(Contains(Bytes(File()), "marker"));
}

// The only test that touches the process-wide store: it binds to the data folder on first use.
TEST_F(PreferenceStoreTest, InstanceLivesInTheDataFolder) {
    // Has to come before the first call of Instance, which settles the path of the process-wide
    // store.
    Engine::DataFolder::SetOverride(dir / "data");
    PreferenceStore& store = PreferenceStore::Instance();
    EXPECT_EQ(&store, &PreferenceStore::Instance());
    EXPECT_EQ(store.FilePath(), dir / "data" / "preferences.json");
    store.SetString("hello", "world");
    EXPECT_EQ(PreferenceStore(dir / "data" / "preferences.json").GetString("hello"), "world");
    // The store outlives this test, so its key is removed again.
    store.DeleteAll();
    Engine::DataFolder::ClearOverride();
}

}  // namespace
