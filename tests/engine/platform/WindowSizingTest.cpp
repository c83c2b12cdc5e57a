#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/WindowSizing.h"

namespace Engine {
namespace {

struct SizingCase {
    WindowSize requested, display, expected;
};

TEST(WindowSizingTest, FitsPortraitWindowsToTheDisplay) {
    const std::vector<SizingCase> cases = {
        {{540, 1170}, {1920, 1200}, {540, 1170}},  // fits as asked
        {{540, 1170}, {1920, 1080}, {424, 918}},   // 85% of 1080 = 918 high, same aspect
        {{540, 1170}, {1366, 768}, {301, 653}},
        {{540, 1170}, {540, 1170}, {540, 1170}},  // exactly the display
        {{540, 1170}, {320, 2000}, {272, 589}},   // too narrow: 85% of the width instead
        {{540, 1170}, {0, 0}, {540, 1170}},       // unknown display keeps the request
        {{0, 1170}, {100, 100}, {0, 1170}},       // nonsense request is left to the caller
    };
    for (const SizingCase& c : cases) {
        const WindowSize got = FitWindowSize(c.requested, c.display);
        EXPECT_EQ(got, c.expected) << c.requested.width << "x" << c.requested.height << " on "
                                   << c.display.width << "x" << c.display.height << " gave " << got.width
                                   << "x" << got.height;
        if (c.display.width > 0 && c.requested.width > 0) {
            EXPECT_LE(got.width, c.display.width);
            EXPECT_LE(got.height, c.display.height);
        }
    }
}

}  // namespace
}  // namespace Engine
