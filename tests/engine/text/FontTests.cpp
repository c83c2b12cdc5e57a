#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

namespace {

namespace fs = std::filesystem;
using Engine::Font;
using Engine::GlyphAtlas;

const std::string FontsDir = VANTOR_FONTS_DIR;
const std::string Regular = FontsDir + "/DejaVuSans.ttf";

class TempDir {
public:
    TempDir() {
        path = fs::temp_directory_path() /
               ("vantor-font-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string Write(const std::string& name, const std::vector<char>& bytes) const {
        const auto p = path / name;
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    fs::path path;
};

std::vector<char> ReadAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Font, LoadsTheBundledFaces) {
    std::string error;
    auto regular = Font::Load(Regular, &error);
    ASSERT_NE(regular, nullptr) << error;
    const auto m = regular->Metrics(32);
    EXPECT_GT(m.ascent, 0.0f);
    EXPECT_LT(m.descent, 0.0f);
    EXPECT_GT(m.LineHeight(), 32.0f);  // a line is taller than the em
    EXPECT_NE(regular->GlyphIndex(U'A'), 0);
    EXPECT_NE(regular->GlyphIndex(0x20AC), 0);  // the euro sign: the face covers more than ASCII
    EXPECT_NEAR(
        regular->Advance(regular->GlyphIndex(U'A'), 64) / regular->Advance(regular->GlyphIndex(U'A'), 32),
        2.0f, 1e-4);

    auto family = Engine::FontFamily::LoadDefault(FontsDir, &error);
    ASSERT_TRUE(family.Valid()) << error;
    ASSERT_NE(family.bold, nullptr);
    EXPECT_NE(family.regular->Id(), family.bold->Id());
    const int gRegular = family.regular->GlyphIndex(U'W');
    const int gBold = family.bold->GlyphIndex(U'W');
    EXPECT_GT(family.bold->Advance(gBold, 32), family.regular->Advance(gRegular, 32));  // bold is wider
}

// The interface and the world labels load the same files: each is read once and shared while held,
// and a file replaced on disk since is read anew.
TEST(Font, AFileLoadedAgainIsSharedUntilItIsReplaced) {
    auto a = Font::Load(Regular);
    auto b = Font::Load(Regular);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    auto first = Engine::FontFamily::LoadDefault(FontsDir);
    auto second = Engine::FontFamily::LoadDefault(FontsDir);
    EXPECT_EQ(first.regular, a);
    EXPECT_EQ(first.bold, second.bold);

    TempDir dir;
    const std::string copy = dir.Write("face.ttf", ReadAll(Regular));
    auto fromCopy = Font::Load(copy);
    ASSERT_NE(fromCopy, nullptr);
    EXPECT_NE(fromCopy, a);  // another file is another face
    const float regularW = fromCopy->Advance(fromCopy->GlyphIndex(U'W'), 32);
    EXPECT_EQ(Font::Load(copy), fromCopy);

    // Replaced as files are updated (written beside and renamed over): the next load reads the new
    // face; the one still held keeps its own bytes.
    const std::string beside = dir.Write("face.ttf.new", ReadAll(FontsDir + "/DejaVuSans-Bold.ttf"));
    fs::rename(beside, copy);
    auto replaced = Font::Load(copy);
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, fromCopy);
    EXPECT_NE(replaced->Id(), fromCopy->Id());
    EXPECT_GT(replaced->Advance(replaced->GlyphIndex(U'W'), 32), regularW);
    EXPECT_EQ(fromCopy->Advance(fromCopy->GlyphIndex(U'W'), 32), regularW);

    // Once nobody holds a face, loading it again makes a new one.
    const uint64_t heldId = replaced->Id();
    replaced.reset();
    auto again = Font::Load(copy);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Id(), heldId);
}

TEST(Font, KerningTightensKnownPairs) {
    auto f = Font::Load(Regular);
    ASSERT_NE(f, nullptr);
    EXPECT_LT(f->Kerning(f->GlyphIndex(U'A'), f->GlyphIndex(U'V'), 32), 0.0f);
    EXPECT_EQ(f->Kerning(0, f->GlyphIndex(U'V'), 32), 0.0f);
}

TEST(Font, RejectsMissingAndDamagedFilesWithAClearMessage) {
    TempDir dir;
    const auto real = ReadAll(Regular);
    ASSERT_GT(real.size(), 4096u);
    std::vector<char> truncated(real.begin(), real.begin() + 4096);
    std::vector<char> garbage(3000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919u) & 0xFF);
    std::vector<char> badDirectory = real;
    // Claim a huge table count so the directory runs off the end.
    badDirectory[4] = static_cast<char>(0x7F);
    badDirectory[5] = static_cast<char>(0xFF);

    struct Case {
        std::string path;
        std::string mustMention;
    };
    const Case cases[] = {
        {(dir.path / "absent.ttf").string(), "could not be opened"},
        {dir.Write("empty.ttf", {}), "too short"},
        {dir.Write("truncated.ttf", truncated), "past the end"},
        {dir.Write("garbage.ttf", garbage), "not a TrueType font"},
        {dir.Write("directory.ttf", badDirectory), "past the end"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Font::Load(c.path, &error), nullptr) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.mustMention), std::string::npos) << error;
    }
    std::string error;
    auto family = Engine::FontFamily::LoadDefault(dir.path.string(), &error);
    EXPECT_FALSE(family.Valid());
    EXPECT_FALSE(error.empty());
}

