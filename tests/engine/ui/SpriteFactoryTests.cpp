#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include "engine/ui/SpriteFactory.h"

namespace {

using namespace Engine;
using namespace Engine::Ui;

// Sprites are painted on first need; the tests read pixels as the renderer would, painted.
const Engine::Image& Painted(const ImagePtr& img) {
    img->Paint();
    return *img;
}

int Alpha(const Engine::Image& img, int x, int y) {
    return img.At(x, y)[3];
}

bool HasSoftEdge(const Engine::Image& img) {
    for (size_t i = 3; i < img.pixels.size(); i += 4)
        if (img.pixels[i] > 20 && img.pixels[i] < 235) return true;
    return false;
}

TEST(SpriteFactory, RoundedRectIsASlicedPanelWithRoundCorners) {
    const SlicedSprite s = SpriteFactory::RoundedRect(12, 0);
    ASSERT_NE(s.image, nullptr);
    const auto& img = Painted(s.image);
    EXPECT_EQ(img.width, img.height);
    EXPECT_EQ(s.border, Vec4(13));
    EXPECT_EQ(img.width, 2 * 13 + 2);
    EXPECT_EQ(Alpha(img, 0, 0), 0);  // the corner is cut away
    EXPECT_EQ(Alpha(img, img.width / 2, img.height / 2), 255);
    EXPECT_EQ(Alpha(img, img.width / 2, 0), 255);  // straight edges run to the border
    EXPECT_TRUE(HasSoftEdge(img));
    EXPECT_EQ(img.At(0, 0)[0], 255);  // transparent pixels stay white
}

TEST(SpriteFactory, BorderedRectHasTwoColours) {
    const Color fill(0.2f, 0.4f, 0.8f, 1), edge(1, 1, 1, 1);
    const SlicedSprite s = SpriteFactory::RoundedRect(16, 4, fill, edge);
    const auto& img = Painted(s.image);
    const uint8_t* middle = img.At(img.width / 2, img.height / 2);
    const uint8_t* rim = img.At(img.width / 2, 1);
    EXPECT_EQ(middle[2], ChannelToByte(0.8f));
    EXPECT_EQ(rim[0], 255);
    EXPECT_EQ(rim[3], 255);
}

TEST(SpriteFactory, CachesByParameters) {
    const size_t before = SpriteFactory::CacheSize();
    auto a = SpriteFactory::Circle(64);
    auto b = SpriteFactory::Circle(64);
    auto c = SpriteFactory::Circle(65);
    auto d = SpriteFactory::Circle(64, Colors::Red);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, d);
    EXPECT_EQ(SpriteFactory::CacheSize(), before + 3);
}

TEST(SpriteFactory, DiscsRingsGradientsAndShadows) {
    auto disc = SpriteFactory::Circle(64);
    disc->Paint();
    EXPECT_EQ(Alpha(*disc, 32, 32), 255);
    EXPECT_EQ(Alpha(*disc, 1, 1), 0);
    EXPECT_TRUE(HasSoftEdge(*disc));

    auto ring = SpriteFactory::Ring(64, 8);
    ring->Paint();
    EXPECT_EQ(Alpha(*ring, 32, 32), 0);  // hollow
    EXPECT_EQ(Alpha(*ring, 32, 3), 255);

    auto grad = SpriteFactory::Gradient(4, 16, Colors::Black, Colors::White);
    grad->Paint();
    EXPECT_EQ(grad->At(0, 0)[0], 0);
    EXPECT_EQ(grad->At(0, 15)[0], 255);
    EXPECT_LT(grad->At(0, 7)[0], grad->At(0, 8)[0]);

    const SlicedSprite shadow = SpriteFactory::SoftShadow(10, 8);
    const auto& sh = Painted(shadow.image);
    const int mid = sh.width / 2;
    EXPECT_EQ(Alpha(sh, mid, mid), 128);  // half-black in the middle
    EXPECT_LT(Alpha(sh, mid, 1), 40);     // fading out towards the edge
    EXPECT_GT(Alpha(sh, mid, 6), Alpha(sh, mid, 2));
}

