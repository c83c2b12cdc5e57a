/*
 * Checks that a file written with WriteFileAtomic holds either its complete old content or its
 * complete new content, and that no temporary file of its own stays beside it. Injected faults cut
 * a write short or fail the rename, and the tests then compare the bytes and the folder listing
 * with what was there before. Further tests cover stale temporaries, impossible paths,
 * permissions, parallel writers, reading, and the observer that is told of completed writes.
 * Failures are reported through the result, not by exceptions.
 */
#include "engine/storage/AtomicFile.h"

#include <sys/stat.h>

#include <thread>

#include "StorageTestSupport.h"

namespace {

using Engine::AtomicWriteFault;
using Engine::ReadFile;
using Engine::WriteFileAtomic;
using StorageTest::Contains;

class AtomicFileTest : public StorageTest::TempDirTest {};

TEST_F(AtomicFileTest, WritesNewFileThenReplacesItLeavingNoTemporary) {
    const auto path = dir / "save.json";
    ASSERT_TRUE(WriteFileAtomic(path, "first version, longer than the second"));
    EXPECT_EQ(Bytes(path), "first version, longer than the second");

    // The second content is shorter on purpose: writing over the old bytes in place would leave
    // the tail of the first version behind.
    const auto result = WriteFileAtomic(path, "second");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(Bytes(path), "second");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"});
}

TEST_F(AtomicFileTest, KeepsBinaryBytesAndEmptyContentExactly) {
    std::string binary(1 << 20, '\0');
    // 131 is odd, so the pattern passes through all 256 byte values before it repeats, zero bytes
    // and line breaks included. Handling the content as text or as a C string would change it.
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 131) & 0xFF);
    const auto path = dir / "blob.bin";
    ASSERT_TRUE(WriteFileAtomic(path, binary));
    EXPECT_EQ(ReadFile(path), binary);

    ASSERT_TRUE(WriteFileAtomic(path, ""));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    // An empty file reads as an empty string, which is a different answer from the nullopt given
    // for a file that cannot be read.
    EXPECT_EQ(ReadFile(path), std::string());
}

TEST_F(AtomicFileTest, InterruptedWriteLeavesOldFileAndRemovesTemporary) {
    const std::string oldBytes = "{\"level\":41}";
    const std::string newBytes = "{\"level\":42,\"coins\":1000}";
    struct Case {
        const char* name;
        AtomicWriteFault fault;
    };
    // The new content is 25 bytes long, so the cuts fall before the first byte, after 5 and after
    // 24; the last case writes all of it and fails at the rename.
    const Case cases[] = {
        {"nothing written", {.failAfterBytes = 0}},
        {"a few bytes written", {.failAfterBytes = 5}},
        {"all but the last byte", {.failAfterBytes = newBytes.size() - 1}},
        {"written but not renamed", {.failRename = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "save.json";
        // Puts the old content back for each case, so that one failing case does not spoil the
        // next.
        PutBytes(path, oldBytes);
        Engine::SetAtomicWriteFault(c.fault);
        const auto result = WriteFileAtomic(path, newBytes);
        Engine::ClearAtomicWriteFault();

        EXPECT_FALSE(result);
        EXPECT_TRUE(Contains(result.error, path.string())) << result.error;
        EXPECT_EQ(Bytes(path), oldBytes);
        EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"});
    }
}

// With no old file to fall back on, a write cut after 2 of 7 bytes must leave neither a partial
// new.json nor a temporary.
TEST_F(AtomicFileTest, InterruptedFirstWriteLeavesNoFileAtAll) {
    Engine::SetAtomicWriteFault({.failAfterBytes = 2});
    EXPECT_FALSE(WriteFileAtomic(dir / "new.json", "{\"a\":1}"));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(AtomicFileTest, StaleTemporaryFromACrashDoesNotDisturbReadsOrWrites) {
    const auto path = dir / "save.json";
    PutBytes(path, "old");
    // What a crash between write and rename leaves behind, possibly with our own pid's name.
    const auto staleOther = dir / "save.json.tmp-999999-0";
    // Process ids are reused, so a leftover can carry the very name this process would choose. The
    // writer has to get past it by another name, because the checks below want both leftovers
    // unchanged.
    const auto staleOurs = dir / ("save.json.tmp-" + std::to_string(::getpid()) + "-0");
    PutBytes(staleOther, "half a fi");
    PutBytes(staleOurs, "half a fi");

    EXPECT_EQ(ReadFile(path), "old");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(WriteFileAtomic(path, "new " + std::to_string(i)));
    EXPECT_EQ(Bytes(path), "new 2");
    EXPECT_EQ(Bytes(staleOther), "half a fi");
    EXPECT_EQ(Bytes(staleOurs), "half a fi");
}

// Covers paths where no file can be put. An error text is required each time, and what already
// stood in the folder must survive all the attempts.
TEST_F(AtomicFileTest, ImpossibleDestinationsReportAnErrorWithoutThrowing) {
    PutBytes(dir / "plain-file", "x");
    std::filesystem::create_directory(dir / "a-folder");
    std::filesystem::create_directory(dir / "a-folder" / "inside");
    struct Case {
        const char* name;
        std::filesystem::path path;
    };
    const Case cases[] = {
        {"parent is a regular file", dir / "plain-file" / "save.json"},
        {"parent is missing", dir / "missing" / "save.json"},
        {"target is a non-empty folder", dir / "a-folder"},
        {"path names a folder", dir / "a-folder" / ""},
        {"empty path", std::filesystem::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::WriteResult result;
        EXPECT_NO_THROW(result = WriteFileAtomic(c.path, "data"));
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_EQ(Bytes(dir / "plain-file"), "x");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a-folder" / "inside"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a-folder", "plain-file"}));
}

// The replacement is a new file and would otherwise bring its own mode, which could open a file
// readable only by its owner to other users.
TEST_F(AtomicFileTest, ReplacementKeepsTheOldFilePermissions) {
    const auto path = dir / "private.json";
    PutBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, ConcurrentWritersEachLeaveAWholeFile) {
    const auto path = dir / "shared.json";
    constexpr int writers = 4, writesEach = 40;
    // Writers differ in letter and length: writer 0 repeats 'a' 1000 times, writer 3 repeats 'd'
    // 1111 times. Bytes of two writers in one file therefore match no expected content.
    auto contentOf = [](int writer, int n) {
        return std::string(1000 + 37 * writer, static_cast<char>('a' + writer)) + std::to_string(n);
    };
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            for (int n = 0; n < writesEach; ++n)
                if (!WriteFileAtomic(path, contentOf(w, n))) ++failures;
        });
    for (auto& t : threads) t.join();

    EXPECT_EQ(failures, 0);
    const std::string final = Bytes(path);
    bool whole = false;
    // The last replacement wins, and a thread writes its contents in order, so the survivor must
    // be some writer's final one, n = 39. Which writer that is depends on timing.
    for (int w = 0; w < writers; ++w) whole = whole || final == contentOf(w, writesEach - 1);
    EXPECT_TRUE(whole) << "final file is a mix: " << final.size() << " bytes";
    EXPECT_EQ(Entries(), std::vector<std::string>{"shared.json"});
}

