// The registry file: where it is, reading it, updates that keep every other
// entry, files left byte for byte when they are not a registry or may not be
// written, and updates from several processes at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/registry/RegistryFile.h"
#include "support/TempFile.h"

namespace marlwick {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The class that the tests register, replace and remove as their own.
const char* const kClass = "CLSID/{4f1c2a3b-0d5e-4c6f-8a7b-9c0d1e2f3a4b}";
// Stored before most updates start, so its absence afterwards shows that an update lost somebody
// else's entry.
const char* const kOtherClass = "CLSID/{99999999-8888-7777-6666-555555555555}";

// A file that cannot be opened gives no value, while an empty one gives an empty string, so a
// comparison with expected bytes also fails when the file has gone. Binary mode keeps the bytes as
// they are.
std::optional<std::string> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder other than the lock file, which an update may make.
std::set<std::string> namesIn(const fs::path& folder) {
    // A set, because a directory is listed in no particular order and the tests compare whole
    // listings.
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (!name.ends_with(".lock")) names.insert(name);
    }
    return names;
}

// Another program's class and its interface, which our updates must keep.
RegistryEntries othersEntries() {
    RegistryEntries entries;
    // The path holds quotes, a newline and a byte that is not UTF-8, so keeping this entry also
    // means escaping it and reading it back correctly. EXPECT is used because gtest's ASSERT
    // macros return without a value and do not compile in a function that returns one.
    EXPECT_TRUE(entries.set(kOtherClass, {{"name", "Other"}, {"path", "/opt/other lib/\"o\".so\n\xFF"}}));
    EXPECT_TRUE(entries.set("Interface/{12345678-0000-0000-0000-000000000000}", {{"name", "IOther"}}));
    EXPECT_TRUE(entries.set("ProgId/Other.Thing", {{"clsid", "{99999999-8888-7777-6666-555555555555}"}}));
    return entries;
}

// Serves both as the change handed to updateRegistry and as the way to build the expected entries
// in memory, so the two cannot drift apart.
void registerOurs(RegistryEntries& e) {
    ASSERT_TRUE(e.set(kClass, {{"name", "Tabulon"}, {"path", "/usr/lib/libMarlwick.so"}}));
    ASSERT_TRUE(e.set("ProgId/Marlwick.Tabulon", {{"clsid", "{4f1c2a3b-0d5e-4c6f-8a7b-9c0d1e2f3a4b}"}}));
    ASSERT_TRUE(e.set("TypeLib/{11111111-2222-3333-4444-555555555555}/3.7",
                      {{"path", "/usr/lib/libMarlwick.so"}, {"version", "3.7"}}));
}

