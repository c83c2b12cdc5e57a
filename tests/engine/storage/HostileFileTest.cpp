// The storage layer against files written by someone other than the game: huge documents,
// documents of very many keys, deep nesting, leftovers of killed writers, reports that never stop
// growing, and numbers the game never writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonDocument.h"
#include "engine/storage/JsonLinesFile.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PreferenceStore.h"

namespace {

using StorageTest::TempDirTest;

// Supplies this suite's name for the shared fixture. The tests below take dir, PutBytes, Bytes,
// Entries and Warnings from it.
class HostileFileTest : public TempDirTest {};

// Builds the text by plain appending, in the typed entry shape that PreferenceStore reads, so one
// text serves both the parser test and the store test. A comma goes before each key but the first:
// n = 1 gives {"k0":{"type":"int","value":0}} and n = 0 gives {}.
std::string ManyKeys(std::size_t n) {
    std::string text = "{";
    for (std::size_t i = 0; i < n; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) +
                "\":{\"type\":\"int\",\"value\":" + std::to_string(i) + "}";
    return text + "}";
}

// Linear parsing is what makes 100,000 keys load at all within a test; the order and values are
// what a reader relies on.
TEST_F(HostileFileTest, ManyKeysParseInOrderAndARepeatedKeyKeepsItsPlaceAndLastValue) {
    nlohmann::ordered_json doc;
    std::string error;
    ASSERT_TRUE(Engine::ParseJsonObject(ManyKeys(100000), doc, error)) << error;
    ASSERT_EQ(doc.size(), 100000u);
    EXPECT_EQ(doc.begin().key(), "k0");
    auto last = doc.end();
    --last;
    EXPECT_EQ(last.key(), "k99999");
    EXPECT_EQ(doc["k4242"]["value"], 4242);

    // The same doc goes in again while it still holds 100,000 keys, so the dump also shows that a
    // parse replaces the old content. The repeated "a" stays ahead of "b" but takes the later
    // value 3.
    ASSERT_TRUE(Engine::ParseJsonObject(R"({"a": 1, "b": {"x": [1, {"y": 2}]}, "a": 3})", doc, error))
        << error;
    EXPECT_EQ(doc.dump(), R"({"a":3,"b":{"x":[1,{"y":2}]}})");
}

TEST_F(HostileFileTest, RefusedDocumentsSayWhy) {
    struct Case {
        std::string text;
        std::string fragment;
    };
    // The first row nests MaxDocumentDepth + 1 arrays. The second reaches the same depth with one
    // object around MaxDocumentDepth arrays, so the outer object counts as a level too.
    const std::vector<Case> cases = {
        {std::string(Engine::MaxDocumentDepth + 1, '[') + std::string(Engine::MaxDocumentDepth + 1, ']'),
         "nested"},
        {"{\"a\":" + std::string(Engine::MaxDocumentDepth, '[') + std::string(Engine::MaxDocumentDepth, ']') +
             "}",
         "nested"},
        {"[1, 2]", "expected a JSON object"},
        {"{\"a\": 1", "parse error"},
        {"{\"a\": 1} x", "parse error"},
        {"", "parse error"},
    };
    for (const Case& c : cases) {
        // The nested texts are more than twice MaxDocumentDepth long, so the trace shows just
        // their start.
        SCOPED_TRACE(c.text.substr(0, 40));
        nlohmann::ordered_json doc;
        std::string error;
        EXPECT_FALSE(Engine::ParseJsonObject(c.text, doc, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    nlohmann::ordered_json doc;
    std::string error;
    // One level fewer: the object plus MaxDocumentDepth - 1 arrays is exactly the limit, which
    // must still parse.
    const std::string deepest =
        std::string(Engine::MaxDocumentDepth - 1, '[') + std::string(Engine::MaxDocumentDepth - 1, ']');
    EXPECT_TRUE(Engine::ParseJsonObject("{\"a\":" + deepest + "}", doc, error)) << error;
}

TEST_F(HostileFileTest, ADocumentOverTheCapIsMovedAsideByteForByte) {
    const auto file = dir / "SaveFile.vantor";
    // The padding alone is as long as the cap, so the text around it pushes the file over. The
    // document is otherwise well formed, which leaves size as the one reason to refuse it.
    const std::string big = "{\"score\": 5, \"pad\": \"" + std::string(Engine::MaxDocumentBytes, 'x') + "\"}";
    PutBytes(file, big);
    nlohmann::ordered_json doc;
    bool existed = false;
    EXPECT_FALSE(Engine::LoadJsonObjectFile(file, doc, existed));
    EXPECT_TRUE(existed);
    EXPECT_FALSE(std::filesystem::exists(file));
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].starts_with("SaveFile.vantor.broken-")) << entries[0];
    EXPECT_EQ(Bytes(dir / entries[0]), big);
    // Asserted, not expected, because the next line indexes the first warning.
    ASSERT_FALSE(Warnings().empty());
    EXPECT_NE(Warnings()[0].find("larger than"), std::string::npos) << Warnings()[0];
}

TEST_F(HostileFileTest, PreferencesOfManyKeysLoadEveryKey) {
    const auto file = dir / "preferences.json";
    PutBytes(file, ManyKeys(50000));
    Engine::PreferenceStore store(file);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt("k0", -1), 0);
    EXPECT_EQ(store.GetInt("k49999", -1), 49999);
}

// A killed writer leaves "<name>.tmp-<its pid>-<n>"; the next start clears it and keeps everything
// else, including the temporary of a writer still running.
TEST_F(HostileFileTest, TemporariesOfDeadWritersAreClearedAndLiveOnesKept) {
    const pid_t child = ::fork();  // a process that is surely gone once reaped
    ASSERT_GE(child, 0);
    // _Exit leaves the child without running the exit handlers or flushing the stream buffers it
    // copied from the test process.
    if (child == 0) std::_Exit(0);
    int status = 0;
    // Until it is reaped, an ended child remains a zombie that still holds its pid, so the wait
    // must come before the pid is used as a dead one.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string dead = "SaveFile.vantor.tmp-" + std::to_string(child) + "-0";
    // This process's own pid stands for a writer that is still running.
    const std::string live = "preferences.json.tmp-" + std::to_string(::getpid()) + "-7";
    PutBytes(dir / dead, "{\"half");
    PutBytes(dir / live, "{}");
    PutBytes(dir / "SaveFile.vantor", "{}");
    PutBytes(dir / "notes.tmp-1-2-3", "kept: not a name the writer makes");

    EXPECT_EQ(Engine::RemoveStaleTemporaries(dir), 1);
    // The expected names are in byte order: capital S, then n, then p.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"SaveFile.vantor", "notes.tmp-1-2-3", live}));
    EXPECT_EQ(Engine::RemoveStaleTemporaries(dir / "missing"), 0);
}

TEST_F(HostileFileTest, AReportFileRotatesAtItsSizeKeepingOnePreviousFile) {
    const auto file = dir / "haptics.jsonl";
    // The 90 characters of padding sit between 6 characters before and 2 after, so about ten lines
    // fill a file of 1000 bytes.
    const std::string line = "{\"n\":\"" + std::string(90, 'x') + "\"}";  // 100 bytes with the newline
    {
        Engine::JsonLinesFile out(file, "haptics", 1000);
        for (int i = 0; i < 25; ++i) ASSERT_TRUE(out.Append(line));
    }
    // 25 lines of 100 bytes into files of 1000: two full rotations, the last five lines current.
    EXPECT_EQ(Engine::JsonLinesFile::ReadObjects(file).size(), 5u);
    EXPECT_EQ(Engine::JsonLinesFile::ReadObjects(dir / "haptics.jsonl.1").size(), 10u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"haptics.jsonl", "haptics.jsonl.1"}));
    // A later session continues the count from the file's size.
    {
        Engine::JsonLinesFile out(file, "haptics", 1000);
        // Five lines are already there. Five more fill the file and the sixth rotates it, leaving
        // ten lines in ".1" and one current. A count restarted from zero would leave all eleven in
        // one file.
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(out.Append(line));
    }
    EXPECT_EQ(Engine::JsonLinesFile::ReadObjects(file).size(), 1u);
    EXPECT_EQ(Engine::JsonLinesFile::ReadObjects(dir / "haptics.jsonl.1").size(), 10u);
}