TEST_F(AtomicFileTest, ReadFileRefusesWhatIsNotARegularFile) {
    std::filesystem::create_directory(dir / "folder");
    // Opening a pipe for reading normally blocks until someone opens it for writing, so ReadFile
    // has to turn it down without waiting.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::filesystem::path path;
    };
    const Case cases[] = {
        {"missing", dir / "missing.json"},
        {"folder", dir / "folder"},
        {"pipe with no writer (must not hang)", dir / "pipe"},
        {"inside a missing folder", dir / "folder" / "x" / "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(ReadFile(c.path, &error), std::nullopt);
        EXPECT_TRUE(Contains(error, c.path.string())) << error;
    }
}

}  // namespace

namespace {

// The observer is where the browser build starts copying a save to lasting storage: it must hear
// of every replaced file once, after the new bytes are in place, and of no failed write.
TEST_F(AtomicFileTest, ObserverHearsEachCompletedWriteAfterTheFileIsInPlace) {
    std::vector<std::pair<std::filesystem::path, std::string>> heard;
    // Reads the file from inside the callback, so the recorded text is what was on disk at the
    // moment of the call. A call made before the rename would record older content, or find no
    // file to read on the first write.
    Engine::SetAtomicWriteObserver([&](const std::filesystem::path& p) { heard.emplace_back(p, *ReadFile(p)); });
    const auto path = dir / "save.json";
    ASSERT_TRUE(WriteFileAtomic(path, "one"));
    ASSERT_TRUE(WriteFileAtomic(path, "two"));

    // With no byte limit the whole content is written and only the rename fails, the latest point
    // at which a write can still go wrong here.
    Engine::SetAtomicWriteFault(AtomicWriteFault{.failAfterBytes = std::nullopt, .failRename = true});
    EXPECT_FALSE(WriteFileAtomic(path, "three"));
    Engine::ClearAtomicWriteFault();
    EXPECT_FALSE(WriteFileAtomic(dir / "missing-folder" / "save.json", "four"));

    // An empty function removes the observer. The callback refers to the local list, so it must
    // not outlive this test, and "five" must not appear in the list.
    Engine::SetAtomicWriteObserver({});
    ASSERT_TRUE(WriteFileAtomic(path, "five"));

    const std::vector<std::pair<std::filesystem::path, std::string>> expected{{path, "one"}, {path, "two"}};
    EXPECT_EQ(heard, expected);
}

}  // namespace
