/*
 * Checks how markup with b, color and size tags is turned into runs of styled text. A table of
 * ParseCase rows drives the main test, which parses each row's markup and compares the runs in
 * order; the tests after it cover stripping tags, plain text and malformed input. One rule runs
 * through the rows: a tag that is unknown, badly formed or closes the wrong thing stays in the
 * text as written.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

namespace {

using Engine::Color;
using Engine::RichText;

// An expected run. Fields left out of a row mean no colour, not bold and no size, so {"a"} is text
// without any styling from the markup.
struct Run {
    std::string text;
    std::optional<Color> color;
    bool bold = false;
    std::optional<float> size;
};

struct ParseCase {
    const char* name;
    std::string markup;
    std::vector<Run> expected;
};

const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, ProducesExpectedRuns) {
    const auto& c = GetParam();
    const auto runs = RichText::Parse(c.markup);
    // This must stop the test, because the loop uses one index for both lists.
    ASSERT_EQ(runs.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(c.name + std::string(" run ") + std::to_string(i));
        EXPECT_EQ(Engine::EncodeUtf8(runs[i].text), c.expected[i].text);
        EXPECT_EQ(runs[i].style.bold, c.expected[i].bold);
        EXPECT_EQ(runs[i].style.size, c.expected[i].size);
        // Also fatal: the component check below reads the expected colour whenever the parsed one
        // is present.
        ASSERT_EQ(runs[i].style.color.has_value(), c.expected[i].color.has_value());
        if (runs[i].style.color) {
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR((*runs[i].style.color)[k], (*c.expected[i].color)[k], 1e-6);
        }
    }
}

// In the crossed case, </b> meets an open colour as the innermost tag, so it becomes text and the
// run reads "x</b>". Then </color> closes the colour, and "y" is still bold because the b was
// never closed. In the nested sizes, closing 20 brings back 10 for "c" instead of clearing the
// size.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", "Tap to play", {{"Tap to play"}}},
        ParseCase{"bold in the middle", "a<b>b</b>c", {{"a"}, {"b", std::nullopt, true}, {"c"}}},
        ParseCase{"colour with nested bold",
                  "<color=#ff0000>r<b>rb</b></color>x",
                  {{"r", Red}, {"rb", Red, true}, {"x"}}},
        ParseCase{
            "colour with alpha", "<color=#00ff0080>g</color>", {{"g", Color(0, 1, 0, 128.0f / 255.0f)}}},
        ParseCase{"named colour any case", "<color=Red>r</color>", {{"r", Red}}},
        ParseCase{"quoted colour", "<color=\"#00FF00\">g</color>", {{"g", Green}}},
        ParseCase{"sizes nest and restore",
                  "<size=10>a<size=20>b</size>c</size>",
                  {{"a", std::nullopt, false, 10.0f},
                   {"b", std::nullopt, false, 20.0f},
                   {"c", std::nullopt, false, 10.0f}}},
        ParseCase{"unclosed runs to the end", "<b>x", {{"x", std::nullopt, true}}},
        ParseCase{"unknown tag is literal", "<i>x</i>", {{"<i>x</i>"}}},
        ParseCase{"bad colour is literal", "<color=#zz0000>x</color>", {{"<color=#zz0000>x</color>"}}},
        ParseCase{"unknown colour name is literal", "<color=teal>x", {{"<color=teal>x"}}},
        ParseCase{"bad size is literal", "<size=big>x<size=-3>", {{"<size=big>x<size=-3>"}}},
        ParseCase{"closing what is not open is literal", "</b>x", {{"</b>x"}}},
        ParseCase{"lone angle brackets", "a < b > c", {{"a < b > c"}}},
        ParseCase{"unterminated tag", "<b", {{"<b"}}},
        ParseCase{"bold with a value is literal", "<b=1>x", {{"<b=1>x"}}},
        ParseCase{"crossed tags close innermost only",
                  "<b><color=red>x</b></color>y",
                  {{"x</b>", Red, true}, {"y", std::nullopt, true}}},
        ParseCase{"wrong closing kind is literal", "<b>x</color>", {{"x</color>", std::nullopt, true}}},
        ParseCase{"utf8 inside tags", "<b>\xC3\xA9</b>", {{"\xC3\xA9", std::nullopt, true}}}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores here, and names must be unique,
        // so two rows may not differ in punctuation alone. The cast matters because isalnum is
        // undefined for negative char values.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The unknown <i> counts as visible text, and the spaces between tags are kept.
TEST(RichText, StripTagsKeepsOnlyVisibleText) {
    EXPECT_EQ(RichText::StripTags("<color=#ffffff>Level</color> <b>5</b> <i>"), "Level 5 <i>");
}

TEST(RichText, PlainKeepsMarkupAsText) {
    const auto runs = RichText::Plain("<b>x</b>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Engine::EncodeUtf8(runs[0].text), "<b>x</b>");
    EXPECT_FALSE(runs[0].style.bold);
}

TEST(RichText, HostileInputNeverCrashes) {
    // Deep nesting, long tags, bytes that are not UTF-8: everything comes out as some text.
    std::string deep;
    // Leaves 4000 tags open at once. Each is well formed, so stripping must leave just the "x".
    for (int i = 0; i < 2000; ++i) deep += "<b><size=12>";
    deep += "x";
    std::string longTag = "<color=" + std::string(500, 'f') + ">y";
    std::string bytes = "<\xFF\xFE>z</\x80>";
    for (const std::string& s : {deep, longTag, bytes}) {
        const std::string visible = RichText::StripTags(s);
        EXPECT_FALSE(visible.empty());
    }
    EXPECT_EQ(RichText::StripTags(deep), "x");
}

}  // namespace