// registryPathFor takes the four candidates as arguments, so the order can be tested without
// touching the environment of the test process.
TEST(RegistryFile, PathComesFromTheEnvironmentInOrder) {
    struct Case {
        const char* what;
        const char* registry;
        const char* xdg;
        const char* home;
        const char* passwordHome;
        std::optional<std::string> path;
    };
    // Null and empty both count as unset. A relative path is accepted from the registry variable
    // but not from the configuration home: "rel/file" comes back as given, while "x" is passed
    // over and "/h" yields "/h/.config/marlwick/registry". The configuration home gets
    // "/marlwick/registry" added, a home folder "/.config/marlwick/registry".
    const std::vector<Case> cases = {
        {"the registry variable first", "/r/file", "/x", "/h", "/p", "/r/file"},
        {"a relative registry variable as given", "rel/file", "/x", "/h", "/p", "rel/file"},
        {"then the configuration home", "", "/x", "/h", "/p", "/x/marlwick/registry"},
        {"unset registry variable", nullptr, "/x", "/h", "/p", "/x/marlwick/registry"},
        {"a relative configuration home is ignored", nullptr, "x", "/h", "/p", "/h/.config/marlwick/registry"},
        {"then the home folder", nullptr, "", "/h", "/p", "/h/.config/marlwick/registry"},
        {"then the password database", nullptr, nullptr, "", "/p", "/p/.config/marlwick/registry"},
        {"nothing at all", nullptr, nullptr, nullptr, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(registryPathFor(c.registry, c.xdg, c.home, c.passwordHome), c.path);
    }
}

TEST(RegistryFile, PathOfThisProcessFollowsItsEnvironment) {
    const char* saved = std::getenv("MARLWICK_REGISTRY");
    // Copied at once, because setenv and unsetenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("MARLWICK_REGISTRY", "/some/where/registry", 1);
    EXPECT_EQ(registryPath(), "/some/where/registry");
    ::unsetenv("MARLWICK_REGISTRY");
    const std::optional<std::string> path = registryPath();
    ASSERT_TRUE(path.has_value());  // HOME or the password database always gives one for a real user
    // The front part depends on who runs the test, so the fixed tail is all that can be compared.
    EXPECT_TRUE(path->ends_with("/marlwick/registry"));
    // If the variable was unset at the start, the unsetenv above has already put things back.
    if (restore) ::setenv("MARLWICK_REGISTRY", restore->c_str(), 1);
}

TEST(RegistryFile, LoadReadsMissingAndEmptyFilesAsEmptyAndRefusesTheRest) {
    const test::TempDir dir;
    const std::string missing = (dir.path() / "missing").string();
    // A missing file is an ordinary start, not an error, so a first update needs no special case.
    EXPECT_TRUE(loadRegistry(missing).ok());
    EXPECT_TRUE(loadRegistry(missing).entries.empty());
    EXPECT_TRUE(loadRegistry(dir.write("empty", "")).ok());
    EXPECT_EQ(loadRegistry(dir.path().string()).error, RegistryReadError::CannotRead);  // a directory
    EXPECT_EQ(loadRegistry("").error, RegistryReadError::CannotRead);
    // The added string is a NUL followed by "x". A C call would stop at the NUL and open the empty
    // file just written, which would read as an empty registry, so CannotRead shows that the whole
    // string was considered.
    EXPECT_EQ(loadRegistry(dir.write("nul", "") + "\0x"s).error, RegistryReadError::CannotRead);
    EXPECT_EQ(loadRegistry(dir.write("ini", "[a]\nb=c\n")).error, RegistryReadError::NotARegistry);
    // The header is well formed but for its number, so this is told apart from a file of some
    // other kind.
    EXPECT_EQ(loadRegistry(dir.write("v9", "marlwick-registry 9\nend\n")).error, RegistryReadError::UnknownVersion);

    const std::string saved = (dir.path() / "saved").string();
    ASSERT_EQ(saveRegistry(saved, othersEntries()), kRegistryOk);
    const RegistryRead read = loadRegistry(saved);
    ASSERT_TRUE(read.ok());
    // Compares entries after a full trip through the disk, including the value with the newline
    // and the 0xFF byte.
    EXPECT_EQ(read.entries, othersEntries());
}

TEST(RegistryFile, SaveMakesMissingFoldersPrivate) {
    const test::TempDir dir;
    const fs::path path = dir.path() / "config" / "marlwick" / "registry";
    ASSERT_EQ(saveRegistry(path.string(), othersEntries()), kRegistryOk);
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "config").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds. Both folders were missing, so
    // both must come out as 0700, not just the innermost.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(path.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The file holds exactly what text() gives, with nothing added around it.
    EXPECT_EQ(bytesOf(path.string()), othersEntries().text());
}

