// The pieces of the host's messages: quoting a person's text, counting, and
// wrapping a message box's text.
#include <gtest/gtest.h>

#include "host/MessageText.h"

namespace marlwick::host {
namespace {

TEST(MessageTextTest, ExcerptKeepsWholeCharactersOfTheFirstEightyBytes) {
    EXPECT_EQ(excerpt(std::string(80, 'a')), std::string(80, 'a'));
    EXPECT_EQ(excerpt(std::string(81, 'a')), std::string(80, 'a') + "...");
    // A euro sign (3 bytes) across the 80th byte is left out whole.
    EXPECT_EQ(excerpt(std::string(79, 'a') + "\xE2\x82\xAC" + "b"), std::string(79, 'a') + "...");
}

TEST(MessageTextTest, CountedNounsAreSingularForOne) {
    EXPECT_EQ(counted(0, "line"), "0 lines");
    EXPECT_EQ(counted(1, "line"), "1 line");
    EXPECT_EQ(counted(13, "saved mapping"), "13 saved mappings");
}

TEST(MessageTextTest, WrappedBreaksAtSpacesThenWithinWords) {
    const struct {
        std::string text;
        std::size_t columns;
        std::string lines;
    } cases[] = {
        {"short", 10, "short"},
        {"import failed, nothing written", 12, "import\nfailed,\nnothing\nwritten"},
        {"a/very/long/path.csv: gone", 8, "a/very/l\nong/path\n.csv:\ngone"},
        {"kept\nline ends here", 9, "kept\nline ends\nhere"},
        // Characters, not bytes: four euro signs fit four columns.
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 4,
         "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\n\xE2\x82\xAC"},
    };
    for (const auto& c : cases) EXPECT_EQ(wrapped(c.text, c.columns), c.lines) << c.text;
}

}  // namespace
}  // namespace marlwick::host
