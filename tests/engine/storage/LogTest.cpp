/*
 * Checks where log lines go: to a sink when one is set, otherwise to stderr with a level prefix.
 * The sink and the debug switch belong to the whole process, so the fixture installs a collecting
 * sink before each test and puts both back afterwards.
 */
#include "engine/storage/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Engine::Log;
using Engine::LogLevel;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to reset it before the members it writes
        // to are destroyed.
        Log::SetSink([this](LogLevel level, std::string_view message) {
            // Several threads may log at once in the last test, and the vector needs guarding.
            std::lock_guard lock(mutex);
            lines.emplace_back(level, std::string(message));
        });
    }
    void TearDown() override {
        Log::ResetSink();
        Log::SetDebugEnabled(false);
    }
    std::mutex mutex;
    std::vector<std::pair<LogLevel, std::string>> lines;
};

TEST_F(LogTest, SinkReceivesEachLevelAndDebugOnlyWhenSwitchedOn) {
    Log::SetDebugEnabled(false);
    Log::Debug("hidden");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    Log::SetDebugEnabled(true);
    EXPECT_TRUE(Log::DebugEnabled());
    Log::Debug("shown");
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Info, "i"}, {LogLevel::Warning, "w"}, {LogLevel::Error, "e"}, {LogLevel::Debug, "shown"}};
    EXPECT_EQ(lines, expected);
}

TEST_F(LogTest, WithoutSinkLinesGoToStderrWithLevelPrefix) {
    Log::ResetSink();
    ::testing::internal::CaptureStderr();
    Log::Warning("disk almost full");
    Log::Error("save failed");
    Log::Debug("not shown");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[warning] disk almost full\n[error] save failed\n");
    EXPECT_TRUE(lines.empty());
}

TEST_F(LogTest, SinkMayLogAndReplaceItselfWithoutDeadlock) {
    std::vector<std::string> second;
    Log::SetSink([&](LogLevel, std::string_view message) {
        // The sink replaces itself while it is running, then logs through its replacement. "first"
        // therefore arrives as "echo of first", and "later" goes straight to the new sink.
        Log::SetSink([&](LogLevel, std::string_view m) { second.emplace_back(m); });
        Log::Info(std::string("echo of ") + std::string(message));
    });
    Log::Info("first");
    Log::Info("later");
    EXPECT_EQ(second, (std::vector<std::string>{"echo of first", "later"}));
}

TEST_F(LogTest, ThrowingSinkDoesNotReachTheCaller) {
    Log::SetSink([](LogLevel, std::string_view) { throw std::runtime_error("sink broke"); });
    EXPECT_NO_THROW(Log::Warning("x"));
}

TEST_F(LogTest, LinesFromManyThreadsAllArrive) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) Log::Info("thread " + std::to_string(t));
        });
    // All threads must have ended before lines is read, as the check takes no lock. 4 threads of
    // 500 lines make 2000.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(lines.size(), 2000u);
}

}  // namespace
