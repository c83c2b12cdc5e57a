// World labels over the surfaces they name: a number standing just in front of a wall or a tag's
// backing, seen by a camera looking down on it as the game's does, is drawn whole; a rim goes
// round it when asked; far away it fades out rather than breaking up. Also the road's lead-in.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/RoadMeshBuilder.h"
#include "engine/render/WorldLabel.h"
#include "tests/render/GlTestSupport.h"

namespace Engine {
namespace {

constexpr int W = 200, H = 200;

struct Rows {
    int top = -1, bottom = -1, pixels = 0;
};

// The rows the label's pure green covers.
Rows GreenRows(const Image& shot) {
    Rows r;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* p = shot.At(x, y);
            if (p[1] > 200 && p[0] < 60 && p[2] < 60) {
                if (r.top < 0) r.top = y;
                r.bottom = y;
                ++r.pixels;
            }
        }
    return r;
}

struct LabelScene {
    bool wall = true;
    float labelDistance = 0.0f;  // along the view from the wall's place
    float outline = 0.0f;
    bool labelBehind = false;  // a yellow "8888" a metre further on, right behind the number
};

Image Draw(Platform& platform, const LabelScene& s, int* glyphs = nullptr) {
    RenderSettings::Reset();
    World world;
    auto& renderer = world.AddSystem<Renderer>(*platform.Gl());
    auto* cam = world.CreateObject("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Colors::Black;
    cam->fieldOfView = 40.0f;
    // Above and behind, looking down at 25 degrees, as the game's camera looks at the road.
    cam->GetTransform().SetPosition(Vec3(0, 3.0f, -6.4f));
    cam->GetTransform().SetEulerAngles(Vec3(25, 0, 0));
    if (s.wall) {
        GameObject* wall = world.CreateObject("Wall");
        wall->AddComponent<MeshRenderer>(Primitives::Box(), Material::Create(ShaderKind::Unlit, Colors::Red));
        wall->GetTransform().SetPosition(Vec3(0, 0, 0.5f));
        wall->GetTransform().SetLocalScale(Vec3(4, 4, 1));
    }
    GameObject* label = world.CreateObject("Number");
    label->GetTransform().SetPosition(Vec3(0, 0, -0.05f + s.labelDistance));
    auto* l = label->AddComponent<WorldLabel>("88", 1.2f, Colors::Green);
    l->billboard = true;
    l->outlineWidth = s.outline;
    l->outlineColor = Colors::Blue;
    if (s.labelBehind) {
        GameObject* behind = world.CreateObject("Behind");
        behind->GetTransform().SetPosition(Vec3(0, -0.45f, 1.0f + s.labelDistance));
        behind->AddComponent<WorldLabel>("8888", 1.2f, Colors::Yellow)->billboard = true;
    }
    world.Frame(1.0f / 60.0f);
    if (glyphs) *glyphs = renderer.LastFrameStats().labelGlyphs;
    return renderer.Screenshot();
}

TEST(LabelDepthTest, ANumberJustInFrontOfAWallIsDrawnWhole) {
    std::string why;
    auto platform = RenderTest::OpenGlPlatform(W, H, why);
    if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
    const Rows alone = GreenRows(Draw(*platform, {false}));
    const Rows onWall = GreenRows(Draw(*platform, {true}));
    ASSERT_GT(alone.pixels, 200);
    EXPECT_EQ(onWall.top, alone.top) << "the wall cut the top of the number";
    EXPECT_EQ(onWall.bottom, alone.bottom);
    EXPECT_EQ(onWall.pixels, alone.pixels);
}

TEST(LabelDepthTest, ARimGoesRoundTheGlyphsAndAFarLabelFadesOut) {
    std::string why;
    auto platform = RenderTest::OpenGlPlatform(W, H, why);
    if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
    int plain = 0, rimmed = 0, far = 0;
    const Image a = Draw(*platform, {true, 0.0f, 0.0f}, &plain);
    const Image b = Draw(*platform, {true, 0.0f, 0.08f}, &rimmed);
    auto blue = [](const Image& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.At(x, y)[2] > 200 && img.At(x, y)[1] < 60) ++n;
        return n;
    };
    EXPECT_EQ(blue(a), 0);
    EXPECT_GT(blue(b), 100) << "the rim shows";
    EXPECT_EQ(rimmed, plain * 9) << "eight copies round each glyph, then the glyph";
    EXPECT_GT(GreenRows(b).pixels, GreenRows(a).pixels / 2) << "the glyphs stay on top of their rim";
    // Half a kilometre away the label is a pixel or two high: it is left out, not drawn broken.
    Draw(*platform, {false, 500.0f, 0.0f}, &far);
    EXPECT_EQ(far, 0);
}

// The ball's number in the bonus section stands in front of the walls' numbers: a broad rim fills
// the glyphs' holes and the gaps between them, so nothing of a label behind shows through, and it
// takes more copies round each glyph than a thin one, so its edge stays smooth.
TEST(LabelDepthTest, ABroadRimHidesTheLabelBehindTheNumberAndGoesRoundSmoothly) {
    std::string why;
    auto platform = RenderTest::OpenGlPlatform(W, H, why);
    if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
    auto isBlue = [](const uint8_t* p) { return p[2] > 200 && p[1] < 60 && p[0] < 60; };
    auto isYellow = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; };
    int plain = 0, broadGlyphs = 0;
    Draw(*platform, {false, 0.0f, 0.0f}, &plain);
    const Image broad = Draw(*platform, {false, 0.0f, 0.2f, true}, &broadGlyphs);
    // Where the broad rim lies: the box its blue covers, less its rounded corners' few pixels.
    int x0 = W, x1 = -1, y0 = H, y1 = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (isBlue(broad.At(x, y))) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_GT(x1 - x0, 40);
    ASSERT_GT(y1 - y0, 30);
    x0 += 3, x1 -= 3, y0 += 3, y1 -= 3;
    auto yellowInside = [&](const Image& img) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (isYellow(img.At(x, y))) ++n;
        return n;
    };
    int yellowOutside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((x < x0 || x > x1 || y < y0 || y > y1) && isYellow(broad.At(x, y))) ++yellowOutside;
    EXPECT_GT(yellowOutside, 100) << "the label behind is there, beyond the rim";
    EXPECT_EQ(yellowInside(broad), 0) << "nothing of it shows through the number";
    EXPECT_GT(yellowInside(Draw(*platform, {false, 0.0f, 0.0f, true})), 10) << "without a rim it shows through";
    // 16 copies and an inner ring of 8 round each of the number's glyphs, the glyph, and the four behind.
    EXPECT_EQ(broadGlyphs, plain * 25 + 4);
}

