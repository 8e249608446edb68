// A host reads the library's version information, type library and toolbox
// bitmap out of its file without loading it; any other file is refused with
// a status, never read past its end.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/Lookup.h"
#include "support/SpecialFiles.h"
#include "support/TempFile.h"

namespace marlwick::test {
namespace {

const std::string kLibraryFile = MARLWICK_SHARED_LIBRARY;

std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string_view view(const std::vector<char>& bytes) { return {bytes.data(), bytes.size()}; }

TEST(LibraryFile, VersionTypeLibraryAndBitmapReadFromTheFile) {
    VersionInfo version;
    ASSERT_EQ(readLibraryVersionInfo(kLibraryFile, version), kS_OK);
    EXPECT_EQ(version.fileVersion, "1.00.0040");
    EXPECT_EQ(version.productName, "Marlwick");
    EXPECT_EQ(version.originalFilename, "libMarlwick.so");
    EXPECT_TRUE(version.selfRegister);
    ASSERT_EQ(version.entries.size(), 6u);
    EXPECT_EQ(version.entries.back().name, "OLESelfRegister");

    TypeLibrary library;
    ASSERT_EQ(readLibraryTypeLibrary(kLibraryFile, library), kS_OK);
    EXPECT_EQ(library.name, "Marlwick");
    EXPECT_EQ(library.versionMajor, 3);
    EXPECT_EQ(library.versionMinor, 7);
    EXPECT_EQ(library.locale, 0x409u);

    std::vector<uint8_t> bitmap;
    ASSERT_EQ(readLibraryResource(kLibraryFile, "BITMAP", 30000, bitmap), kS_OK);
    ASSERT_GE(bitmap.size(), 2u);
    EXPECT_EQ(bitmap[0], 'B');
    EXPECT_EQ(bitmap[1], 'M');
}

TEST(LibraryFile, FilesThatHoldNoResourcesAreRefused) {
    const TempDir dir;
    const std::vector<char> library = bytesOf(kLibraryFile);
    ASSERT_GT(library.size(), 4096u);
    const std::string text = dir.write("text.so", "hello\n");
    const std::string empty = dir.write("empty.so", "");
    const std::string cut = dir.write("cut.so", view(library).substr(0, 4096));
    // The section headers sit at the end of the file: a copy cut just short
    // of them has every section but cannot say where they are.
    const std::string noHeaders = dir.write("no-headers.so", view(library).substr(0, library.size() - 64));
    const std::string folder = (dir.path() / "folder.so").string();
    std::filesystem::create_directory(folder);

    const struct {
        std::string path;
        int32_t status;
    } cases[] = {
        {(dir.path() / "missing.so").string(), kE_MOD_NOT_FOUND},
        {folder, kE_MOD_NOT_FOUND},
        {empty, kE_MOD_NOT_FOUND},
        {text, kE_INVALIDDATA},
        {cut, kE_INVALIDDATA},
        {noHeaders, kE_INVALIDDATA},
        // An ELF file of another program: no resource block.
        {"/proc/self/exe", kE_INVALIDDATA},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out = {7};
        EXPECT_EQ(readLibraryResource(c.path, "VERSION", 1, out), c.status) << c.path;
        EXPECT_EQ(out, std::vector<uint8_t>{7}) << c.path;
    }
    std::vector<uint8_t> out;
    EXPECT_EQ(readLibraryResource(kLibraryFile, "VERSION", 2, out), kE_RESOURCE_NOT_FOUND);
    EXPECT_EQ(readLibraryResource(kLibraryFile, "BITMAP", 1, out), kE_RESOURCE_NOT_FOUND);
    EXPECT_TRUE(out.empty());
}

// A FIFO's open would wait for a writer, and a device would be read for
// ever: both are refused when opened.
TEST(LibraryFile, AFifoOrADeviceIsRefusedAtOnce) {
    const TempDir dir;
    const std::string fifo = makeFifo(dir.path(), "library.so");
    FifoRescue rescue(fifo, std::chrono::seconds(10));
    for (const std::string& path : {fifo, std::string("/dev/zero"), makeSocket(dir.path(), "socket.so")}) {
        VersionInfo version;
        EXPECT_EQ(readLibraryVersionInfo(path, version), kE_MOD_NOT_FOUND) << path;
    }
    rescue.release();
    EXPECT_FALSE(rescue.rescued()) << "the FIFO was waited on";
}

// The library with its resource section moved to its end and grown to
// `size` bytes of zeros.
std::string withResourceSectionOf(const TempDir& dir, uint64_t size) {
    std::vector<char> bytes = bytesOf(kLibraryFile);
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const auto sectionAt = [&](uint32_t i) { return bytes.data() + header.e_shoff + uint64_t{i} * sizeof(Elf64_Shdr); };
    Elf64_Shdr names;
    std::memcpy(&names, sectionAt(header.e_shstrndx), sizeof names);
    for (uint32_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        std::memcpy(&section, sectionAt(i), sizeof section);
        if (std::string_view(bytes.data() + names.sh_offset + section.sh_name) != ".marlwick_resources") continue;
        section.sh_offset = bytes.size();
        section.sh_size = size;
        std::memcpy(sectionAt(i), &section, sizeof section);
        bytes.resize(bytes.size() + size);
        return dir.write("large.so", view(bytes));
    }
    ADD_FAILURE() << "no resource section in " << kLibraryFile;
    return "";
}

// Run with `spare` bytes of address space beyond what the process uses: the
// status of reading the resources of `path`, as the exit status (0 for
// kE_OUTOFMEMORY).
[[noreturn]] void readWithSpareAddressSpace(const std::string& path, uint64_t spare) {
    std::ifstream status("/proc/self/status");
    uint64_t used = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) used = std::stoull(line.substr(7)) * 1024;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = used + spare;
    ::setrlimit(RLIMIT_AS, &limit);
    std::vector<uint8_t> out;
    std::_Exit(readLibraryResource(path, "VERSION", 1, out) == kE_OUTOFMEMORY ? 0 : 1);
}

// The resources are read into memory only when they fit in what the
// process can still have: with 16 MiB of address space to spare, an 8 MiB
// block could be allocated, but it leaves less than the margin every reader
// keeps.
TEST(LibraryFile, ResourcesTooLargeForMemoryAreRefused) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than any limit leaves";
#endif
    const TempDir dir;
    const std::string large = withResourceSectionOf(dir, 8u << 20);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readWithSpareAddressSpace(large, 16u << 20), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace marlwick::test
