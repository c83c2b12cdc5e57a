// World labels set in the game's TrueType face through the text module's layout and atlas.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/render/text/FontTextShaper.h"
#include "tests/render/GlTestSupport.h"

namespace Engine {
namespace {

// Checks text set in the default font family from two sides: the quads a FontTextShaper lays out,
// and the pixels a WorldLabel leaves on screen once that shaper is handed to the Renderer. Both
// tests load the family through this helper, which reports a failed load without stopping the
// test, so the loader's own message appears ahead of whatever fails later. The drawing test skips
// itself where no GL context can be had.
FontFamily GameFonts() {
    std::string error;
    FontFamily f = FontFamily::LoadDefault(VANTOR_FONTS_DIR, &error);
    EXPECT_TRUE(f.Valid()) << error;
    return f;
}

TEST(FontTextShaperTest, GlyphsScaleToTheLabelSizeAndSitOnAtlasPages) {
    FontTextShaper shaper(GameFonts(), nullptr, 64);
    const ShapedText small = shaper.Shape("Level 12", 1.0f);
    const ShapedText big = shaper.Shape("Level 12", 3.0f);
    ASSERT_EQ(small.quads.size(), 7u);  // the space draws nothing
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(big.quads.size(), small.quads.size());
    ASSERT_FALSE(small.pages.empty());
    for (size_t i = 0; i < small.quads.size(); ++i) {
        const ShapedGlyph& a = small.quads[i];
        const ShapedGlyph& b = big.quads[i];
        EXPECT_NE(small.Page(a.page), nullptr);
        EXPECT_LT(a.min.x, a.max.x);
        EXPECT_LT(a.min.y, a.max.y);
        // Size is a plain factor on the layout: a right edge at 0.5 for size 1 must land at 1.5
        // for size 3.
        EXPECT_NEAR(b.max.x, a.max.x * 3.0f, 1e-3f);
        EXPECT_NEAR(b.min.y, a.min.y * 3.0f, 1e-3f);
        // Inside the block, which runs down from y = 0.
        EXPECT_LE(a.max.y, 1e-4f);
        EXPECT_GE(a.min.y, small.boundsMin.y - 1e-4f);
        EXPECT_LE(a.max.x, small.boundsMax.x + 1e-4f);
    }
    EXPECT_GT(small.boundsMax.x, 2.0f);  // eight characters of an em-sized font are wider than two ems
    EXPECT_TRUE(shaper.Shape("", 1).quads.empty());
    EXPECT_TRUE(shaper.Shape("x", 0).quads.empty());
}

TEST(FontTextShaperTest, LabelDrawsInItsColourWhereTheTextIs) {
    std::string why;
    auto platform = RenderTest::OpenGlPlatform(160, 120, why);
    if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
    {
        World world;
        auto& renderer = world.AddSystem<Renderer>(*platform->Gl());
        renderer.SetTextShaper(std::make_shared<FontTextShaper>(GameFonts(), nullptr));
        auto* cam = world.CreateObject("Cam")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Colors::Black;
        cam->GetTransform().SetPosition(Vec3(0, 0, -5));
        world.CreateObject("Label")->AddComponent<WorldLabel>("88", 2.0f, Colors::Green);
        world.Frame(1.0f / 60.0f);
        const Image shot = renderer.Screenshot();
        int green = 0, other = 0;
        // The extremes start crossed. With nothing drawn the centring check would compare 160 with
        // 160 - 1 + 1 = 160 and pass, so it relies on the green count to prove there is text.
        int minX = shot.width, maxX = -1;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const uint8_t* p = shot.At(x, y);
                // Glyph edges blended with the black background are dimmer green with no red or
                // blue, so they count neither as green nor as other.
                if (p[1] > 200 && p[0] == 0 && p[2] == 0) {
                    ++green;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                } else if (p[0] != 0 || p[2] != 0) {
                    ++other;
                }
            }
        EXPECT_GT(green, 100);
        EXPECT_EQ(other, 0) << "the label colour is the only colour drawn";
        // Centred: as much empty screen left of the text as right of it, to a pixel or two.
        EXPECT_NEAR(minX, shot.width - 1 - maxX, 3);
        // One quad for each character of "88", since this label asks for no rim copies.
        EXPECT_EQ(renderer.LastFrameStats().labelGlyphs, 2);
    }
}

}  // namespace
}  // namespace Engine