TEST(SpriteFactory, EveryIconDrawsSomethingDistinct) {
    const IconKind kinds[] = {
        IconKind::Coin,       IconKind::Gear,      IconKind::Lock,       IconKind::Tick,      IconKind::Cross,
        IconKind::ArrowRight, IconKind::ArrowLeft, IconKind::ArrowUp,    IconKind::ArrowDown, IconKind::Star,
        IconKind::Play,       IconKind::SpeakerOn, IconKind::SpeakerOff, IconKind::Vibration, IconKind::Hand};
    std::set<std::vector<uint8_t>> seen;
    for (IconKind k : kinds) {
        auto img = SpriteFactory::Icon(k, 64);
        ASSERT_NE(img, nullptr);
        img->Paint();
        int covered = 0;
        for (size_t i = 3; i < img->pixels.size(); i += 4) covered += img->pixels[i] > 128;
        EXPECT_GT(covered, 64 * 64 / 20) << static_cast<int>(k);      // visible
        EXPECT_LT(covered, 64 * 64 * 9 / 10) << static_cast<int>(k);  // not a filled square
        EXPECT_TRUE(HasSoftEdge(*img)) << static_cast<int>(k);
        EXPECT_EQ(Alpha(*img, 0, 0), 0) << static_cast<int>(k);
        seen.insert(img->pixels);
    }
    EXPECT_EQ(seen.size(), std::size(kinds));
    // Arrows are the same shape turned: right mirrored is left.
    auto right = SpriteFactory::Icon(IconKind::ArrowRight, 32);
    auto left = SpriteFactory::Icon(IconKind::ArrowLeft, 32);
    right->Paint();
    left->Paint();
    int mismatch = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mismatch += std::abs(Alpha(*right, x, y) - Alpha(*left, 31 - x, y)) > 8;
    EXPECT_LT(mismatch, 8);
    // The gear has a hole in its middle; the coin does not.
    EXPECT_EQ(Alpha(Painted(SpriteFactory::Icon(IconKind::Gear, 64)), 32, 32), 0);
    EXPECT_EQ(Alpha(Painted(SpriteFactory::Icon(IconKind::Coin, 64)), 32, 32), 255);
}

}  // namespace

namespace {

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// Every kind of sprite, as the interface asks for them.
struct SpriteCase {
    const char* name;
    std::function<ImagePtr()> make;
};
const SpriteCase SpriteCases[] = {
    {"panel", [] { return SpriteFactory::RoundedRect(24, 0).image; }},
    {"bordered panel",
     [] { return SpriteFactory::RoundedRect(18, 4, Color(0.2f, 0.4f, 0.8f, 1), Colors::White).image; }},
    {"shadow", [] { return SpriteFactory::SoftShadow(20, 12).image; }},
    {"circle", [] { return SpriteFactory::Circle(90, Color(0.9f, 0.3f, 0.2f, 1)); }},
    {"ring", [] { return SpriteFactory::Ring(80, 6); }},
    {"gradient", [] { return SpriteFactory::Gradient(8, 64, Colors::Black, Color(1, 0.5f, 0, 1)); }},
    {"coin", [] { return SpriteFactory::Icon(IconKind::Coin, 96); }},
    {"star", [] { return SpriteFactory::Icon(IconKind::Star, 72, Color(1, 0.8f, 0.2f, 1)); }},
    {"gear", [] { return SpriteFactory::Icon(IconKind::Gear, 120); }},
};

// A sprite asked for is a picture of its final size and nothing more: no pixels until it is
// painted, so a run that shows nothing pays neither the painting nor the memory. Painting gives the
// very pictures the factory painted eagerly before it waited for the first upload (their hashes,
// taken then), the same object for the same request, painted once.
TEST(SpriteFactory, SpritesArePaintedOnFirstNeedIntoTheSamePictures) {
    const std::pair<const char*, uint64_t> before[] = {
        {"panel", 0x9edd805b2a0a91f3ull},    {"bordered panel", 0x1707296a68fdae43ull},
        {"shadow", 0x6e31f2ee8a0a4f03ull},   {"circle", 0xbe1ab7271c0aa1f3ull},
        {"ring", 0x994bd9cc515ca903ull},     {"gradient", 0xbc54f50f09fcfe13ull},
        {"coin", 0xdab55a5e920e795bull},     {"star", 0x9b714c955e2653abull},
        {"gear", 0x0a2fcb94625f92d3ull},
    };
    ASSERT_EQ(std::size(before), std::size(SpriteCases));
    SpriteFactory::ClearCache();
    for (size_t i = 0; i < std::size(SpriteCases); ++i) {
        const SpriteCase& c = SpriteCases[i];
        SCOPED_TRACE(c.name);
        ImagePtr img = c.make();
        ASSERT_NE(img, nullptr);
        EXPECT_FALSE(img->Painted());
        EXPECT_TRUE(img->pixels.empty());
        EXPECT_FALSE(img->Empty());  // its size is known: layouts and slicing read it
        const uint64_t version = img->version;

        EXPECT_EQ(c.make(), img);  // the same request shares the one picture
        img->Paint();
        ASSERT_TRUE(img->Painted());
        ASSERT_EQ(img->pixels.size(), static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4);
        EXPECT_GT(img->version, version);  // the renderer sees new pixels to upload
        EXPECT_EQ(Fnv1a(img->pixels), before[i].second) << c.name << " changed its picture";

        const uint64_t painted = img->version;
        c.make()->Paint();  // asked for and painted again: nothing repaints
        EXPECT_EQ(img->version, painted);
    }
}

}  // namespace
