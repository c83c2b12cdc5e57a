/*
 * Checks how queued key events turn into per-frame key state. Events passed to QueueKey show up in
 * GetKey, GetKeyDown and GetKeyUp after the next Step, which runs one world frame, so the tests
 * queue, step and then read. Names match whatever their letter case.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"

namespace Engine::Testing {
namespace {

using Keys = InputFixture;

TEST_F(Keys, DownHeldAndUpFollowThePressFrameByFrame) {
    struct Frame {
        std::vector<std::pair<const char*, bool>> events;
        bool down, held, up;
    } frames[] = {
        {{}, false, false, false},
        {{{"Space", true}}, true, true, false},
        {{}, false, true, false},
        {{{"space", true}}, false, true, false},  // a repeat of a held key is no new press
        {{{"SPACE", false}}, false, false, true},
        {{}, false, false, false},
        {{{"Space", true}, {"Space", false}}, true, false, true},  // tapped within one frame
        {{}, false, false, false},
    };
    int i = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(i++);
        // Events queued before one Step land in the same frame, so a tap there reports both edges
        // while the key already reads as not held.
        for (const auto& [name, down] : f.events) input->QueueKey(name, down);
        Step();
        EXPECT_EQ(input->GetKeyDown("Space"), f.down);
        EXPECT_EQ(input->GetKey("Space"), f.held);
        EXPECT_EQ(input->GetKeyUp("Space"), f.up);
    }
}

TEST_F(Keys, KeysAreIndependentAndUnknownKeysReadReleased) {
    input->QueueKey("A", true);
    input->QueueKey("Escape", true);
    Step();
    input->QueueKey("A", false);
    Step();
    EXPECT_TRUE(input->GetKeyUp("a"));
    EXPECT_TRUE(input->GetKey("escape"));
    // The key went down a frame earlier: still held, but its down edge has passed.
    EXPECT_FALSE(input->GetKeyDown("escape"));
    EXPECT_FALSE(input->GetKey("NoSuchKey"));
    EXPECT_FALSE(input->GetKeyUp("NoSuchKey"));
}

TEST_F(Keys, CancelAllReleasesHeldKeys) {
    input->QueueKey("Left", true);
    Step();
    input->QueueCancelAll();
    Step();
    EXPECT_FALSE(input->GetKey("Left"));
    EXPECT_TRUE(input->GetKeyUp("Left"));
}

}  // namespace
}  // namespace Engine::Testing