TEST(RoadLeadInTest, TheRoadStartsItsLeadInBehindTheFirstFrameAndKeepsItsPattern) {
    RoadMeshSettings settings;
    settings.leadIn = 40.0f;
    const std::vector<RoadFrame> frames = {{Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), 6.0f},
                                           {Vec3(0, 0, 10), Vec3(1, 0, 0), Vec3(0, 1, 0), 6.0f},
                                           {Vec3(5, 0, 20), Vec3(0.9f, 0, -0.44f), Vec3(0, 1, 0), 6.0f}};
    const MeshPtr with = RoadMeshBuilder(settings).Build(frames);
    const MeshPtr without = RoadMeshBuilder().Build(frames);
    float minZ = 1e9f, minV = 1e9f, vAtBend = 1e9f;
    for (const Vertex& v : with->vertices) {
        minZ = std::min(minZ, v.position.z);
        minV = std::min(minV, v.uv.y);
        if (std::abs(v.position.z - 10.0f) < 1e-3f) vAtBend = std::min(vAtBend, v.uv.y);
    }
    EXPECT_NEAR(minZ, -40.0f, 1e-3f);
    EXPECT_NEAR(minV, -40.0f / settings.metresPerTextureRepeat, 1e-3f) << "the pattern runs on behind";
    EXPECT_NEAR(vAtBend, 10.0f / settings.metresPerTextureRepeat, 1e-3f)
        << "and is where it was from the start on";
    float plainMinZ = 1e9f;
    for (const Vertex& v : without->vertices) plainMinZ = std::min(plainMinZ, v.position.z);
    EXPECT_NEAR(plainMinZ, 0.0f, 1e-3f);
    EXPECT_EQ(RoadMeshBuilder(settings).Build({frames[0]})->indices.size(), 0u)
        << "one frame is still no road";
}

TEST(ProceduralTexturesTest, TheRoadPatternNeverReachesWhiteAndTheShadowFadesToNothing) {
    const ImagePtr road = ProceduralTextures::RoadSurface(3, 128);
    ASSERT_EQ(road->width, 128);
    EXPECT_TRUE(road->mipmaps);
    int lowest = 255, highest = 0;
    for (size_t i = 0; i < road->pixels.size(); i += 4) {
        lowest = std::min<int>(lowest, road->pixels[i]);
        highest = std::max<int>(highest, road->pixels[i]);
        EXPECT_EQ(road->pixels[i + 3], 255);
    }
    // Lit by the sun and the sky a pale road is brighter than its colour; the pattern leaves room.
    EXPECT_LE(highest, 215);
    EXPECT_GE(highest - lowest, 40) << "joints and lines show";

    const ImagePtr shadow = ProceduralTextures::BlobShadow(64, 0.5f);
    EXPECT_EQ(shadow->At(0, 0)[3], 0);
    EXPECT_EQ(shadow->At(63, 32)[3], 0);
    EXPECT_GT(shadow->At(32, 32)[3], 100);
}

}  // namespace
}  // namespace Engine
