// Registration into the registry file through the library's entry points,
// and the lookup a host does with what was written.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "component/ComponentHost.h"

namespace marlwick::test {
namespace {

using namespace std::string_literals;

// Another program's class, there before ours and to stay after it.
const std::string kOthers =
    "marlwick-registry 1\n"
    "[CLSID/{0a0b0c0d-1111-2222-3333-444455556666}]\n"
    "name = \"Other\"\n"
    "path = \"/opt/other/libOther.so\"\n"
    "[ProgId/Other.Thing]\n"
    "clsid = \"{0a0b0c0d-1111-2222-3333-444455556666}\"\n"
    "end\n";

// What registration adds to kOthers, the library named by `path`.
std::string registeredBeside(const std::string& path) {
    // The text is compared byte for byte, so order counts: sections stand sorted by key and the
    // names inside a section by alphabet. That is why CLSID/{0a… comes before CLSID/{7d…, and
    // ProgId/Other.Thing ends up behind ProgId/Marlwick.Tabulon, between our own sections.
    return "marlwick-registry 1\n"
           "[CLSID/{0a0b0c0d-1111-2222-3333-444455556666}]\n"
           "name = \"Other\"\n"
           "path = \"/opt/other/libOther.so\"\n"
           "[CLSID/{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7}]\n"
           "control = \"1\"\n"
           "misc-status = \"0x20191\"\n"
           "name = \"Tabulon\"\n"
           "path = \"" + path + "\"\n"
           "progid = \"Marlwick.Tabulon\"\n"
           "threading = \"Apartment\"\n"
           "typelib = \"{2f30fc6d-3aad-7284-168f-517b9a71ee33}\"\n"
           "version = \"3.7\"\n"
           "[Interface/{577f6459-52ef-23aa-d5b1-9160df5c972b}]\n"
           "name = \"__Tabulon\"\n"
           "typelib = \"{2f30fc6d-3aad-7284-168f-517b9a71ee33}\"\n"
           "version = \"3.7\"\n"
           "[Interface/{b5cfee90-fdcf-1601-dcb7-c054327dff4d}]\n"
           "name = \"_Tabulon\"\n"
           "typelib = \"{2f30fc6d-3aad-7284-168f-517b9a71ee33}\"\n"
           "version = \"3.7\"\n"
           "[ProgId/Marlwick.Tabulon]\n"
           "clsid = \"{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7}\"\n"
           "name = \"Tabulon\"\n"
           "[ProgId/Other.Thing]\n"
           "clsid = \"{0a0b0c0d-1111-2222-3333-444455556666}\"\n"
           "[TypeLib/{2f30fc6d-3aad-7284-168f-517b9a71ee33}/3.7]\n"
           "help = \"Marlwick\"\n"
           "locale = \"0x409\"\n"
           "name = \"Marlwick\"\n"
           "path = \"" + path + "\"\n"
           "version = \"3.7\"\n"
           "end\n";
}

using RegistrationTest = ComponentTest;

TEST_F(RegistrationTest, RegisterWritesTheEntriesBesideOthersAndUnregisterTakesExactlyThemAway) {
    writeBytes(registryFile, kOthers);
    ASSERT_EQ(library.registerServer(), kS_OK);
    EXPECT_EQ(bytesOf(registryFile), registeredBeside(kLibraryFile));
    // Again: the same file, not a second copy of anything.
    ASSERT_EQ(library.registerServer(), kS_OK);
    EXPECT_EQ(bytesOf(registryFile), registeredBeside(kLibraryFile));

    ASSERT_EQ(library.unregisterServer(), kS_OK);
    // kOthers is laid out the way the library itself writes, sorted and with the same spacing, so
    // a rewritten file can match it exactly.
    EXPECT_EQ(bytesOf(registryFile), kOthers);
    // Taking away what is already gone counts as success and leaves the bytes alone.
    ASSERT_EQ(library.unregisterServer(), kS_OK);
    EXPECT_EQ(bytesOf(registryFile), kOthers);
}

TEST_F(RegistrationTest, ANewRegistryFileIsMadeAndUnregisteringWithoutOneMakesNone) {
    ASSERT_EQ(library.unregisterServer(), kS_OK);
    EXPECT_FALSE(std::filesystem::exists(registryFile));
    ASSERT_EQ(library.registerServer(), kS_OK);
    const std::string ours = registeredBeside(kLibraryFile);
    // Ours alone: the other class's four lines taken out of the text.
    std::string expected = ours;
    // The lines go out one at a time through the first match. Had one of them stopped matching,
    // find would give npos and erase would throw std::out_of_range, so a mismatch cannot pass
    // unnoticed.
    for (const std::string line : {"[CLSID/{0a0b0c0d-1111-2222-3333-444455556666}]\n", "name = \"Other\"\n",
                                   "path = \"/opt/other/libOther.so\"\n", "[ProgId/Other.Thing]\n",
                                   "clsid = \"{0a0b0c0d-1111-2222-3333-444455556666}\"\n"})
        expected.erase(expected.find(line), line.size());
    EXPECT_EQ(bytesOf(registryFile), expected);
    ASSERT_EQ(library.unregisterServer(), kS_OK);
    // Unregistering empties the file down to its first and last line but does not delete it.
    EXPECT_EQ(bytesOf(registryFile), "marlwick-registry 1\nend\n");
}

TEST_F(RegistrationTest, AProgIdAnotherClassTookSinceIsKeptOnUnregistering) {
    ASSERT_EQ(library.registerServer(), kS_OK);
    std::string text = bytesOf(registryFile);
    // Just the section's heading and its clsid line are swapped; the name line that registration
    // wrote below them stays in the text.
    const std::string ours = "[ProgId/Marlwick.Tabulon]\nclsid = \"{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7}\"\n";
    const std::string theirs = "[ProgId/Marlwick.Tabulon]\nclsid = \"{0a0b0c0d-1111-2222-3333-444455556666}\"\n";
    // replace would throw on npos, so a changed file layout is reported here first.
    ASSERT_NE(text.find(ours), std::string::npos);
    text.replace(text.find(ours), ours.size(), theirs);
    writeBytes(registryFile, text);

    ASSERT_EQ(library.unregisterServer(), kS_OK);
    // The clsid decides whose section it is. As it now names another class, the whole section
    // survives, including the name line that our own registration had written.
    EXPECT_EQ(bytesOf(registryFile),
              "marlwick-registry 1\n" + theirs + "name = \"Tabulon\"\nend\n");
}

TEST_F(RegistrationTest, TheHostFindsTheClassByProgIdAndByIdentifierAndCreatesIt) {
    writeBytes(registryFile, kOthers);
    ClassRegistration found;
    EXPECT_EQ(findClass("Marlwick.Tabulon", found), kREGDB_E_CLASSNOTREG);
    ASSERT_EQ(library.registerServer(), kS_OK);

    for (const std::string_view key : {std::string_view("Marlwick.Tabulon"),
                                       std::string_view("{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7}"),
                                       std::string_view("{7D1C43A8-C60C-42B4-6C8D-6C10368EE9B7}")}) {
        SCOPED_TRACE(key);
        found = {};
        ASSERT_EQ(findClass(key, found), kS_OK);
        EXPECT_EQ(found.clsid, kTabulonClassId);
        EXPECT_EQ(found.name, "Tabulon");
        EXPECT_EQ(found.progId, "Marlwick.Tabulon");
        EXPECT_EQ(found.libraryPath, kLibraryFile);
    }
    found = {};
    ASSERT_EQ(findClass(kTabulonClassId, found), kS_OK);
    EXPECT_EQ(found.libraryPath, kLibraryFile);
    ASSERT_EQ(findClassIn(registryFile, "Other.Thing", found), kS_OK);
    EXPECT_EQ(found.libraryPath, "/opt/other/libOther.so");
    EXPECT_EQ(found.progId, "");

    for (const char* missing : {"Marlwick.Tabulo", "marlwick.tabulon", "{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b8}",
                                "7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7", ""})
        EXPECT_EQ(findClass(missing, found), kREGDB_E_CLASSNOTREG) << missing;

    // The whole way a host goes: look up, load, create, use, release, unload.
    ComponentLibrary loaded;
    RecordingSite site(320, 240);
    Ref<TabulonInterface> control;
    ASSERT_EQ(createInstance("Marlwick.Tabulon", site, control, loaded), kS_OK);
    ASSERT_TRUE(loaded.loaded());
    ASSERT_TRUE(control);
    Variant rows;
    int32_t id = 0;
    ASSERT_EQ(control->GetIDsOfNames("rows", &id), kS_OK);
    ASSERT_EQ(control->Invoke(id, kInvokePropertyGet, nullptr, 0, &rows), kS_OK);
    EXPECT_EQ(rows, Variant(int32_t{0}));  // nothing loaded
    EXPECT_FALSE(loaded.unload());
    control.reset();
    EXPECT_TRUE(loaded.unload());

    // A class whose library is not there.
    EXPECT_EQ(createInstance("Other.Thing", site, control, loaded), kE_MOD_NOT_FOUND);
    EXPECT_FALSE(control);
    void* out = &site;
    EXPECT_EQ(createInstance("Other.Thing", site, kTabulonInterfaceId, &out, loaded), kE_MOD_NOT_FOUND);
    EXPECT_EQ(out, nullptr) << "the untyped call leaves its out pointer null";
    EXPECT_FALSE(loaded.loaded());
}

TEST_F(RegistrationTest, AFileThatIsNoRegistryIsLeftByteForByteAndRefused) {
    ASSERT_EQ(library.registerServer(), kS_OK);
    const std::string registered = bytesOf(registryFile);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The second cut removes exactly the four bytes of "end\n", leaving whole lines: the end line
    // alone tells a complete file from a cut one. The s suffix keeps bytes after an embedded NUL,
    // and "\x7f" stands apart from "ELF" because E would be read as another hex digit.
    const std::vector<Case> cases = {
        {"cut short inside an entry", registered.substr(0, registered.size() / 2)},
        {"cut short before its end line", registered.substr(0, registered.size() - 4)},
        {"a line of another kind", "marlwick-registry 1\n[CLSID/x]\ngarbage\nend\n"},
        {"a key given twice", "marlwick-registry 1\n[a]\n[a]\nend\n"},
        {"a NUL inside", "marlwick-registry 1\n[a]\nname = \"x\0\"\nend\n"s},
        {"another program's file", "[Desktop Entry]\nName=Other\nExec=other\n"},
        {"a registry of another version", "marlwick-registry 2\nend\n"},
        {"binary bytes", "\x7f" "ELF\x02\x01\x01\0\0\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(registryFile, c.bytes);
        EXPECT_EQ(library.registerServer(), static_cast<int32_t>(0x8007000Du));
        EXPECT_EQ(bytesOf(registryFile), c.bytes);
        EXPECT_EQ(library.unregisterServer(), static_cast<int32_t>(0x8007000Du));
        // The bytes are compared after each call, so neither call may tidy up or replace a file it
        // cannot read.
        EXPECT_EQ(bytesOf(registryFile), c.bytes);
        ClassRegistration found;
        EXPECT_EQ(findClass("Marlwick.Tabulon", found), static_cast<int32_t>(0x8007000Du));
    }
}

// The status of `update` run as an unprivileged user when this process is
// root (whom no file mode stops), or as this user otherwise; nothing when the
// child cannot become that user.
constexpr uid_t kNobody = 65534;
template <class Update>
std::optional<int32_t> statusAsUnprivileged(Update&& update) {
    // The status travels through a pipe because an exit code keeps just its low eight bits:
    // 0x80070005 would arrive as 5.
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The group is changed before the user, as a process that has given up root may no longer
        // change its group. _exit ends the child without running the exit handlers and buffer
        // flushes it inherited from the test process.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
        const int32_t status = update();
        const bool written = ::write(fds[1], &status, sizeof status) == sizeof status;
        ::_exit(written ? 0 : 3);
    }
    ::close(fds[1]);
    int32_t status = 0;
    // This blocks until the child has written or gone. The parent closed its own write end above;
    // otherwise a child that left without writing would keep the read waiting forever.
    const ssize_t got = ::read(fds[0], &status, sizeof status);
    ::close(fds[0]);
    int exit = 0;
    ::waitpid(pid, &exit, 0);
    if (!WIFEXITED(exit) || WEXITSTATUS(exit) != 0 || got != sizeof status) return std::nullopt;
    return status;
}

TEST_F(RegistrationTest, AReadOnlyFileIsRefusedAndLeft) {
    const std::filesystem::path folder = dir.path() / "config";
    std::filesystem::create_directory(folder);
    const std::string file = (folder / "registry").string();
    // Set before the fork, so the child inherits it and works on this file instead of the
    // fixture's.
    ASSERT_EQ(::setenv("MARLWICK_REGISTRY", file.c_str(), 1), 0);
    writeBytes(file, kOthers);
    if (::geteuid() == 0) {
        // The unprivileged user reaches the folder and owns what it holds.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
        // The folder belongs to the unprivileged user as well, so the mode of the file itself is
        // what has to cause the refusal, not a folder that cannot be written.
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0400), 0);
    for (const bool registering : {true, false}) {
        SCOPED_TRACE(registering ? "register" : "unregister");
        const std::optional<int32_t> status = statusAsUnprivileged([&] {
            return registering ? library.registerServer() : library.unregisterServer();
        });
        if (!status) GTEST_SKIP() << "a child process cannot become user " << kNobody;
        // Unregistering is refused too, although kOthers holds nothing of ours to take out.
        EXPECT_EQ(*status, static_cast<int32_t>(0x80070005u));
        EXPECT_EQ(bytesOf(file), kOthers);
    }
}

TEST_F(RegistrationTest, ProcessesRegisteringAtOnceLeaveAValidFile) {
    writeBytes(registryFile, kOthers);
    constexpr int kChildren = 6;
    constexpr int kRounds = 15;
    std::vector<pid_t> children;
    for (int i = 0; i < kChildren; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int round = 0; round < kRounds; ++round) {
                // The call stands left of &&, so it runs even after an earlier one failed and the
                // children keep competing for the file.
                ok = library.registerServer() == kS_OK && ok;
                ok = library.unregisterServer() == kS_OK && ok;
            }
            // However the children interleave, an unregister is followed by the same child's own
            // register, so the last change to the file is a registration.
            ok = library.registerServer() == kS_OK && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int exit = 0;
        ASSERT_EQ(::waitpid(pid, &exit, 0), pid);
        // Exit code 0 means that all 31 calls of that child succeeded: 15 rounds of two, and the
        // last one.
        EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0);
    }
    // Every process's last step registered, and the other class survived them all.
    EXPECT_EQ(bytesOf(registryFile), registeredBeside(kLibraryFile));
    ClassRegistration found;
    EXPECT_EQ(findClass("Other.Thing", found), kS_OK);
}

}  // namespace
}  // namespace marlwick::test
