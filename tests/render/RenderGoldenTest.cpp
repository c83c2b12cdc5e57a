// Screenshots of a fixed scene compared pixel for pixel with a stored PNG. Mesa's software
// rasteriser gives identical images run to run, under Xvfb and offscreen alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SpriteFactory.h"
#include "tests/render/GlTestSupport.h"
#include "tests/render/RenderScene.h"

namespace Engine {
namespace {

constexpr int Width = 270, Height = 480;

std::string GoldenPath(const std::string& name) {
    return std::string(VANTOR_RENDER_GOLDEN_DIR) + "/" + name;
}

bool UpdateGoldens() {
    const char* v = std::getenv("VANTOR_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

// An interface quad over the square from the screen's top-left corner to `side`, showing all of
// `texture`.
UiQuad TexturedSquare(float side, ImagePtr texture) {
    UiQuad q;
    q.corners[0] = Vec2(0, 0);
    q.corners[1] = Vec2(side, 0);
    q.corners[2] = Vec2(side, side);
    q.corners[3] = Vec2(0, side);
    q.uv[1] = Vec2(1, 0);
    q.uv[2] = Vec2(1, 1);
    q.uv[3] = Vec2(0, 1);
    q.texture = std::move(texture);
    return q;
}

class RenderGoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        platform = RenderTest::OpenGlPlatform(Width, Height, why);
        if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
        world = std::make_unique<World>();
        renderer = &world->AddSystem<Renderer>(*platform->Gl());
        renderer->SetUiDrawList(&ui);
    }
    void TearDown() override {
        world.reset();  // the renderer goes with the world, while the context still lives
        platform.reset();
        RenderSettings::Reset();
    }
    Image RenderFrame() {
        world->Frame(1.0f / 60.0f);
        Image shot = renderer->Screenshot();
        platform->EndFrame();
        return shot;
    }
    // Colour of one pixel of an image, for the targeted checks below.
    static Vec4 Pixel(const Image& img, int x, int y) {
        const uint8_t* p = img.At(x, y);
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }

    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
    UiDrawList ui;
};

TEST_F(RenderGoldenTest, FixedSceneMatchesStoredScreenshot) {
    RenderTestScene::Build(*world, ui, Width, Height);
    const Image shot = RenderFrame();
    ASSERT_EQ(shot.width, Width);
    ASSERT_EQ(shot.height, Height);

    const std::string golden = GoldenPath("scene_270x480.png");
    if (UpdateGoldens()) {
        std::string error;
        ASSERT_TRUE(SavePng(golden, shot, &error)) << error;
        std::cout << "wrote golden " << golden << "\n";
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden))
        << "missing golden image " << golden
        << "; render it once with VANTOR_UPDATE_GOLDEN=1 and check it in";
    std::string error;
    auto expected = LoadPng(golden, &error);
    ASSERT_TRUE(expected) << error;
    ASSERT_EQ(expected->width, shot.width);
    ASSERT_EQ(expected->height, shot.height);
    size_t differing = 0;
    for (size_t i = 0; i < shot.pixels.size(); ++i) differing += shot.pixels[i] != expected->pixels[i];
    if (differing != 0) {
        const auto actual = std::filesystem::temp_directory_path() / "vantor_scene_270x480_actual.png";
        SavePng(actual.string(), shot);
        FAIL() << differing << " bytes differ from " << golden << "; this run's image is at " << actual;
    }
}

TEST_F(RenderGoldenTest, SameSceneRendersIdenticallyTwice) {
    RenderTestScene::Build(*world, ui, Width, Height);
    const Image first = RenderFrame();
    const Image second = RenderFrame();
    EXPECT_EQ(first.pixels, second.pixels);
}

TEST_F(RenderGoldenTest, SharedMeshAndMaterialDrawInOneInstancedCall) {
    RenderTestScene::Build(*world, ui, Width, Height);
    // Behind the camera: skipped before batching.
    GameObject* behind = world->CreateObject("Behind");
    behind->AddComponent<MeshRenderer>(Primitives::Box(), Material::Create());
    behind->GetTransform().SetPosition(Vec3(0, 5, -30));
    RenderFrame();
    const Renderer::Stats& s = renderer->LastFrameStats();
    // Ground, six props, the shared cube batch, the unlit ball, the glass and the road's two slots.
    EXPECT_EQ(s.batches, 1 + 6 + 1 + 1 + 1 + 2);
    EXPECT_EQ(s.instances, 1 + 6 + 20 + 1 + 1 + 2);
    EXPECT_EQ(s.labelGlyphs, 4);  // "LV 12" without the space
    EXPECT_EQ(s.uiQuads, 3);
    EXPECT_EQ(s.culled, 1);
}

TEST_F(RenderGoldenTest, ReplacedMaterialSlotAndRetouchedImageShowNextFrame) {
    Camera* cam = world->CreateObject("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Colors::Black;
    cam->GetTransform().SetPosition(Vec3(0, 0, -3));
    GameObject* go = world->CreateObject("Quad");
    auto* mr = go->AddComponent<MeshRenderer>(Primitives::Quad(4, 4),
                                              Material::Create(ShaderKind::Unlit, Colors::Red));

    Image shot = RenderFrame();
    EXPECT_EQ(Pixel(shot, Width / 2, Height / 2), Vec4(1, 0, 0, 1));

    auto slots = mr->Materials();
    slots[0] = Material::Create(ShaderKind::Unlit, Colors::Blue);
    mr->SetMaterials(slots);
    shot = RenderFrame();
    EXPECT_EQ(Pixel(shot, Width / 2, Height / 2), Vec4(0, 0, 1, 1));

    auto image = std::make_shared<Image>(2, 2);
    for (size_t i = 0; i < image->pixels.size(); ++i) image->pixels[i] = 255;
    image->Touch();
    ui.screenWidth = Width;
    ui.screenHeight = Height;
    ui.quads.push_back(TexturedSquare(20.0f, image));
    shot = RenderFrame();
    EXPECT_EQ(Pixel(shot, 10, 10), Vec4(1, 1, 1, 1));

    for (size_t i = 0; i < image->pixels.size(); i += 4) image->pixels[i + 1] = image->pixels[i + 2] = 0;
    image->Touch();
    shot = RenderFrame();
    EXPECT_EQ(Pixel(shot, 10, 10), Vec4(1, 0, 0, 1));

    // A clip rectangle keeps the quad inside it.
    ui.quads[0].clip = Vec4(0, 0, 10, 20);
    shot = RenderFrame();
    EXPECT_EQ(Pixel(shot, 5, 10), Vec4(1, 0, 0, 1));
    EXPECT_EQ(Pixel(shot, 15, 10), Vec4(0, 0, 1, 1));
}

// A painted picture that asks for it gives its pixels up once it is in a texture; it keeps drawing,
// a new renderer (a new context) paints and uploads it again, and a reader painting it gets the
// same pixels back. A picture that did not ask keeps its pixels.
TEST_F(RenderGoldenTest, ReleasedPixelsAreUploadedAgainByANewRendererAndRepaintedForAReader) {
    Camera* cam = world->CreateObject("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Colors::Black;
    int paints = 0;
    auto released = Image::Unpainted(2, 2);
    released->painter = [&paints](Image& img) {
        ++paints;
        img.pixels.assign(img.ByteSize(), 0);
        for (size_t i = 0; i < img.pixels.size(); i += 4) img.pixels[i] = img.pixels[i + 3] = 255;  // red
        img.Touch();
    };
    released->releaseAfterUpload = true;
    auto kept = std::make_shared<Image>(2, 2);
    for (size_t i = 0; i < kept->pixels.size(); i += 4)
        kept->pixels[i + 1] = kept->pixels[i + 3] = 255;  // green
    kept->Touch();
    kept->releaseAfterUpload = true;  // no painter: nothing could paint it again, so it stays

    ui.screenWidth = Width;
    ui.screenHeight = Height;
    auto quad = [](float x, const ImagePtr& texture) {
        UiQuad q;
        q.corners[0] = Vec2(x, 0);
        q.corners[1] = Vec2(x + 20, 0);
        q.corners[2] = Vec2(x + 20, 20);
        q.corners[3] = Vec2(x, 20);
        q.uv[1] = Vec2(1, 0);
        q.uv[2] = Vec2(1, 1);
        q.uv[3] = Vec2(0, 1);
        q.texture = texture;
        return q;
    };
    ui.quads.push_back(quad(0, released));
    ui.quads.push_back(quad(40, kept));

    Image shot = RenderFrame();
    EXPECT_EQ(Pixel(shot, 10, 10), Vec4(1, 0, 0, 1));
    EXPECT_EQ(Pixel(shot, 50, 10), Vec4(0, 1, 0, 1));
    EXPECT_TRUE(released->pixels.empty());
    EXPECT_TRUE(released->PixelsReleased());
    EXPECT_EQ(kept->pixels.size(), kept->ByteSize());
    const uint64_t version = released->version;

    shot = RenderFrame();  // drawn from the texture, not painted again
    EXPECT_EQ(Pixel(shot, 10, 10), Vec4(1, 0, 0, 1));
    EXPECT_EQ(paints, 1);

    // A new renderer has no texture of it: it paints it again, uploads it and lets it go again.
    world.reset();
    world = std::make_unique<World>();
    renderer = &world->AddSystem<Renderer>(*platform->Gl());
    renderer->SetUiDrawList(&ui);
    Camera* cam2 = world->CreateObject("Cam")->AddComponent<Camera>();
    cam2->clearFlags = CameraClearFlags::SolidColor;
    cam2->backgroundColor = Colors::Black;
    shot = RenderFrame();
    EXPECT_EQ(Pixel(shot, 10, 10), Vec4(1, 0, 0, 1));
    EXPECT_EQ(Pixel(shot, 50, 10), Vec4(0, 1, 0, 1));
    EXPECT_EQ(paints, 2);
    EXPECT_TRUE(released->pixels.empty());

    // A reader paints it as it would any painted picture, and finds it as it was.
    EXPECT_FALSE(released->Painted());
    released->Paint();
    EXPECT_EQ(paints, 3);
    ASSERT_TRUE(released->HasPixels());
    EXPECT_EQ(released->At(1, 1)[0], 255);
    EXPECT_EQ(released->At(1, 1)[1], 0);
    EXPECT_EQ(released->version, version);  // the same picture: nothing to upload again
    shot = RenderFrame();
    EXPECT_EQ(Pixel(shot, 10, 10), Vec4(1, 0, 0, 1));
    EXPECT_EQ(paints, 3);
}

TEST_F(RenderGoldenTest, WorldToScreenPointLandsOnTheDrawnPixelInsideTheCameraRect) {
    Camera* cam = world->CreateObject("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Colors::Blue;
    cam->rect = Vec4(0.5f, 0.25f, 0.5f, 0.5f);  // right half, middle of the screen height
    cam->GetTransform().SetPosition(Vec3(1, 2, -6));
    cam->GetTransform().SetEulerAngles(Vec3(10, 5, 0));
    const Vec3 target(1.6f, 1.4f, 2.0f);
    GameObject* dot = world->CreateObject("Dot");
    dot->AddComponent<MeshRenderer>(Primitives::Sphere(0.15f),
                                    Material::Create(ShaderKind::Unlit, Colors::Red));
    dot->GetTransform().SetPosition(target);

    const Image shot = RenderFrame();
    const Vec3 screen = cam->WorldToScreenPoint(target);
    // Screen y runs up from the bottom; image rows run down from the top.
    const int px = static_cast<int>(screen.x), row = static_cast<int>(Height - screen.y);
    ASSERT_GE(px, Width / 2);
    EXPECT_EQ(Pixel(shot, px, row), Vec4(1, 0, 0, 1));
    EXPECT_EQ(Pixel(shot, Width * 3 / 4, Height / 2 - 100), Vec4(0, 0, 1, 1))
        << "inside the rect, away from the dot";
    EXPECT_EQ(Pixel(shot, Width / 4, Height / 2), Vec4(0, 0, 0, 1)) << "left of the rect nothing is drawn";
    EXPECT_EQ(Pixel(shot, Width * 3 / 4, 10), Vec4(0, 0, 0, 1)) << "above the rect nothing is drawn";
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Interface sprites wait for their first upload to be painted: the renderer paints one when it
// first draws it, once, into the picture it then shows.
TEST_F(RenderGoldenTest, AnInterfaceSpriteIsPaintedAtItsFirstUploadAndShowsItsPicture) {
    Camera* cam = world->CreateObject("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Colors::Black;
    Ui::SpriteFactory::ClearCache();
    ImagePtr disc = Ui::SpriteFactory::Circle(64, Colors::Green);
    ASSERT_FALSE(disc->Painted());

    RenderFrame();  // not drawn yet: still not painted
    EXPECT_FALSE(disc->Painted());

    ui.screenWidth = Width;
    ui.screenHeight = Height;
    ui.quads.push_back(TexturedSquare(128.0f, disc));
    // Within a step of the 8-bit channels: the texture is filtered between its texels.
    auto near = [](Vec4 a, Vec4 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec4(2.0f / 255.0f))); };
    Image shot = RenderFrame();
    // Painted for the upload; the texture has it now, so its pixels are let go until asked for.
    ASSERT_TRUE(disc->PixelsReleased());
    EXPECT_TRUE(disc->pixels.empty());
    const uint64_t version = disc->version;
    EXPECT_TRUE(near(Pixel(shot, 64, 64), Vec4(0, 1, 0, 1)));  // the disc's middle
    EXPECT_TRUE(near(Pixel(shot, 3, 3), Vec4(0, 0, 0, 1)));    // outside it, in the cut-away corner

    // The same request is the same painted picture; drawing it again paints nothing.
    EXPECT_EQ(Ui::SpriteFactory::Circle(64, Colors::Green), disc);
    shot = RenderFrame();
    EXPECT_EQ(disc->version, version);
    EXPECT_TRUE(disc->PixelsReleased()) << "drawn from its texture, not painted again";
    EXPECT_TRUE(near(Pixel(shot, 64, 64), Vec4(0, 1, 0, 1)));
    // A reader gets the same picture back, without a new upload.
    disc->Paint();
    ASSERT_TRUE(disc->HasPixels());
    EXPECT_EQ(disc->version, version);
    EXPECT_EQ(disc->At(32, 32)[1], 255);
    ui.quads.clear();
}

}  // namespace
}  // namespace Engine
