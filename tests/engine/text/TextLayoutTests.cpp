/*
 * Checks line breaking, alignment, size fitting and styling of laid-out text with the real bundled
 * fonts. Limits are largely derived from measurements instead of fixed pixel counts: a test
 * measures a string, builds a rect from the result and passes it to LayoutText. LineTexts turns
 * the character ranges in the result back into strings to compare. Each test gets freshly loaded
 * fonts and its own atlas, which LayoutText fills as it places glyphs.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace {

using namespace Engine;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        fonts = FontFamily::LoadDefault(VANTOR_FONTS_DIR, &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on fonts
        // that did not load.
        ASSERT_TRUE(fonts.Valid()) << error;
    }

    // The text of each laid-out line, trailing spaces dropped.
    static std::vector<std::string> LineTexts(const std::string& markup, const TextLayoutResult& r) {
        // Line ranges count code points of the visible text, so the tags are stripped and the
        // bytes decoded before slicing. In "<b>ab</b>" character 0 is the "a".
        const std::u32string visible = DecodeUtf8(RichText::StripTags(markup));
        std::vector<std::string> out;
        for (const auto& l : r.lines) {
            // A start equal to the length gives an empty string, which suits an empty last line; a
            // start beyond it would throw.
            std::u32string s = visible.substr(l.firstChar, l.charCount);
            while (!s.empty() && s.back() == U' ') s.pop_back();
            out.push_back(EncodeUtf8(s));
        }
        return out;
    }

    // The text is read as markup, so tags in it would change the result instead of being measured
    // as characters.
    float Width(const std::string& text, float size) {
        TextSettings s;
        s.fontSize = size;
        return MeasureText(fonts, text, s).x;
    }

    FontFamily fonts;
    GlyphAtlas atlas;
};

TEST_F(TextLayoutTest, WrapsAtTheExpectedWords) {
    TextSettings s;
    s.fontSize = 40;
    const std::string text = "Tap to play";
    // Room for "Tap to" but not for "Tap to play".
    const float w = (Width("Tap to", 40) + Width("Tap to play", 40)) * 0.5f;
    auto r = LayoutText(fonts, atlas, text, Vec2(0), Vec2(w, 500), s);
    EXPECT_EQ(LineTexts(text, r), (std::vector<std::string>{"Tap to", "play"}));
    EXPECT_FALSE(r.brokeWord);

    // Exactly the width of a line still fits it.
    r = LayoutText(fonts, atlas, text, Vec2(0), Vec2(Width("Tap to play", 40), 500), s);
    EXPECT_EQ(LineTexts(text, r), (std::vector<std::string>{"Tap to play"}));

    // With wrapping off, the same narrow rect gives one line that is too wide, and fits is what
    // reports it.
    s.wrap = false;
    r = LayoutText(fonts, atlas, text, Vec2(0), Vec2(w, 500), s);
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_FALSE(r.fits);
}

TEST_F(TextLayoutTest, GreedyLinesAreFullAndInsideTheWidth) {
    TextSettings s;
    s.fontSize = 24;
    const std::string text = "Watch an advert to double the coins you collected in this level";
    const float w = Width("Watch an advert to", 24) + 2.0f;
    auto r = LayoutText(fonts, atlas, text, Vec2(0), Vec2(w, 1000), s);
    const auto lines = LineTexts(text, r);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Watch an advert to");
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(r.lines[i].width, w) << lines[i];
        // The width of a line must match its trimmed text, so the space at the break is not
        // counted.
        EXPECT_NEAR(r.lines[i].width, Width(lines[i], 24), 0.01f) << lines[i];
        // The last line has no successor to test. If the next line is a single word, find returns
        // npos and substr takes the whole line.
        if (i + 1 < lines.size()) {
            // The next line's first word would not have fitted on this one.
            const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
            EXPECT_GT(Width(lines[i] + " " + next, 24), w) << lines[i] << " + " << next;
        }
    }
}

TEST_F(TextLayoutTest, BreaksWordsLongerThanALineAndHonoursNewlines) {
    TextSettings s;
    s.fontSize = 32;
    const float w = Width("WWW", 32);
    const std::string word = "Supercalifragilistic";
    auto r = LayoutText(fonts, atlas, word, Vec2(0), Vec2(w, 1000), s);
    EXPECT_TRUE(r.brokeWord);
    // Every piece stays within the width and the rect is tall, so it is the split word that makes
    // fits false.
    EXPECT_FALSE(r.fits);
    EXPECT_GT(r.lines.size(), 2u);
    std::string joined;
    for (const auto& l : LineTexts(word, r)) joined += l;
    // Splitting must not lose or repeat a letter, nor add a hyphen.
    EXPECT_EQ(joined, word);
    for (const auto& l : r.lines) EXPECT_LE(l.width, w + 0.01f);

    r = LayoutText(fonts, atlas, "one\ntwo\n", Vec2(0), Vec2(1000, 1000), s);
    // A newline at the end opens an empty third line, which counts towards the height below.
    EXPECT_EQ(LineTexts("one\ntwo\n", r), (std::vector<std::string>{"one", "two", ""}));
    const float lineHeight = fonts.regular->Metrics(32).LineHeight();
    EXPECT_NEAR(r.size.y, 3 * lineHeight, 0.01f);
    s.lineSpacing = 1.5f;
    r = LayoutText(fonts, atlas, "one\ntwo", Vec2(0), Vec2(1000, 1000), s);
    EXPECT_NEAR(r.lines[1].top - r.lines[0].top, 1.5f * lineHeight, 1.0f);
}

TEST_F(TextLayoutTest, AlignsInsideTheRect) {
    const Vec2 rectMin(100, 200), rectSize(400, 300);
    const std::string text = "Level 12";
    const float w = Width(text, 40);
    const float h = fonts.regular->Metrics(40).LineHeight();
    struct Case {
        TextAlignH h;
        TextAlignV v;
        float x, y;
    };
    // The rect runs from (100, 200) to (500, 500). If the text were 120 wide, it would start at
    // 100 when left aligned, at 100 + (400 - 120) / 2 = 240 when centred and at 500 - 120 = 380
    // when right aligned.
    const Case cases[] = {
        {TextAlignH::Left, TextAlignV::Top, 100, 200},
        {TextAlignH::Center, TextAlignV::Top, 100 + (400 - w) / 2, 200},
        {TextAlignH::Right, TextAlignV::Top, 500 - w, 200},
        {TextAlignH::Left, TextAlignV::Middle, 100, 200 + (300 - h) / 2},
        {TextAlignH::Center, TextAlignV::Middle, 100 + (400 - w) / 2, 200 + (300 - h) / 2},
        {TextAlignH::Right, TextAlignV::Bottom, 500 - w, 500 - h},
    };
    for (const auto& c : cases) {
        TextSettings s;
        s.fontSize = 40;
        s.alignH = c.h;
        s.alignV = c.v;
        const auto r = LayoutText(fonts, atlas, text, rectMin, rectSize, s);
        ASSERT_EQ(r.lines.size(), 1u);
        // Pixel snapping rounds the pen to whole pixels.
        EXPECT_EQ(r.lines[0].x, std::nearbyint(c.x)) << int(c.h) << "," << int(c.v);
        EXPECT_EQ(r.origin.y, std::nearbyint(c.y)) << int(c.h) << "," << int(c.v);
        // Glyphs sit inside the line box.
        for (const auto& g : r.glyphs) {
            // Ink can reach a little past the pen position or the advance, hence the four pixels
            // of slack.
            EXPECT_GE(g.min.x, r.lines[0].x - 4);
            EXPECT_LE(g.max.x, r.lines[0].x + w + 4);
        }
    }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s;
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 64;
    const std::string text = "Congratulations! You unlocked a new skin";
    const Vec2 rect(300, 120);
    const auto r = LayoutText(fonts, atlas, text, Vec2(0), rect, s);
    EXPECT_LT(r.fontSize, 64.0f);
    EXPECT_GE(r.fontSize, 8.0f);
    EXPECT_TRUE(r.fits);
    EXPECT_LE(r.size.y, rect.y);

    // Laying out one unit larger with best fit off shows that the chosen size is not merely one
    // that fits but is close to the largest that does.
    TextSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = r.fontSize + 1;
    EXPECT_FALSE(LayoutText(fonts, atlas, text, Vec2(0), rect, bigger).fits);

    // Short text stays at the maximum; text that cannot fit ends at the minimum.
    EXPECT_EQ(LayoutText(fonts, atlas, "OK", Vec2(0), rect, s).fontSize, 64.0f);
    const auto tooMuch = LayoutText(fonts, atlas, std::string(400, 'x'), Vec2(0), Vec2(20, 10), s);
    EXPECT_EQ(tooMuch.fontSize, 8.0f);
    EXPECT_FALSE(tooMuch.fits);
}

TEST_F(TextLayoutTest, GlyphsCarryColourUvsAndCodePoints) {
    TextSettings s;
    s.fontSize = 32;
    s.color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    // The byte FF is never valid in UTF-8, so it is expected to come out as one replacement
    // character, the third glyph.
    const auto r = LayoutText(fonts, atlas, "<color=#ff0000>a</color> b\xFF", Vec2(0), Vec2(1000, 100), s);
    ASSERT_EQ(r.glyphs.size(), 3u);  // the space draws nothing
    EXPECT_EQ(r.glyphs[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(r.glyphs[1].color, s.color);
    EXPECT_EQ(r.glyphs[1].codePoint, U'b');
    EXPECT_EQ(r.glyphs[2].codePoint, ReplacementCharacter);
    auto& page = *atlas.Pages().at(static_cast<size_t>(r.glyphs[0].page));
    // Placing a glyph only reserves its box. The page has to be painted before At can read pixels.
    page.Paint();
    const auto& g = r.glyphs[0];
    // The middle of the glyph box in the page holds ink.
    int ink = 0;
    // Samples along the diagonal of the box and keeps the strongest value, since a single point
    // could land in one of the gaps inside the "a".
    for (float t = 0.3f; t <= 0.7f; t += 0.1f) {
        // UVs are fractions of the page: 0.25 on a page 256 pixels wide is pixel 64.
        const Vec2 uv = Lerp(g.uvMin, g.uvMax, t);
        ink = std::max<int>(ink, page.At(static_cast<int>(uv.x * static_cast<float>(page.width)),
                                         static_cast<int>(uv.y * static_cast<float>(page.height)))[0]);
    }
    EXPECT_GT(ink, 0);
    // 32 is itself a raster size, so the box on screen is as wide as the one in the atlas. Another
    // font size could bring in a scale factor.
    EXPECT_NEAR(g.max.x - g.min.x,
                static_cast<float>(atlas.Get(*fonts.regular, fonts.regular->GlyphIndex(U'a'), 32).width),
                0.001f);
}

TEST_F(TextLayoutTest, BoldAndSizeTagsChangeTheGlyphs) {
    TextSettings s;
    s.fontSize = 20;
    const float plain = MeasureText(fonts, "Win", s).x;
    EXPECT_GT(MeasureText(fonts, "<b>Win</b>", s).x, plain);
    // The tag sets 40 where the settings say 20, so the text is twice as wide.
    EXPECT_NEAR(MeasureText(fonts, "<size=40>Win</size>", s).x, 2 * plain, 0.5f);
    // Under best fit a size tag scales with the chosen size.
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 20;
    // At size 20 the tagged text is about 2 * plain wide, but only 1.2 * plain is allowed. It has
    // to shrink to about 0.6 of that, a font size near 12, which is still above the minimum of 10.
    // If the tag stayed at a fixed 40, no size would fit.
    const auto r = LayoutText(fonts, atlas, "<size=40>Win</size>", Vec2(0), Vec2(plain * 1.2f, 500), s);
    EXPECT_LE(r.size.x, plain * 1.2f);
    EXPECT_LT(r.fontSize, 20.0f);
}

TEST_F(TextLayoutTest, KerningCanBeTurnedOff) {
    TextSettings s;
    s.fontSize = 48;
    // "A" and "V" are pulled together by kerning, so this string shows the difference clearly.
    const float kerned = MeasureText(fonts, "AVAV", s).x;
    s.kerning = false;
    EXPECT_LT(kerned, MeasureText(fonts, "AVAV", s).x);
}

TEST_F(TextLayoutTest, EmptyTextAndMissingFontsDrawNothing) {
    TextSettings s;
    EXPECT_TRUE(LayoutText(fonts, atlas, "", Vec2(0), Vec2(100), s).glyphs.empty());
    EXPECT_EQ(MeasureText(fonts, "", s), Vec2(0));
    // A family without any loaded faces must give an empty result, even for text that is not
    // empty.
    FontFamily none;
    EXPECT_TRUE(LayoutText(none, atlas, "abc", Vec2(0), Vec2(100), s).glyphs.empty());
}

}  // namespace
