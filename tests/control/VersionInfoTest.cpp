// The library's version information: the padded versions, the names formed
// from the library's name, and the self-registration marker.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "marlwick/VersionInfo.h"

namespace marlwick::test {
namespace {

TEST(VersionInfo, VersionsNamesAndTheMarker) {
    const VersionInfo& info = versionInfo();
    // The comparison is on text, so the padding counts: "1.0.40" would fail although its numbers
    // are equal.
    EXPECT_EQ(info.fileVersion, "1.00.0040");
    EXPECT_EQ(info.productVersion, "1.00.0040");
    EXPECT_EQ(info.productName, "Marlwick");
    EXPECT_EQ(info.internalName, "Marlwick");
    EXPECT_EQ(info.originalFilename, "libMarlwick.so");
    EXPECT_TRUE(info.selfRegister);
    // Compares addresses, not contents: both calls must return a reference to one and the same
    // object.
    EXPECT_EQ(&info, &versionInfo());
}

TEST(VersionInfo, EntriesListEachValueAndTheMarkerOnce) {
    const VersionInfo& info = versionInfo();
    // The order matters, since the loop below pairs the entries with this table by index.
    const std::pair<const char*, std::string> expected[] = {
        {"FileVersion", "1.00.0040"},          {"ProductVersion", "1.00.0040"}, {"ProductName", "Marlwick"},
        {"InternalName", "Marlwick"},          {"OriginalFilename", "libMarlwick.so"},
        {"OLESelfRegister", ""}};
    // Stops the test on a length mismatch, so the loop can't index past the end of a shorter list;
    // a duplicate or extra entry fails here too.
    ASSERT_EQ(info.entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(info.entries[i].name, expected[i].first) << i;
        EXPECT_EQ(info.entries[i].value, expected[i].second) << i;
    }
}

}  // namespace
}  // namespace marlwick::test