TEST(RegistryFile, UpdateAddsReplacesAndRemovesOnlyWhatItIsAsked) {
    const test::TempDir dir;
    const std::string path = (dir.path() / "registry").string();
    ASSERT_EQ(saveRegistry(path, othersEntries()), kRegistryOk);

    ASSERT_EQ(updateRegistry(path, registerOurs), kRegistryOk);
    // The same change is applied to a copy in memory. Entries are written in key order, so the two
    // texts agree byte for byte however the entries were added.
    RegistryEntries expected = othersEntries();
    registerOurs(expected);
    EXPECT_EQ(bytesOf(path), expected.text());

    // Registering again with another path replaces our class's values only.
    ASSERT_EQ(updateRegistry(path, [](RegistryEntries& e) { ASSERT_TRUE(e.set(kClass, {{"path", "/new.so"}})); }),
              kRegistryOk);
    // Setting a key swaps its whole set of values, so "name" disappears from the class here as it
    // does in the file.
    ASSERT_TRUE(expected.set(kClass, {{"path", "/new.so"}}));
    EXPECT_EQ(loadRegistry(path).entries, expected);

    // Unregistering takes exactly our keys, a missing one among them.
    ASSERT_EQ(updateRegistry(path,
                             [](RegistryEntries& e) {
                                 // The count covers keys that were present: four are asked for,
                                 // one was never registered, so three are removed.
                                 EXPECT_EQ(e.remove({kClass, "ProgId/Marlwick.Tabulon",
                                                     "TypeLib/{11111111-2222-3333-4444-555555555555}/3.7",
                                                     "Interface/{never-registered}"}),
                                           3u);
                             }),
              kRegistryOk);
    // Back to the very bytes from before the registration, which a leftover empty entry or a
    // changed order would break.
    EXPECT_EQ(bytesOf(path), othersEntries().text());
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"registry"});  // no temporary file left
}

TEST(RegistryFile, UpdateMakesAMissingFileAndKeepsAnExistingFilesMode) {
    const test::TempDir dir;
    const std::string path = (dir.path() / "registry").string();
    ASSERT_EQ(updateRegistry(path, registerOurs), kRegistryOk);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // A file made by the update is private to its owner, as one made by saveRegistry is.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A mode other than the 0600 given to new files, so the check below fails if the update writes
    // a new file and does not carry the old mode over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(updateRegistry(path, [](RegistryEntries& e) { e.remove({kClass}); }), kRegistryOk);
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Shows that the update did write, since one that changed nothing could keep the mode without
    // effort.
    EXPECT_FALSE(loadRegistry(path).entries.contains(kClass));
}

TEST(RegistryFile, AnUpdateThatChangesNothingWritesNothing) {
    const test::TempDir dir;
    const std::string path = (dir.path() / "registry").string();
    // Removing a key from a registry that does not exist leaves it empty, so there is nothing to
    // write and no file may appear.
    ASSERT_EQ(updateRegistry(path, [](RegistryEntries& e) { e.remove({kClass}); }), kRegistryOk);
    EXPECT_FALSE(fs::exists(path));

    ASSERT_EQ(saveRegistry(path, othersEntries()), kRegistryOk);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_EQ(updateRegistry(path,
                             [](RegistryEntries& e) {
                                 e.remove({kClass});
                                 const RegistryEntries others = othersEntries();
                                 // Setting an entry to the values it already has counts as no
                                 // change. What matters is whether the entries differ afterwards,
                                 // not whether set or remove was called.
                                 ASSERT_TRUE(e.set(kOtherClass, *others.find(kOtherClass)));
                             }),
              kRegistryOk);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // A new file renamed over the old one would bring its own inode number, so an equal number
    // shows that the old file is still in place even where the bytes would have been identical.
    EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced
}

TEST(RegistryFile, AFileThatIsNotARegistryIsLeftByteForByte) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The valid text ends in "end" and a line feed. The first row drops just that last byte, the
    // smallest damage a broken write could do.
    const std::string valid = othersEntries().text();
    // The ELF literal is split in two because E and F are hex digits and would otherwise be read
    // as part of the \x7F escape. Its s suffix keeps the NUL bytes. The unknown version ends in
    // the same status as the others here, although loadRegistry tells them apart.
    const std::vector<Case> cases = {
        {"cut short", valid.substr(0, valid.size() - 1)},
        {"cut in the middle", valid.substr(0, valid.size() / 2)},
        {"another program's file", "[Desktop Entry]\nName=Thing\n"},
        {"binary with a NUL", "\x7F" "ELF\x02\x01\x01\0\0\0\0"s},
        {"an unknown version", "marlwick-registry 2\n[k]\nname = \"v\"\nend\n"},
        {"a damaged line", "marlwick-registry 1\n[k]\nname = \"v\n\"\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempDir dir;
        const std::string path = dir.write("registry", c.bytes);
        // The file must be judged before the change runs. Otherwise the callback would work on an
        // empty registry and its result could replace a file that was never understood.
        bool called = false;
        EXPECT_EQ(updateRegistry(path,
                                 [&](RegistryEntries& e) {
                                     called = true;
                                     registerOurs(e);
                                 }),
                  kRegistryNotARegistry);
        EXPECT_FALSE(called);
        EXPECT_EQ(bytesOf(path), c.bytes);
        // No temporary file may be left beside the refused one either.
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"registry"});
    }
}

