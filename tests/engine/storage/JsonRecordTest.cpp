/*
 * Checks how plain structs are written to JSON text and read back through the field lists given in
 * RecordFields. Two sample records and their exact expected texts serve most tests: one side
 * writes with ToJson or SaveRecord, the other reads with FromJson or LoadRecord, and whole records
 * are compared. Bad input falls into two groups. A value of the wrong type costs just that value
 * and gives a warning with its path, while text that is not a JSON object leaves the record alone
 * and, when it came from a file, gets that file moved aside.
 */
#include "engine/storage/JsonRecord.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "StorageTestSupport.h"
#include "engine/storage/JsonWriter.h"

namespace {

// The default tag is "t" and not empty, so a test can tell a kept default from an empty string
// that was read.
struct Inner {
    std::int32_t count = 0;
    std::string tag = "t";
    bool operator==(const Inner&) const = default;
};

// Stored as its underlying number: Fly is written as 2, and the text "Fly" is refused on reading.
enum class Mode : std::int32_t { Walk = 0, Run = 1, Fly = 2 };

// Holds a member for each kind of value the tests cover: numbers of several widths, text, lists, a
// map, an enum and nested records. The defaulted comparison takes in every member, so a new one
// also needs a place in the field list and in both expected texts, or the round trip proves
// nothing about it.
struct SaveLike {
    int level = 1;
    float volume = 0.5f;
    std::string name = "x";
    std::vector<int> list;
    bool flag = false;
    std::int64_t big = 0;
    std::uint32_t coins = 0;
    std::uint64_t huge = 0;
    double ratio = 0.25;
    Inner inner;
    std::vector<Inner> inners;
    std::vector<float> floats;
    std::vector<std::string> names;
    std::vector<bool> bools;
    std::map<std::string, int> counts;
    Mode mode = Mode::Walk;
    // Read but not written. The default of 7 differs from zero, so a member that was reset would
    // show.
    int legacy = 7;
    bool operator==(const SaveLike&) const = default;
};

}  // namespace

// Specializations of an Engine template cannot stand inside the unnamed namespace, which is why it
// closes here and opens again below.
template <>
struct Engine::RecordFields<Inner> {
    static constexpr auto fields = std::make_tuple(Field("count", &Inner::count), Field("tag", &Inner::tag));
};

template <>
struct Engine::RecordFields<SaveLike> {
    // The order of this tuple is the order of the keys in the output. DefaultJson and FilledJson
    // spell it out, so moving an entry breaks both.
    static constexpr auto fields = std::make_tuple(
        Field("level", &SaveLike::level), Field("volume", &SaveLike::volume), Field("name", &SaveLike::name),
        Field("list", &SaveLike::list), Field("flag", &SaveLike::flag), Field("big", &SaveLike::big),
        Field("coins", &SaveLike::coins), Field("huge", &SaveLike::huge), Field("ratio", &SaveLike::ratio),
        Field("inner", &SaveLike::inner), Field("inners", &SaveLike::inners),
        Field("floats", &SaveLike::floats), Field("names", &SaveLike::names),
        Field("bools", &SaveLike::bools), Field("counts", &SaveLike::counts), Field("mode", &SaveLike::mode),
        Field("legacy", &SaveLike::legacy, FieldFlags::SkipOnWrite));
};

