// The pieces of the host's messages: quoting a person's text, naming a
// path, counting, and wrapping a message box's text.
#include <gtest/gtest.h>

#include "host/ImportWords.h"
#include "host/MessageText.h"
#include "marlwick/PathText.h"

namespace marlwick::host {
namespace {

TEST(MessageTextTest, ExcerptKeepsWholeCharactersOfTheFirstEightyBytes) {
    EXPECT_EQ(excerpt(std::string(80, 'a')), std::string(80, 'a'));
    EXPECT_EQ(excerpt(std::string(81, 'a')), std::string(80, 'a') + "...");
    // A euro sign (3 bytes) across the 80th byte is left out whole.
    EXPECT_EQ(excerpt(std::string(79, 'a') + "\xE2\x82\xAC" + "b"), std::string(79, 'a') + "...");
}

// A path as a message names it: as it is when ordinary (every message
// before stays the same), else quoted with what could split or forge a line
// escaped, as stored texts are.
TEST(MessageTextTest, PathsWithControlCharactersAreQuotedAndEscaped) {
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"o.csv", "o.csv"},
        {"/tmp/a folder/Se\xC3\xA1n 1,2.csv", "/tmp/a folder/Se\xC3\xA1n 1,2.csv"},
        {"back\\slash.csv", "back\\slash.csv"},
        {"two\nlines.csv", "\"two\\nlines.csv\""},
        {"cr\r tab\t.csv", "\"cr\\r tab\\t.csv\""},
        {"say \"hi\".csv", "\"say \\\"hi\\\".csv\""},
        {"esc\x1b[31m\x7f.csv", "\"esc\\x1B[31m\\x7F.csv\""},
        {std::string("nul\0x", 5), "\"nul\\x00x\""},
        // Quoted, every byte outside printable ASCII is escaped, a backslash too.
        {"Se\xC3\xA1n\\n\n.csv", "\"Se\\xC3\\xA1n\\\\n\\n.csv\""},
    };
    for (const auto& c : cases) EXPECT_EQ(shownPath(c.path), c.shown) << c.path;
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

namespace marlwick::host {
namespace {

// The library says what is there; the command line adds the option that
// answers it, and leaves every other message as it is.
TEST(ImportWordsTest, EachRefusalGetsItsOptionWords) {
    using importing::ImportRefusal;
    const std::string failed = "import failed, nothing written: ";
    const struct {
        ImportRefusal refusal;
        std::string message;
        std::string printed;
    } cases[] = {
        {ImportRefusal::None, failed + "nothing to import", failed + "nothing to import"},
        {ImportRefusal::OutputExists, failed + "o.csv: already exists (4 bytes)",
         failed + "o.csv: already exists (4 bytes); --if-exists replace, or name another output"},
        {ImportRefusal::TableHasRows, failed + "o.db: table import already holds 3 rows",
         failed + "o.db: table import already holds 3 rows; --if-exists replace or append"},
        {ImportRefusal::OutputAppeared, failed + "o.db: appeared while this import ran (6 bytes)",
         failed + "o.db: appeared while this import ran (6 bytes); name another output, or import again with "
                  "--if-exists replace or append"},
        {ImportRefusal::AppendNeedsSqlite, failed + "o.csv: rows can be appended to a SQLite table only",
         failed + "o.csv: --if-exists append adds rows to a SQLite table only; replace the file or name another"},
    };
    for (const auto& c : cases) {
        importing::ImportOutcome outcome;
        outcome.refusal = c.refusal;
        outcome.message = c.message;
        EXPECT_EQ(withOptionWords(outcome, "o.csv"), c.printed) << c.message;
    }
}

}  // namespace
}  // namespace marlwick::host