TEST(RegistryFile, AChangeThatThrowsLeavesTheFile) {
    const test::TempDir dir;
    const std::string path = (dir.path() / "registry").string();
    ASSERT_EQ(saveRegistry(path, othersEntries()), kRegistryOk);
    // The callback finishes its changes before it throws, so the entries in memory are already
    // different. The exception must not escape updateRegistry: it becomes kRegistryFailed and
    // nothing is written.
    EXPECT_EQ(updateRegistry(path,
                             [](RegistryEntries& e) {
                                 registerOurs(e);
                                 throw std::runtime_error("changed its mind");
                             }),
              kRegistryFailed);
    EXPECT_EQ(bytesOf(path), othersEntries().text());
}

TEST(RegistryFile, PathsThatNameNoFileFail) {
    const test::TempDir dir;
    EXPECT_EQ(updateRegistry("", registerOurs), kRegistryInvalidPath);
    // Cut at its NUL, this path would name a plain file in the folder. The empty listing below
    // shows that no such file was made. An update answers kRegistryInvalidPath here, where
    // loadRegistry answers CannotRead.
    EXPECT_EQ(updateRegistry((dir.path() / "registry").string() + "\0x"s, registerOurs), kRegistryInvalidPath);
    EXPECT_EQ(saveRegistry("", othersEntries()), kRegistryInvalidPath);
    EXPECT_TRUE(namesIn(dir.path()).empty());

    const fs::path folder = dir.path() / "folder";
    fs::create_directory(folder);
    // A folder is a usable path that holds no file, so the status is kRegistryFailed and not
    // kRegistryInvalidPath.
    EXPECT_EQ(updateRegistry(folder.string(), registerOurs), kRegistryFailed);
    EXPECT_TRUE(fs::is_directory(folder));

    // A link is not followed and not replaced.
    const std::string target = dir.write("target", othersEntries().text());
    const fs::path link = dir.path() / "link";
    fs::create_symlink(target, link);
    // Both ends are checked afterwards: the link is still a link, and the registry it leads to,
    // valid in itself, keeps its bytes.
    EXPECT_EQ(updateRegistry(link.string(), registerOurs), kRegistryFailed);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(bytesOf(target), othersEntries().text());
}

// Runs the update as a user without any privilege over files, so a file or
// folder without write permission means what it says even when the tests run
// as root: as root, the folder and file are handed to that user and a child
// process becomes it. Answers nothing when the child cannot become that user.
constexpr uid_t kNobody = 65534;

std::optional<int32_t> updateAsUnprivileged(const std::string& path) {
    // Without root, the permission bits already bind this process, so no child is needed.
    if (::geteuid() != 0) return updateRegistry(path, registerOurs);
    // The status is a 32-bit value and an exit code carries 8 bits, so it travels through a pipe
    // and the exit code just tells whether the child got that far.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::close(pipeEnds[0]);
        // The group goes first, because after setuid the process no longer has the right to change
        // it. The child leaves through _exit so that it does not run the parent's exit handlers or
        // go on with the tests.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        // Plain set with no gtest check, since a failure recorded in the child would be lost with
        // it.
        const int32_t status = updateRegistry(path, [](RegistryEntries& e) {
            e.set(kClass, {{"name", "Tabulon"}});
        });
        ::_exit(::write(pipeEnds[1], &status, sizeof status) == sizeof status ? 0 : 4);
    }
    ::close(pipeEnds[1]);
    int32_t status = 0;
    // The parent has closed its own write end, so a child that ends without writing makes this
    // return 0 rather than wait for ever.
    const ssize_t got = ::read(pipeEnds[0], &status, sizeof status);
    ::close(pipeEnds[0]);
    int exit = 0;
    ::waitpid(pid, &exit, 0);
    // The status counts only if the child ended normally, reported success and sent the full
    // value.
    if (!WIFEXITED(exit) || WEXITSTATUS(exit) != 0 || got != sizeof status) return std::nullopt;
    return status;
}