struct Counted {
    int level = 0;
    int money = 0;
    int anything = 0;
};

}  // namespace

// A specialization has to stand in a namespace that encloses Engine, so the unnamed namespace is
// closed around it. It must also come before the first FromJson call on a Counted.
template <>
struct Engine::RecordFields<Counted> {
    static constexpr auto fields =
        std::make_tuple(Field("level", &Counted::level).AtLeast(0),
                        Field("money", &Counted::money).AtLeast(0), Field("anything", &Counted::anything));
};

namespace {

TEST_F(HostileFileTest, RangedRecordFieldsRefuseValuesBelowTheirFloor) {
    struct Case {
        std::string text;
        int level, money, anything;
        std::size_t warnings;
    };
    // A refused value leaves the member at its default of 0 and adds one warning. Zero itself
    // passes, so the floor is inclusive. -2147483648 fits an int, so just the floor can refuse it,
    // and "anything" has no floor and takes -3.
    const std::vector<Case> cases = {
        {R"({"level": 4, "money": 10, "anything": -3})", 4, 10, -3, 0},
        {R"({"level": -1, "money": 10})", 0, 10, 0, 1},
        {R"({"level": 2, "money": -2147483648})", 2, 0, 0, 1},
        {R"({"level": -5, "money": -5, "anything": -5})", 0, 0, -5, 2},
        {R"({"level": 0, "money": 0})", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Counted record;
        const Engine::RecordReadResult result = Engine::FromJson(c.text, record);
        // A value below its floor does not fail the read: the text still counts as parsed.
        ASSERT_TRUE(result.parsed);
        EXPECT_EQ(record.level, c.level);
        EXPECT_EQ(record.money, c.money);
        EXPECT_EQ(record.anything, c.anything);
        EXPECT_EQ(result.warnings.size(), c.warnings);
        for (const auto& w : result.warnings)
            EXPECT_NE(w.find("expected an integer >= 0"), std::string::npos) << w;
    }
}

}  // namespace
