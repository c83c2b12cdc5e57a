#include <gtest/gtest.h>

#include <set>

#include "engine/ui/SpriteFactory.h"

namespace {

using namespace Engine;
using namespace Engine::Ui;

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
    const auto& img = *s.image;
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
    const auto& img = *s.image;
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
    EXPECT_EQ(Alpha(*disc, 32, 32), 255);
    EXPECT_EQ(Alpha(*disc, 1, 1), 0);
    EXPECT_TRUE(HasSoftEdge(*disc));

    auto ring = SpriteFactory::Ring(64, 8);
    EXPECT_EQ(Alpha(*ring, 32, 32), 0);  // hollow
    EXPECT_EQ(Alpha(*ring, 32, 3), 255);

    auto grad = SpriteFactory::Gradient(4, 16, Colors::Black, Colors::White);
    EXPECT_EQ(grad->At(0, 0)[0], 0);
    EXPECT_EQ(grad->At(0, 15)[0], 255);
    EXPECT_LT(grad->At(0, 7)[0], grad->At(0, 8)[0]);

    const SlicedSprite shadow = SpriteFactory::SoftShadow(10, 8);
    const auto& sh = *shadow.image;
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
    int mismatch = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mismatch += std::abs(Alpha(*right, x, y) - Alpha(*left, 31 - x, y)) > 8;
    EXPECT_LT(mismatch, 8);
    // The gear has a hole in its middle; the coin does not.
    EXPECT_EQ(Alpha(*SpriteFactory::Icon(IconKind::Gear, 64), 32, 32), 0);
    EXPECT_EQ(Alpha(*SpriteFactory::Icon(IconKind::Coin, 64), 32, 32), 255);
}

}  // namespace
