// A host reads the library's version information, type library and toolbox
// bitmap out of its file without loading it; any other file is refused with
// a status, never read past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/Lookup.h"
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

}  // namespace
}  // namespace marlwick::test