namespace {

using Engine::FromJson;
using Engine::LoadRecord;
using Engine::SaveRecord;
using Engine::ToJson;
using StorageTest::Contains;

// Members at their defaults are written as well, empty lists as [] and the empty map as {}.
// "legacy" is absent because of its SkipOnWrite flag.
constexpr const char* DefaultJson =
    R"({"level":1,"volume":0.5,"name":"x","list":[],"flag":false,"big":0,"coins":0,"huge":0,"ratio":0.25,)"
    R"("inner":{"count":0,"tag":"t"},"inners":[],"floats":[],"names":[],"bools":[],"counts":{},"mode":0})";

// Gives each written member a value other than its default, so a field lost on the way shows up in
// the comparison. legacy stays at 7: it is not written, and any other value could not survive the
// round trip.
SaveLike Filled() {
    SaveLike s;
    s.level = 12;
    s.volume = 0.75f;
    // Mixes a two-byte UTF-8 letter with a quote, a backslash and a newline, the last three of
    // which need escaping.
    s.name = "K\xC3\xA4rt \"q\" \\ \n";
    s.list = {1, -2, 3};
    s.flag = true;
    s.big = std::numeric_limits<std::int64_t>::min();
    // Above 2147483647, so it would not survive a pass through a signed 32-bit integer.
    s.coins = 4000000000u;
    s.huge = std::numeric_limits<std::uint64_t>::max();
    s.ratio = 0.1;
    s.inner = {3, "in"};
    s.inners = {{1, "a"}, {2, "b"}};
    // As a double, 0.1f is about 0.100000001. The expected text has plain 0.1, so floats must be
    // written with the digits a float needs and not those of a double.
    s.floats = {1.0f, 0.1f, -2.5f, 3e20f};
    s.names = {"p", ""};
    s.bools = {true, false};
    // Listed with "b" first, but std::map sorts its keys, so the text has "a" before "b".
    s.counts = {{"b", 2}, {"a", 1}};
    s.mode = Mode::Fly;
    return s;
}

// Raw string pieces do not process escapes, so the two bytes of the letter stand in an ordinary
// literal between them. Note 1.0 in "floats": a whole float keeps its fraction.
constexpr const char* FilledJson =
    R"({"level":12,"volume":0.75,"name":"K)"
    "\xC3\xA4"
    R"(rt \"q\" \\ \n","list":[1,-2,3],"flag":true,"big":-9223372036854775808,"coins":4000000000,)"
    R"("huge":18446744073709551615,"ratio":0.1,"inner":{"count":3,"tag":"in"},)"
    R"("inners":[{"count":1,"tag":"a"},{"count":2,"tag":"b"}],"floats":[1.0,0.1,-2.5,3e+20],"names":["p",""],)"
    R"("bools":[true,false],"counts":{"a":1,"b":2},"mode":2})";

class JsonRecordTest : public StorageTest::TempDirTest {};

// Keys and strings come out escaped exactly as the JSON library would write them, whether the
// writer escapes them itself (plain ASCII) or hands them over (anything else, mended if broken).
TEST(JsonWriterTest, StringsAreEscapedAsTheLibraryDoes) {
    std::string everyAscii;
    // Starts at 1 because NUL has a case of its own in the table below.
    for (int c = 1; c < 0x80; ++c) everyAscii += static_cast<char>(c);
    // The NUL case gives its length, 4 + 1 + 7 = 12, since a string built from the bare literal
    // would end at the NUL.
    const std::string cases[] = {
        "",
        "plain",
        "quote \" and backslash \\ and slash /",
        std::string("nul \0 inside", 12),
        "tab\tnew\nline\rcr\bbs\fff\x01\x1f\x7f",
        everyAscii,
        "caf\xc3\xa9 \xe2\x82\xac",  // valid UTF-8
        "bad \xff\xfe tail \xc3",    // invalid UTF-8, mended
    };
    for (const std::string& value : cases) {
        SCOPED_TRACE(value);
        // With its default handler the library throws on invalid UTF-8. The replace handler writes
        // U+FFFD in its place, which is the mending expected from the writer.
        const std::string expected =
            nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        Engine::JsonWriter writer;
        writer.BeginObject();
        // The same text goes in as key and as value, so both ways into the escaping are held to
        // the same result.
        writer.Key(value);
        writer.String(value);
        writer.EndObject();
        EXPECT_EQ(writer.Text(), "{" + expected + ":" + expected + "}");
        EXPECT_TRUE(nlohmann::json::accept(writer.Text()));
    }
}

// A writer handed an old text writes over it from the start.
TEST(JsonWriterTest, AHandedBufferIsEmptiedFirst) {
    Engine::JsonWriter first;
    first.BeginArray();
    first.Int(12345);
    first.EndArray();
    std::string buffer = first.Take();
    Engine::JsonWriter second(std::move(buffer));
    second.BeginObject();
    second.Key("k");
    second.Bool(true);
    second.EndObject();
    EXPECT_EQ(second.Text(), "{\"k\":true}");
}

TEST_F(JsonRecordTest, WritesCompactTextInDeclarationOrder) {
    EXPECT_EQ(ToJson(SaveLike{}), DefaultJson);
    EXPECT_EQ(ToJson(Filled()), FilledJson);
}

TEST_F(JsonRecordTest, ReadsBackWhatItWrote) {
    SaveLike read;
    const auto result = FromJson(ToJson(Filled()), read);
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(read, Filled());
}

