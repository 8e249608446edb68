// The one whole-file write: nothing appears under any name until the commit,
// then the file is in place, new or over an old one, with the mode asked or
// the old one's; a file that appeared meanwhile is kept unless told to
// replace it; a link is written through.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file/AtomicFile.h"
#include "platform/file/CommitHook.h"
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

namespace marlwick {
namespace {

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// A file another process writes at the very moment before the link: a
// commit that may not replace leaves it and says so; one that may, replaces.
TEST(AtomicFileTest, AFileThatAppearsAtTheCommitIsKeptUnlessToldToReplace) {
    for (IfThere rule : {IfThere::Refuse, IfThere::Replace}) {
        const bool refuse = rule == IfThere::Refuse;
        SCOPED_TRACE(refuse ? "refuse" : "replace");
        test::TempDir dir;
        const std::string path = (dir.path() / "f.txt").string();
        AtomicFile file;
        std::string error;
        ASSERT_TRUE(file.open(path, error)) << error;
        ASSERT_TRUE(file.write("ours", error));
        ScopedCommitHook hook([&](const std::string& target) {
            EXPECT_EQ(target, path);
            dir.write("f.txt", "theirs");
        });
        EXPECT_EQ(file.commit(error, rule), !refuse) << error;
        if (refuse) {
            EXPECT_EQ(file.errorNumber(), EEXIST);
            EXPECT_EQ(error, path + ": File exists");
        }
        EXPECT_EQ(readText(path), refuse ? "theirs" : "ours");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"f.txt"});
    }
}

// A file replaced keeps its permission bits and owner (the process here may
// give a file to anyone); a new one has what the umask leaves of 0666.
TEST(AtomicFileTest, AReplacedFileKeepsItsModeAndOwnerANewOneFollowsTheUmask) {
    struct Case {
        const char* what;
        bool old;
        mode_t oldMode;  // or the umask, for a new file
        mode_t expected;
    };
    const Case cases[] = {
        {"private file replaced", true, 0600, 0600},
        {"group-readable file replaced", true, 0640, 0640},
        {"executable file replaced", true, 0750, 0750},
        {"new file, umask 022", false, 022, 0644},
        {"new file, umask 077", false, 077, 0600},
    };
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = (dir.path() / "f.txt").string();
        const mode_t mask = ::umask(c.old ? 022 : c.oldMode);
        if (c.old) {
            dir.write("f.txt", "old");
            ASSERT_EQ(::chmod(path.c_str(), c.oldMode), 0);
            if (root) {
                ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            }
        }
        std::string error;
        const bool written = writeFileAtomically(path, "new", error);
        ::umask(mask);
        ASSERT_TRUE(written) << error;
        EXPECT_EQ(readText(path), "new");
        EXPECT_EQ(modeOf(path), c.expected);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        if (c.old && root) {
            EXPECT_EQ(info.st_uid, 65534u);
            EXPECT_EQ(info.st_gid, 65534u);
        } else {
            EXPECT_EQ(info.st_uid, ::geteuid());
        }
    }
}

// A link at the path is written through: its target gets the bytes, in the
// target's folder, and the link stays a link; whatever else is there and no
// regular file is refused and left as it is.
TEST(AtomicFileTest, ALinkIsWrittenThroughAndWhatIsNoRegularFileRefused) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "elsewhere");
    const std::string target = dir.write("elsewhere/real.txt", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    struct Case {
        const char* link;
        const char* pointsTo;
        const char* writtenAt;  // relative to the folder
    };
    const Case cases[] = {
        {"absolute", nullptr, "elsewhere/real.txt"},
        {"relative", "elsewhere/real.txt", "elsewhere/real.txt"},
        {"chained", "relative", "elsewhere/real.txt"},
        {"dangling", "elsewhere/new.txt", "elsewhere/new.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::filesystem::path link = dir.path() / c.link;
        std::filesystem::create_symlink(c.pointsTo ? std::filesystem::path(c.pointsTo) : std::filesystem::path(target), link);
        std::string error;
        ASSERT_TRUE(writeFileAtomically(link.string(), c.link, error)) << error;
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(readText((dir.path() / c.writtenAt).string()), c.link);
    }
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_EQ(namesIn(dir.path() / "elsewhere"), (std::vector<std::string>{"new.txt", "real.txt"}));

    std::filesystem::create_symlink("loop", dir.path() / "loop");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("fifo", dir.path() / "to-fifo");
    struct Refusal {
        const char* name;
        std::string error;
    };
    const Refusal refusals[] = {
        {"loop", "loop: Too many levels of symbolic links"},
        {"fifo", "fifo: not a regular file"},
        {"to-fifo", "to-fifo: not a regular file"},
    };
    for (const Refusal& r : refusals) {
        const std::string path = (dir.path() / r.name).string();
        std::string error;
        EXPECT_FALSE(writeFileAtomically(path, "x", error)) << r.name;
        EXPECT_EQ(error, (dir.path() / r.error).string()) << r.name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "fifo"));
}

}  // namespace
}  // namespace marlwick
