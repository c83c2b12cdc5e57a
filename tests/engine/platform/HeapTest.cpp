#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/Heap.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOR_HEAP_INTERCEPTED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VANTOR_HEAP_INTERCEPTED 1
#endif

namespace {

// Freed blocks in the middle of the heap, each pinned in place by a small live neighbour, are what
// start-up leaves behind: the C library keeps their pages until it is asked to give them back.
TEST(Heap, FreedPagesInTheMiddleOfTheHeapGoBackToTheSystem) {
#if defined(VANTOR_HEAP_INTERCEPTED) || !defined(__GLIBC__)
    GTEST_SKIP() << "the heap here is not the C library's own";
#else
    constexpr std::size_t Block = 32 * 1024, Blocks = 512;  // 16 MB, each under the mmap threshold
    const std::size_t before = Engine::Heap::ResidentKilobytes();
    ASSERT_GT(before, 0u);
    std::vector<char*> blocks, pins;
    blocks.reserve(Blocks);
    pins.reserve(Blocks);
    for (std::size_t i = 0; i < Blocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(Block)));
        pins.push_back(static_cast<char*>(std::malloc(16)));
        ASSERT_NE(blocks.back(), nullptr);
        ASSERT_NE(pins.back(), nullptr);
        std::memset(blocks.back(), static_cast<int>(i & 0x7f) + 1, Block);
        pins.back()[0] = static_cast<char>(i);
    }
    const std::size_t touched = Engine::Heap::ResidentKilobytes();
    EXPECT_GE(touched, before + 12 * 1024) << "the blocks were not made resident";
    for (char* b : blocks) std::free(b);
    const std::size_t freed = Engine::Heap::ResidentKilobytes();
    EXPECT_TRUE(Engine::Heap::ReturnFreePages());
    const std::size_t returned = Engine::Heap::ResidentKilobytes();
    // Most of the 16 MB leaves; the pins and the pages they share with free space stay.
    EXPECT_LE(returned + 12 * 1024, freed) << "freed " << freed << " kB, after returning " << returned << " kB";
    // Live memory beside the returned pages keeps its contents.
    int intact = 0;
    for (std::size_t i = 0; i < Blocks; ++i) {
        intact += pins[i][0] == static_cast<char>(i) ? 1 : 0;
        std::free(pins[i]);
    }
    EXPECT_EQ(intact, static_cast<int>(Blocks));
#endif
}

}  // namespace
