/*
 * Checks how text files are written and read back with an optional UTF-8 byte-order mark, and
 * which byte sequences count as valid UTF-8. The file tests pair WriteText or ReadText with the
 * fixture's raw Bytes and PutBytes, so a mistake made alike in writing and reading cannot cancel
 * itself out. The validation test touches no files and so does without the fixture.
 */
#include "engine/storage/TextFile.h"

#include "StorageTestSupport.h"

namespace {

using Engine::ReadText;
using Engine::WriteText;

class TextFileTest : public StorageTest::TempDirTest {};

TEST_F(TextFileTest, WritesAndReadsWithAndWithoutByteOrderMark) {
    const std::string text = "{\"name\":\"Kärt ✓\"}";
    struct Case {
        bool withBom;
        std::string expectedBytes;
    };
    // Both cases write the same path, the longer file first, so the second also shows that
    // WriteText replaces the old content: no mark and no leftover tail may remain.
    const Case cases[] = {{true, "\xEF\xBB\xBF" + text}, {false, text}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withBom ? "with mark" : "without mark");
        const auto path = dir / "text.json";
        ASSERT_TRUE(WriteText(path, text, c.withBom));
        const std::string bytes = Bytes(path);
        EXPECT_EQ(bytes, c.expectedBytes);
        EXPECT_EQ(bytes.substr(0, 3) == "\xEF\xBB\xBF", c.withBom);

        const auto read = ReadText(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text, text);
        EXPECT_EQ(read->hadBom, c.withBom);
    }
}

// Only a complete mark at the very start is removed. Two marks and an "x" are seven bytes on disk
// and come back as four, with hadBom set; the first two bytes of a mark alone are kept as text.
TEST_F(TextFileTest, ReadStripsOnlyOneLeadingMark) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        bool hadBom;
    };
    const Case cases[] = {
        {"only a mark", "\xEF\xBB\xBF", "", true},
        {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx", true},
        {"mark in the middle", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF", false},
        {"partial mark", "\xEF\xBB", "\xEF\xBB", false},
        {"empty", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutBytes(dir / "t.txt", c.bytes);
        const auto read = ReadText(dir / "t.txt");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text, c.text);
        EXPECT_EQ(read->hadBom, c.hadBom);
    }
}

// Asking for a mark is a request that the file has one, not that one is added: the five bytes stay
// five and do not become eight.
TEST_F(TextFileTest, TextAlreadyStartingWithMarkGetsNoSecondOne) {
    ASSERT_TRUE(WriteText(dir / "t.txt", "\xEF\xBB\xBFhi", true));
    EXPECT_EQ(Bytes(dir / "t.txt"), "\xEF\xBB\xBFhi");
}

TEST_F(TextFileTest, MissingFileAndFailedWriteAreReported) {
    std::string error;
    EXPECT_EQ(ReadText(dir / "none.txt", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    // A regular file cannot act as a folder, so writing below it fails whatever permissions the
    // test runs with.
    PutBytes(dir / "file", "x");
    EXPECT_FALSE(WriteText(dir / "file" / "t.txt", "x", true));
}

TEST(Utf8Validation, AcceptsWellFormedAndRejectsMalformedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
    };
    // Several rows sit on either side of a limit: F4 8F BF BF is U+10FFFF and passes, while F4 90
    // 80 80 would be U+110000 and fails. The row with a nul gives its length, as a bare literal
    // would end at the nul. Some literals are split before "a" because a hex escape would
    // otherwise take the letter as another digit.
    const Case cases[] = {
        {"empty", "", true},
        {"ascii with nul", std::string("a\0b", 3), true},
        {"two-byte e acute", "\xC3\xA9", true},
        {"three-byte euro", "\xE2\x82\xAC", true},
        {"four-byte clef", "\xF0\x9D\x84\x9E", true},
        {"last code point U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"last before surrogates U+D7FF", "\xED\x9F\xBF", true},
        {"first after surrogates U+E000", "\xEE\x80\x80", true},
        {"byte-order mark", "\xEF\xBB\xBF", true},
        {"overlong slash (2 bytes)", "\xC0\xAF", false},
        {"overlong (C1)", "\xC1\xBF", false},
        {"overlong slash (3 bytes)", "\xE0\x80\xAF", false},
        {"overlong (4 bytes)", "\xF0\x8F\xBF\xBF", false},
        {"surrogate U+D800", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 lead", "\xF5\x80\x80\x80", false},
        {"FF byte", "\xFF", false},
        {"lone continuation", "\x80", false},
        {"truncated three-byte", "\xE2\x82", false},
        {"truncated at end after text", "abc\xF0\x9D\x84", false},
        {"lead followed by ascii",
         "\xC3"
         "a",
         false},
        {"continuation missing in the middle",
         "\xE2\x82"
         "a",
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::IsValidUtf8(c.bytes), c.valid) << c.name;
}

}  // namespace
