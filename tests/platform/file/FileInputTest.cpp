// Reading the files a person names: only regular files, read whole only when
// they fit in memory and only when every byte their size promised arrived.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file/FileInput.h"
#include "support/SpecialFiles.h"
#include "support/TempFile.h"

namespace marlwick {
namespace {

// A source over `bytes` that claims `size`, hands out at most `step` bytes a
// read, and fails (EIO) once `failAt` bytes are out.
ReadSource memorySource(const std::string& bytes, std::optional<uint64_t> size, std::size_t step,
                        std::optional<std::size_t> failAt, std::optional<uint64_t> memory) {
    auto at = std::make_shared<std::size_t>(0);
    ReadSource source;
    source.name = "mem";
    source.size = size;
    source.read = [bytes, step, failAt, at](char* out, std::size_t n) -> std::optional<std::size_t> {
        if (failAt && *at >= *failAt) {
            errno = EIO;
            return std::nullopt;
        }
        const std::size_t got = std::min({n, step, bytes.size() - *at});
        std::memcpy(out, bytes.data() + *at, got);
        *at += got;
        return got;
    };
    if (memory) source.fits = [limit = *memory](uint64_t wanted) { return wanted <= limit; };
    return source;
}

TEST(FileInputTest, AWholeReadIsAllOfTheSourceOrAnErrorNamingIt) {
    const std::string kilobytes(300 * 1024, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<uint64_t> size;
        std::size_t step;
        std::optional<std::size_t> failAt;
        std::optional<uint64_t> memory;
        std::optional<std::string> text;  // nothing: refused with `error`
        std::string error;
    };
    const Case cases[] = {
        {"whole", "abcdef", 6, 4, {}, {}, "abcdef", ""},
        {"empty", "", 0, 4, {}, {}, "", ""},
        {"grew past its size", "abcdef", 3, 2, {}, {}, "abcdef", ""},
        {"a stream", kilobytes, {}, 4096, {}, {}, kilobytes, ""},
        {"short of its size", "abcd", 10, 3, {}, {}, {}, "mem: changed while it was read (4 of its 10 bytes read)"},
        {"a read error", "abcdef", 6, 2, 2, {}, {}, std::string("mem: ") + std::strerror(EIO)},
        {"larger than memory", "abcdef", 3000000, 4, {}, 1 << 20, {}, "mem: not enough memory to read it (3 MB)"},
        // Growing, a string holds its old bytes and its new ones at once.
        {"a stream outgrowing memory", kilobytes, {}, 4096, {}, 256 * 1024, {}, "mem: not enough memory to read it"},
        {"a file outgrowing memory", kilobytes, 10, 4096, {}, 256 * 1024, {}, "mem: not enough memory to read it"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<std::string> text = readAll(memorySource(c.bytes, c.size, c.step, c.failAt, c.memory), error);
        EXPECT_EQ(text, c.text) << c.name;
        if (!c.text) {
            EXPECT_EQ(error, c.error) << c.name;
        }
    }
}

// A FIFO is refused before it is read (its open would wait for a writer), a
// device that never ends before a byte is read, a socket (which cannot be
// opened) and a folder by what they are.
TEST(FileInputTest, OnlyARegularFileIsOpened) {
    const test::TempDir dir;
    const std::string fifo = test::makeFifo(dir.path(), "fifo");
    const std::string socket = test::makeSocket(dir.path(), "socket");
    const std::string file = dir.write("file.txt", "text\n");
    const struct {
        std::string path;
        std::string error;  // empty: opened
    } cases[] = {
        {file, ""},
        {fifo, fifo + ": not a regular file"},
        {"/dev/zero", "/dev/zero: not a regular file"},
        {"/dev/urandom", "/dev/urandom: not a regular file"},
        {socket, socket + ": not a regular file"},
        {dir.path().string(), dir.path().string() + ": is a directory"},
        {(dir.path() / "missing").string(), (dir.path() / "missing").string() + ": No such file or directory"},
    };
    test::FifoRescue rescue(fifo, std::chrono::seconds(10));
    for (const auto& c : cases) {
        std::string error;
        const std::optional<std::string> text = readWholeFile(c.path, error);
        EXPECT_EQ(text.has_value(), c.error.empty()) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    rescue.release();
    EXPECT_FALSE(rescue.rescued()) << "a read waited on the FIFO";
}

TEST(FileInputTest, AFileWrittenAfterItWasOpenedHasChanged) {
    const test::TempDir dir;
    const std::string path = dir.write("f.txt", "first\n");
    const std::optional<FileReader> reader = FileReader::open(path);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->changedSinceOpened());
    std::ofstream(path, std::ios::app) << "second\n";
    EXPECT_TRUE(reader->changedSinceOpened());
    // Opened after the write: no change since.
    EXPECT_FALSE(FileReader::open(path)->changedSinceOpened());
}

}  // namespace
}  // namespace marlwick