TEST(GlyphAtlas, PlacesOnDemandAndCachesBySizeBucket) {
    auto f = Font::Load(Regular);
    ASSERT_NE(f, nullptr);
    GlyphAtlas atlas(256);
    EXPECT_EQ(GlyphAtlas::RasterSizeFor(30), 32.0f);
    EXPECT_EQ(GlyphAtlas::RasterSizeFor(32), 32.0f);
    EXPECT_EQ(GlyphAtlas::RasterSizeFor(500), GlyphAtlas::RasterSizes().back());

    const auto& g = atlas.Get(*f, f->GlyphIndex(U'A'), 30);
    ASSERT_EQ(g.page, 0);
    EXPECT_EQ(g.rasterSize, 32.0f);
    const uint64_t v = atlas.Version();
    // The same glyph in the same bucket is not placed again.
    atlas.Get(*f, f->GlyphIndex(U'A'), 31);
    EXPECT_EQ(atlas.GlyphCount(), 1u);
    EXPECT_EQ(atlas.Version(), v);
    atlas.Get(*f, f->GlyphIndex(U'B'), 30);
    EXPECT_GT(atlas.Version(), v);

    const auto& a = atlas.Get(*f, f->GlyphIndex(U'A'), 30);
    EXPECT_FLOAT_EQ(a.uvMin.x, static_cast<float>(a.x) / 256.0f);
    EXPECT_FLOAT_EQ(a.uvMax.y, static_cast<float>(a.y + a.height) / 256.0f);
    // Spaces take no room.
    EXPECT_EQ(atlas.Get(*f, f->GlyphIndex(U' '), 30).page, -1);
}

// Placing glyphs costs no pixels: the page holds none until it is painted, as the renderer does
// before an upload, and then holds exactly what the font rasterises for each glyph in its box.
TEST(GlyphAtlas, PagesHoldNoPixelsUntilPaintedAndThenTheFontsRaster) {
    auto f = Font::Load(Regular);
    ASSERT_NE(f, nullptr);
    GlyphAtlas atlas(256);
    const Engine::AtlasGlyph a = atlas.Get(*f, f->GlyphIndex(U'A'), 30);
    Engine::Image& page = *atlas.Pages().at(0);
    EXPECT_EQ(page.format, Engine::ImageFormat::Coverage);
    EXPECT_EQ(page.width, 256);
    EXPECT_TRUE(page.pixels.empty());
    EXPECT_FALSE(page.Painted());

    const uint64_t before = page.version;
    page.Paint();
    ASSERT_TRUE(page.HasPixels());
    EXPECT_EQ(page.pixels.size(), 256u * 256u);
    EXPECT_GT(page.version, before);  // for the renderer to upload it

    auto expectRaster = [&](const Engine::AtlasGlyph& g, char32_t c) {
        const Font::Bitmap bm = f->Rasterize(f->GlyphIndex(c), g.rasterSize);
        ASSERT_EQ(bm.width, g.width);
        ASSERT_EQ(bm.height, g.height);
        EXPECT_EQ(bm.offsetX, g.offsetX);
        EXPECT_EQ(bm.offsetY, g.offsetY);
        int differing = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                differing += page.At(g.x + x, g.y + y)[0] != bm.alpha[static_cast<size_t>(y * bm.width + x)];
        EXPECT_EQ(differing, 0) << "glyph " << static_cast<uint32_t>(c);
        if (g.x > 0) {
            EXPECT_EQ(page.At(g.x - 1, g.y)[0], 0);  // the padding stays empty
        }
    };
    expectRaster(a, U'A');

    // A glyph placed later arms the painter again; painting adds it and keeps the first.
    const Engine::AtlasGlyph b = atlas.Get(*f, f->GlyphIndex(U'B'), 30);
    EXPECT_FALSE(page.Painted());
    const uint64_t painted = page.version;
    page.Paint();
    EXPECT_GT(page.version, painted);
    expectRaster(a, U'A');
    expectRaster(b, U'B');
}

TEST(GlyphAtlas, StartsNewPagesWhenFullWithoutMovingEarlierGlyphs) {
    auto f = Font::Load(Regular);
    ASSERT_NE(f, nullptr);
    GlyphAtlas atlas(128);
    const Engine::AtlasGlyph first = atlas.Get(*f, f->GlyphIndex(U'A'), 48);
    for (char32_t c = U'B'; c <= U'z'; ++c) atlas.Get(*f, f->GlyphIndex(c), 48);
    EXPECT_GT(atlas.Pages().size(), 1u);
    const auto& again = atlas.Get(*f, f->GlyphIndex(U'A'), 48);
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.uvMin, first.uvMin);
    for (const auto& p : atlas.Pages()) EXPECT_EQ(p->width, 128);
}

}  // namespace