TEST(RegistryFile, AFileOrFolderThatMayNotBeWrittenIsLeft) {
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
        bool lockFileThere;
    };
    // Renaming a new file into place needs write permission on the folder alone, so in the first
    // row the file's own 0400 has to be respected on purpose. In the other two the file is
    // writable but the folder is not. The last keeps the lock file, so the refusal cannot rest on
    // failing to create one.
    const std::vector<Case> cases = {
        {"a read-only file in a writable folder", 0700, 0400, false},
        {"a writable file in a read-only folder", 0500, 0600, false},
        {"a read-only folder that already has its lock file", 0500, 0600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempDir dir;
        const fs::path folder = dir.path() / "config";
        fs::create_directory(folder);
        const std::string path = (folder / "registry").string();
        ASSERT_EQ(saveRegistry(path, othersEntries()), kRegistryOk);
        // Saving may have left a lock file behind. Removing one that is not there is no error.
        if (!c.lockFileThere) fs::remove(path + ".lock");
        if (::geteuid() == 0) {
            // The unprivileged user must reach the folder and own what it holds.
            ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
            for (const auto& item : fs::directory_iterator(folder))
                ASSERT_EQ(::chown(item.path().c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        }
        // The modes are tightened last, since the save above has to write into the folder.
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const std::set<std::string> before = namesIn(folder);

        // The result is held until the folder is back at 0700, before any check can leave the
        // test. Entries of a folder without write permission cannot be deleted by an ordinary
        // owner, which would hinder the clean-up.
        const std::optional<int32_t> status = updateAsUnprivileged(path);
        ::chmod(folder.c_str(), 0700);
        // Skipping returns from the whole test, not just from this row.
        if (!status) GTEST_SKIP() << "running as root and a child process cannot become user " << kNobody;
        EXPECT_EQ(*status, kRegistryAccessDenied);
        EXPECT_EQ(bytesOf(path), othersEntries().text());
        EXPECT_EQ(namesIn(folder), before);
    }
}

TEST(RegistryFile, ConcurrentUpdatesFromSeveralProcessesKeepEveryEntry) {
    // Eight processes make 50 updates apiece, 400 in all, on one file. If two of them could read
    // the same state and then both write, the later write would drop the earlier entry and the
    // final count would fall short.
    constexpr int kChildren = 8;
    constexpr int kEach = 50;
    const test::TempDir dir;
    const std::string path = (dir.path() / "registry").string();
    ASSERT_EQ(saveRegistry(path, othersEntries()), kRegistryOk);
    // No two updates share a key, for instance "CLSID/{child-3-7}" for child 3 and step 7, so a
    // missing key points to the process and step that lost it.
    const auto keyOf = [](int child, int i) { return "CLSID/{child-" + std::to_string(child) + "-" + std::to_string(i) + "}"; };

    std::vector<pid_t> children;
    for (int child = 0; child < kChildren; ++child) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Counted by hand and reported through the exit code, because gtest failures in a
            // forked child do not reach the parent.
            int failures = 0;
            for (int i = 0; i < kEach; ++i) {
                const std::string key = keyOf(child, i);
                const int32_t status = updateRegistry(path, [&](RegistryEntries& e) {
                    if (!e.set(key, {{"child", std::to_string(child)}, {"index", std::to_string(i)}})) ++failures;
                });
                if (status != kRegistryOk) ++failures;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }

    // While they write, every read sees a whole registry: the old file or the new.
    int reads = 0;
    int badReads = 0;
    std::size_t running = children.size();
    // -1 marks a child that is still running. It cannot clash with a real result, which is an exit
    // code from 0 to 255, or 128 for a child ended by a signal.
    std::vector<int> exits(children.size(), -1);
    while (running > 0) {
        const RegistryRead read = loadRegistry(path);
        ++reads;
        // The other program's class was saved before the first fork, so a sound read has it. This
        // also catches a moment without a file, which loadRegistry would accept as an empty
        // registry.
        if (!read.ok() || !read.entries.contains(kOtherClass)) ++badReads;
        for (std::size_t c = 0; c < children.size(); ++c) {
            if (exits[c] != -1) continue;
            int exit = 0;
            // WNOHANG makes this return 0 while the child runs, so reading goes on in between. A
            // child can be collected once, which is why those with a recorded exit are passed over
            // above.
            if (::waitpid(children[c], &exit, WNOHANG) == children[c]) {
                exits[c] = WIFEXITED(exit) ? WEXITSTATUS(exit) : 128;
                --running;
            }
        }
    }
    for (std::size_t c = 0; c < children.size(); ++c) EXPECT_EQ(exits[c], 0) << "child " << c;
    EXPECT_EQ(badReads, 0) << "of " << reads << " reads";

    const RegistryRead read = loadRegistry(path);
    ASSERT_TRUE(read.ok());
    // Three entries from the other program and 400 from the children make 403.
    EXPECT_EQ(read.entries.size(), othersEntries().size() + kChildren * kEach);
    for (int child = 0; child < kChildren; ++child) {
        for (int i = 0; i < kEach; ++i) {
            const RegistryValues* values = read.entries.find(keyOf(child, i));
            ASSERT_NE(values, nullptr) << keyOf(child, i);
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(*values, (RegistryValues{{"child", std::to_string(child)}, {"index", std::to_string(i)}}));
        }
    }
    const RegistryEntries others = othersEntries();
    for (const auto& [key, values] : others.all()) EXPECT_EQ(*read.entries.find(key), values) << key;
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"registry"});
}