TEST_F(JsonRecordTest, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    SaveLike read;
    // "Level" counts as an unknown key, so names are matched by case and level stays 5. A list
    // element starts from a default Inner: {"tag":"only"} gives count 0.
    const auto result = FromJson(
        R"({"zzz":1,"level":5,"inner":{"count":2,"extra":[1,{"a":null}]},"Level":9,"inners":[{"tag":"only"}]})",
        read);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result.warnings.empty());
    SaveLike expected;
    expected.level = 5;
    expected.inner.count = 2;
    expected.inners = {{0, "only"}};
    EXPECT_EQ(read, expected);

    SaveLike empty;
    ASSERT_TRUE(FromJson("{}", empty));
    EXPECT_EQ(empty, SaveLike{});
}

TEST_F(JsonRecordTest, WrongTypesKeepTheDefaultAndAreReportedByPath) {
    struct Case {
        const char* json;
        std::vector<std::string> paths;  // reported, in order
        // Sets up what should differ from a default record after the read. Rows that leave it out
        // expect no change at all.
        std::function<void(SaveLike&)> valid = [](SaveLike&) {};
    };
    // The number rows sit just outside their types: 3000000000 is above the int maximum of
    // 2147483647, 4294967296 is 2^32, 9223372036854775808 is 2^63, and 1e39 is above the largest
    // float, about 3.4e38. A null is a wrong type like any other and is reported, unlike an absent
    // key.
    const Case cases[] = {
        {R"({"level":"5"})", {"level"}},
        {R"({"level":1.5})", {"level"}},
        {R"({"level":3000000000})", {"level"}},
        {R"({"volume":true})", {"volume"}},
        {R"({"volume":1e39})", {"volume"}},
        {R"({"name":3})", {"name"}},
        {R"({"list":{"0":1}})", {"list"}},
        {R"({"flag":1})", {"flag"}},
        {R"({"coins":-1})", {"coins"}},
        {R"({"coins":4294967296})", {"coins"}},
        {R"({"huge":-5})", {"huge"}},
        {R"({"big":9223372036854775808})", {"big"}},
        {R"({"ratio":"0.5"})", {"ratio"}},
        {R"({"inner":[]})", {"inner"}},
        {R"({"mode":"Fly"})", {"mode"}},
        {R"({"counts":[1]})", {"counts"}},
        {R"({"inner":{"count":"x","tag":"ok"}})", {"inner.count"}, [](SaveLike& s) { s.inner.tag = "ok"; }},
        {R"({"list":[1,"two",3,null,4.0]})",
         {"list[1]", "list[3]"},
         [](SaveLike& s) {
             // Bad elements are dropped and not filled with a default, while 4.0 is taken as 4.
             // The reported index is the position in the file, so null is list[3] although the
             // result holds three elements.
             s.list = {1, 3, 4};
         }},
        {R"({"inners":[{"count":1},"bad",{"count":"no","tag":"c"}]})",
         {"inners[1]", "inners[2].count"},
         [](SaveLike& s) {
             // An element that is no object is dropped, but an object with one bad member stays:
             // count falls back to 0 and "c" is kept.
             s.inners = {{1, "t"}, {0, "c"}};
         }},
        {R"({"counts":{"a":1,"b":"2"}})",
         {"counts.b"},
         [](SaveLike& s) {
             // A bad map entry is left out altogether, so "b" does not appear with a value of 0.
             s.counts = {{"a", 1}};
         }},
        {R"({"level":null,"flag":true})", {"level"}, [](SaveLike& s) { s.flag = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SaveLike read;
        const auto result = FromJson(c.json, read);
        // Wrong types do not fail the read. They show up just in the warnings.
        ASSERT_TRUE(result) << result.error;
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(result.warnings.size(), c.paths.size());
        for (std::size_t i = 0; i < c.paths.size(); ++i)
            EXPECT_TRUE(result.warnings[i].starts_with(c.paths[i] + ": expected")) << result.warnings[i];
        SaveLike expected;
        c.valid(expected);
        EXPECT_EQ(read, expected);
    }
}

TEST_F(JsonRecordTest, WrongTypeKeepsTheCurrentValueNotOnlyTheDefault) {
    SaveLike read;
    // Neither value is the default, so the checks can tell "left alone" from "reset".
    read.level = 9;
    read.name = "kept";
    ASSERT_TRUE(FromJson(R"({"level":"x","name":[]})", read));
    EXPECT_EQ(read.level, 9);
    EXPECT_EQ(read.name, "kept");
}

TEST_F(JsonRecordTest, IntegralFloatsAreAcceptedForIntegers) {
    SaveLike read;
    // The library parses a number with a fraction or an exponent as floating point, so 1e3 arrives
    // as a double and is accepted because its value is whole. 1.5 is refused in the table above.
    const auto result = FromJson(R"({"level":3.0,"coins":1e3,"big":-2.0})", read);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(read.level, 3);
    EXPECT_EQ(read.coins, 1000u);
    EXPECT_EQ(read.big, -2);
}

TEST_F(JsonRecordTest, IntegerExtremesSurviveTheRoundTrip) {
    SaveLike s;
    s.level = std::numeric_limits<int>::min();
    s.big = std::numeric_limits<std::int64_t>::max();
    s.coins = std::numeric_limits<std::uint32_t>::max();
    // 2^64 - 1 has no exact double and does not fit a signed 64-bit integer, so it survives just
    // if it is kept as unsigned all the way.
    s.huge = std::numeric_limits<std::uint64_t>::max();
    SaveLike read;
    ASSERT_TRUE(FromJson(ToJson(s), read));
    EXPECT_EQ(read, s);
}

TEST_F(JsonRecordTest, SkipOnWriteFieldIsReadButNeverWritten) {
    SaveLike s;
    // Even a value other than the default does not bring the key into the text.
    s.legacy = 99;
    EXPECT_FALSE(Contains(ToJson(s), "legacy"));
    EXPECT_EQ(ToJson(s), DefaultJson);

    SaveLike read;
    ASSERT_TRUE(FromJson(R"({"legacy":42})", read));
    EXPECT_EQ(read.legacy, 42);
}

TEST_F(JsonRecordTest, TextThatIsNotAnObjectLeavesTheRecordUntouched) {
    const std::string full = ToJson(Filled());
    // Covers text cut short, other JSON values at the top, a second object after the first, and
    // invalid UTF-8: 0xFF occurs in no valid sequence, and ED A0 80 encodes a surrogate. The last
    // row gives its length, 8, to keep the NUL behind the seven characters of the object.
    const std::string cases[] = {
        "",
        " ",
        "{",
        R"({"level":1)",
        R"({"level":})",
        "[1,2]",
        "42",
        "null",
        R"("text")",
        "{}{}",
        full.substr(0, full.size() / 2),
        full.substr(0, full.size() - 1),
        "{\"name\":\"\xFF\"}",
        "{\"name\":\"\xED\xA0\x80\"}",
        std::string("{\"a\":1}\0", 8),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        SaveLike read;
        // Some texts start with a readable level of 1 before they break off. Seeing 9 afterwards
        // shows that nothing is stored until the whole text has parsed.
        read.level = 9;
        const auto result = FromJson(text, read);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.error.empty());
        SaveLike expected;
        expected.level = 9;
        EXPECT_EQ(read, expected);
    }
}

TEST_F(JsonRecordTest, InvalidUtf8InAStringFieldIsMendedOnWrite) {
    SaveLike s;
    // Split in two because a hex escape runs on as long as hex digits follow, and b is one. The
    // expected text below is split for the same reason.
    s.name =
        "a\xFF"
        "b";
    const std::string text = ToJson(s);
    EXPECT_TRUE(Engine::IsValidUtf8(text));
    SaveLike read;
    ASSERT_TRUE(FromJson(text, read));
    EXPECT_EQ(read.name,
              "a\xEF\xBF\xBD"
              "b");
}

TEST_F(JsonRecordTest, SaveAndLoadThroughAFileWithAndWithoutMark) {
    // Both rounds use the same path, so the second save also has to replace the file left by the
    // first.
    for (bool withBom : {false, true}) {
        SCOPED_TRACE(withBom);
        const auto path = dir / "SaveFile.vantor";
        ASSERT_TRUE(SaveRecord(path, Filled(), withBom));
        const std::string bytes = Bytes(path);
        EXPECT_EQ(bytes.substr(0, 3) == "\xEF\xBB\xBF", withBom);
        EXPECT_EQ(bytes, (withBom ? std::string("\xEF\xBB\xBF") : std::string()) + FilledJson);

        SaveLike read;
        bool existed = false;
        EXPECT_TRUE(LoadRecord(path, read, existed));
        EXPECT_TRUE(existed);
        EXPECT_EQ(read, Filled());
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(JsonRecordTest, MissingFileKeepsDefaultsQuietly) {
    SaveLike read;
    // Starts as true, so the false checked below must have been set by LoadRecord.
    bool existed = true;
    EXPECT_FALSE(LoadRecord(dir / "none.json", read, existed));
    EXPECT_FALSE(existed);
    EXPECT_EQ(read, SaveLike{});
    EXPECT_TRUE(Warnings().empty());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(JsonRecordTest, UnusableFileIsMovedAsideWithItsBytesAndDefaultsAreUsed) {
    const std::string full = ToJson(Filled());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Cutting seven bytes off the full text ends it inside the last key, at "m, with every earlier
    // value still readable. C0 AF is an overlong encoding and so invalid UTF-8. Two rows carry a
    // level of 2 that must not reach the record.
    const Case cases[] = {
        {"truncated", full.substr(0, full.size() - 7)},
        {"empty", ""},
        {"array instead of object", "[1,2,3]"},
        {"invalid UTF-8 outside strings", "{\"level\":2}\xFF"},
        {"invalid UTF-8 in a string", "{\"name\":\"\xC0\xAF\"}"},
        {"mark only", "\xEF\xBB\xBF"},
        {"binary junk", std::string("\0\x01\x02{", 4)},
        {"zero-filled, as after a power cut", std::string(64, '\0')},
        {"object followed by NUL padding", "{\"level\":2}" + std::string(8, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder, or the single-entry check below would count files of
        // the case before.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto path = dir / "SaveFile.vantor";
        PutBytes(path, c.bytes);
        // Warnings gather across the cases, so each one checks for growth and not for a fixed
        // number.
        const std::size_t warningsBefore = Warnings().size();

        SaveLike read;
        bool existed = false;
        EXPECT_FALSE(LoadRecord(path, read, existed));
        EXPECT_TRUE(existed);
        EXPECT_EQ(read, SaveLike{});
        EXPECT_FALSE(std::filesystem::exists(path));
        const auto entries = Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].starts_with("SaveFile.vantor.broken-")) << entries[0];
        EXPECT_EQ(Bytes(dir / entries[0]), c.bytes);
        EXPECT_GT(Warnings().size(), warningsBefore);

        // The game goes on and can save again in the same place.
        ASSERT_TRUE(SaveRecord(path, read));
        EXPECT_EQ(Bytes(path), DefaultJson);
    }
}

TEST_F(JsonRecordTest, FolderWhereTheFileShouldBeIsMovedAside) {
    const auto path = dir / "SaveFile.vantor";
    // The subfolder shows that what the folder holds moves along with it.
    std::filesystem::create_directories(path / "keep");
    SaveLike read;
    bool existed = false;
    EXPECT_FALSE(LoadRecord(path, read, existed));
    EXPECT_TRUE(existed);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir / entries[0] / "keep"));
    // Works just because the folder has left the path free for a file.
    EXPECT_TRUE(SaveRecord(path, read));
}

TEST_F(JsonRecordTest, WrongTypedKeysInAFileAreLoggedWithFileAndKeyPath) {
    const auto path = dir / "SaveFile.vantor";
    PutBytes(path, R"({"level":7,"inner":{"count":"many"}})");
    SaveLike read;
    bool existed = false;
    EXPECT_TRUE(LoadRecord(path, read, existed));
    EXPECT_EQ(read.level, 7);
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], path.string()) && Contains(warnings[0], "inner.count")) << warnings[0];
    EXPECT_TRUE(std::filesystem::exists(path));  // partly usable files stay where they are
}

TEST_F(JsonRecordTest, SaveIntoImpossiblePlaceReportsAnError) {
    // A regular file stands where the parent folder would have to be, so the save cannot succeed.
    // The failure must come back in the result and not as an exception.
    PutBytes(dir / "file", "x");
    // Declared outside the macro, which runs its statement in a block of its own, so the checks
    // below can read it.
    Engine::WriteResult result;
    EXPECT_NO_THROW(result = SaveRecord(dir / "file" / "SaveFile.vantor", SaveLike{}));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
}

}  // namespace
