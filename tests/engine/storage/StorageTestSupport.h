/*
 * Gives storage tests a private folder on disk and a record of what the engine logged while they
 * ran. SetUp empties and creates the folder, then points the log sink at the fixture; the test
 * body writes files and queries the captured lines; TearDown detaches the sink before it removes
 * the folder. A derived fixture that overrides SetUp or TearDown has to call these versions too.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/Log.h"

namespace StorageTest {

// Each test gets its own empty folder under the system temp folder and a capture of the log.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised tests have names such as "Reads/0", and the slash would split the folder
        // name into two levels.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for tests within one process.
        dir = std::filesystem::temp_directory_path() /
              ("vantor-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            std::lock_guard lock(logMutex);
            logged.emplace_back(level, std::string(message));
        });
    }

    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        Engine::Log::ResetSink();
        Engine::ClearAtomicWriteFault();
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::vector<std::string> Logged(Engine::LogLevel level) {
        std::lock_guard lock(logMutex);
        std::vector<std::string> lines;
        for (const auto& [l, text] : logged)
            if (l == level) lines.push_back(text);
        return lines;
    }
    std::vector<std::string> Warnings() { return Logged(Engine::LogLevel::Warning); }

    // Plain, non-atomic writes and reads for setting up and checking files independently of the
    // code under test.
    static void PutBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    // A file that cannot be opened reads as an empty string, just like an empty file.
    static std::string Bytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Names in the test folder, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir;

private:
    std::mutex logMutex;
    std::vector<std::pair<Engine::LogLevel, std::string>> logged;
};

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace StorageTest