// A process killed anywhere in a write of a large registry leaves the old
// file or the new one, whole, and no temporary file: the new file is
// unnamed while it is written. It has a name of its own only between its
// link and the rename over the old file, a few microseconds of each write,
// so one kill of the rounds may land there; a temporary file as such a kill
// or an earlier version left it is planted, and the next update removes it.
TEST(RegistryFile, AProcessKilledWhileRegisteringLeavesAWholeFileAndNoTemporaryOne) {
    const test::TempDir dir;
    const std::string path = (dir.path() / "registry").string();
    ASSERT_EQ(saveRegistry(path, othersEntries()), kRegistryOk);
    RegistryEntries large = othersEntries();
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(large.set("CLSID/{large-" + std::to_string(i) + "}", {{"name", std::string(40, 'x')}}));

    int killsLeavingATemporaryFile = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (bool big = true;; big = !big) saveRegistry(path, big ? large : othersEntries());
        }
        ::usleep(static_cast<useconds_t>(1000 + round * 850));
        ::kill(pid, SIGKILL);
        int exit = 0;
        ASSERT_EQ(::waitpid(pid, &exit, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(exit));
        const RegistryRead read = loadRegistry(path);
        ASSERT_TRUE(read.ok());
        EXPECT_TRUE(read.entries == large || read.entries == othersEntries());
        if (namesIn(dir.path()) != std::set<std::string>{"registry"}) ++killsLeavingATemporaryFile;
    }
    EXPECT_LE(killsLeavingATemporaryFile, 1);

    std::ofstream(path + ".tmp.a1b2c3") << "marlwick-registry 1\n";
    ASSERT_EQ(updateRegistry(path, registerOurs), kRegistryOk);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"registry"});
}

}  // namespace
}  // namespace marlwick
