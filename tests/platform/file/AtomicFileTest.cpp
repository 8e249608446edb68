// The one whole-file write: nothing appears under any name until the commit,
// then the file is in place, new or over an old one, with the mode asked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file/AtomicFile.h"
#include "support/TempFile.h"

namespace marlwick {
namespace {

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AtomicFileTest, UnnamedUntilCommittedThenInPlace) {
    test::TempDir dir;
    const std::string path = (dir.path() / "f.txt").string();
    for (const char* old : {"", "old"}) {
        SCOPED_TRACE(*old ? "over an old file" : "a new file");
        if (*old) dir.write("f.txt", old);
        const std::vector<std::string> before = namesIn(dir.path());
        AtomicFile file;
        std::string error;
        ASSERT_TRUE(file.open(path, 0640, error)) << error;
        ASSERT_TRUE(file.write("new", error));
        EXPECT_EQ(namesIn(dir.path()), before);
        ASSERT_TRUE(file.commit(error)) << error;
        EXPECT_EQ(readText(path), "new");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"f.txt"});
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}

TEST(AtomicFileTest, AnUncommittedFileLeavesTheOldOneAndNothingElse) {
    test::TempDir dir;
    const std::string path = dir.write("f.txt", "old");
    {
        AtomicFile file;
        std::string error;
        ASSERT_TRUE(file.open(path, error)) << error;
        ASSERT_TRUE(file.write("half", error));
    }
    EXPECT_EQ(readText(path), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"f.txt"});
}

}  // namespace
}  // namespace marlwick
