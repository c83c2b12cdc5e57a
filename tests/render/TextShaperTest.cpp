/*
 * Shapes short strings with the built-in shaper and checks the quads, atlas page and bounds it
 * returns, without a GL context or a world. Each test makes its own shaper, so none relies on
 * another having run.
 */
#include <gtest/gtest.h>

#include "engine/render/TextShaper.h"

namespace Engine {
namespace {

TEST(BuiltinTextShaperTest, OneQuadPerKnownGlyphAtTheRequestedHeight) {
    BuiltinTextShaper shaper;
    const ShapedText t = shaper.Shape("x12 +5!", 2.0f);
    EXPECT_EQ(t.quads.size(), 6u);  // the space has no quad
    // Must stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(t.pages.size(), 1u);
    ASSERT_TRUE(t.pages.front());
    for (const ShapedGlyph& q : t.quads) {
        EXPECT_FLOAT_EQ(q.max.y - q.min.y, 2.0f);
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
        EXPECT_GE(q.uvMin.x, 0.0f);
        EXPECT_LE(q.uvMax.y, 1.0f);
    }
    // Strictly greater, so quads that merely touch fail as well as ones that overlap.
    for (size_t i = 1; i < t.quads.size(); ++i) EXPECT_GT(t.quads[i].min.x, t.quads[i - 1].max.x);
    EXPECT_GE(t.boundsMax.x, t.quads.back().max.x - 1e-5f);
}

TEST(BuiltinTextShaperTest, GlyphCellsOnTheAtlasHoldInkAndLowerCaseReadsAsCapitals) {
    BuiltinTextShaper shaper;
    const ShapedText lower = shaper.Shape("abc", 1), upper = shaper.Shape("ABC", 1);
    ASSERT_EQ(lower.quads.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lower.quads[i].uvMin, upper.quads[i].uvMin);
    const Image& atlas = *lower.pages.front();
    const ShapedGlyph& a = lower.quads[0];
    int ink = 0;
    // UVs span 0 to 1 over the page, so multiplying by its size gives the cell's pixel range, far
    // edge excluded.
    for (int y = static_cast<int>(a.uvMin.y * atlas.height); y < static_cast<int>(a.uvMax.y * atlas.height);
         ++y)
        for (int x = static_cast<int>(a.uvMin.x * atlas.width); x < static_cast<int>(a.uvMax.x * atlas.width);
             ++x)
            ink += atlas.At(x, y)[3] == 255;
    EXPECT_GT(ink, 10);
    // The border around each cell is clear, so filtering never bleeds a neighbour in.
    EXPECT_EQ(atlas.At(static_cast<int>(a.uvMin.x * atlas.width) - 1,
                       static_cast<int>(a.uvMin.y * atlas.height))[3],
              0);
}

TEST(BuiltinTextShaperTest, NewlinesStackLinesDownwards) {
    BuiltinTextShaper shaper;
    const ShapedText t = shaper.Shape("1\n2", 1);
    ASSERT_EQ(t.quads.size(), 2u);
    // Y grows upwards: the second line's top may meet the first line's bottom, within rounding,
    // but not rise above it.
    EXPECT_LT(t.quads[1].max.y, t.quads[0].min.y + 1e-5f);
    EXPECT_FLOAT_EQ(t.quads[1].min.x, t.quads[0].min.x);
    EXPECT_LT(t.boundsMin.y, 0.0f);
}

}  // namespace
}  // namespace Engine
