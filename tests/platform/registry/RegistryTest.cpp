// The registry's text: entries with values of any bytes written and read
// back, the reader's verdict on texts that are not a registry (every cut of a
// valid one among them), and setting and removing entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"

namespace marlwick {
namespace {

using namespace std::string_literals;

const char* const kClass = "CLSID/{4f1c2a3b-0d5e-4c6f-8a7b-9c0d1e2f3a4b}";

// Where char is signed, bytes of 0x80 and up are negative and fail the lower bound; where it is
// unsigned, they fail the upper one. DEL, 0x7F, lies just past the range as well.
bool onlyPrintableLines(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '\n' || (c >= 0x20 && c <= 0x7E); });
}

// Entries of several kinds, with values that need every escape.
RegistryEntries sample() {
    // Five entries, the number that the size checks in the set and remove tests build on. EXPECT
    // is used because gtest's ASSERT macros cannot stand in a function that returns a value.
    RegistryEntries entries;
    EXPECT_TRUE(entries.set(kClass, {{"name", "Tabulon"}, {"path", "/opt/my lib/\"libMarlwick\".so"}}));
    EXPECT_TRUE(entries.set("Interface/{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", {{"name", "ITabulon"}}));
    // A tab, a newline, a backslash, a carriage return and bytes above 0x7E in one value, so the
    // text cut up in the test below contains short escapes as well as hex ones.
    EXPECT_TRUE(entries.set("TypeLib/{11111111-2222-3333-4444-555555555555}/3.7",
                            {{"path", "/tmp/t\tab\nnew\\line\r\xC3\xA9\xFF"s}, {"version", "3.7"}}));
    EXPECT_TRUE(entries.set("ProgId/Marlwick.Tabulon", {{"clsid", "{4f1c2a3b-0d5e-4c6f-8a7b-9c0d1e2f3a4b}"}}));
    // An entry may have no values at all; its key line then stands alone.
    EXPECT_TRUE(entries.set("Empty/entry", {}));
    return entries;
}

TEST(Registry, ValuesOfAnyBytesReadBackAsTheyWere) {
    struct Case {
        const char* what;
        std::string value;
    };
    // All 256 byte values in order, so an escape forgotten for one of them shows up even if no
    // other row uses it.
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    // The rows with newlines would add a key or an early end line if the value were written raw.
    // The longest value is made of newlines, which take two characters each when escaped, so the
    // row also shows that the limit applies to the value and not to its escaped form.
    const std::vector<Case> cases = {
        {"plain path", "/usr/lib/libMarlwick.so"},
        {"spaces", "/home/a user/My Libraries/lib Marlwick.so"},
        {"quotes and backslashes", "C:\\\"quoted\\\" \"path\"\\"},
        {"a newline that would start a key", "x\n[CLSID/{evil}]\npath = \"/evil\""},
        {"a newline and the end line", "x\nend\n"},
        {"carriage return and tab", "a\rb\tc"},
        {"a NUL", "before\0after"s},
        {"UTF-8", "/home/j\xC3\xBCrgen/\xE6\x97\xA5\xE6\x9C\xAC/lib.so"},
        {"bytes that are not UTF-8", "\xFF\xFE\x80\xC0"s},
        {"DEL", "\x7F"},
        {"what looks like an escape", "\\x41\\n"},
        {"brackets and equals", "] = [\" = \""},
        {"empty", ""},
        {"every byte", everyByte},
        {"the longest value", std::string(RegistryEntries::kMaxValueBytes, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegistryEntries entries;
        ASSERT_TRUE(entries.set(kClass, {{"path", c.value}, {"name", "Tabulon"}}));
        const std::string text = entries.text();
        // Newlines and printable ASCII are all the text may hold, whatever the value was.
        EXPECT_TRUE(onlyPrintableLines(text));
        const RegistryRead read = parseRegistry(text);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.entries, entries);
        ASSERT_NE(read.entries.find(kClass), nullptr);
        EXPECT_EQ(read.entries.find(kClass)->at("path"), c.value);
        // Still one entry: nothing inside the value was taken for a key line.
        EXPECT_EQ(read.entries.size(), 1u);
    }
}

TEST(Registry, WritesAHeaderTheEntriesInKeyOrderAndAnEndLine) {
    RegistryEntries entries;
    // Keys and names are set in the opposite order to the one expected below, so the sorting must
    // come from the registry. "CLSID" sorts before "ProgId", and "name" before "path".
    ASSERT_TRUE(entries.set("ProgId/Marlwick.Tabulon", {{"clsid", "{1}"}}));
    ASSERT_TRUE(entries.set("CLSID/{1}", {{"path", "/a \"b\"\n\xE9"}, {"name", "Tabulon"}}));
    // The text is pinned byte for byte, since files already on disk depend on it. A newline has a
    // short escape, while 0xE9 is written as \xE9 with capital hex digits.
    EXPECT_EQ(entries.text(),
              "marlwick-registry 1\n"
              "[CLSID/{1}]\n"
              "name = \"Tabulon\"\n"
              "path = \"/a \\\"b\\\"\\n\\xE9\"\n"
              "[ProgId/Marlwick.Tabulon]\n"
              "clsid = \"{1}\"\n"
              "end\n");
    // Without entries the header and the end line remain, so a written empty registry is not an
    // empty file.
    EXPECT_EQ(RegistryEntries().text(), "marlwick-registry 1\nend\n");
}

TEST(Registry, ReadsEntriesInAnyOrderAndEveryEscape) {
    // The reader accepts more than the writer produces: keys and names out of order, a printable
    // character given as \x41, and hex digits in lower case as in \x0a.
    const RegistryRead read = parseRegistry(
        "marlwick-registry 1\n"
        "[b]\n"
        "z = \"\\x41\\x0a\\\\\\\"\\t\\r\\n\"\n"
        "a = \"\"\n"
        "[a]\n"
        "end\n");
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.entries.size(), 2u);
    ASSERT_NE(read.entries.find("b"), nullptr);
    // Traced through the escapes, z becomes "A", a newline, a backslash, a quote, a tab, a
    // carriage return and a newline.
    EXPECT_EQ(*read.entries.find("b"), (RegistryValues{{"a", ""}, {"z", "A\n\\\"\t\r\n"}}));
    ASSERT_NE(read.entries.find("a"), nullptr);
    // The end line follows directly on the key line, so the last entry is complete with no values.
    EXPECT_TRUE(read.entries.find("a")->empty());
}

TEST(Registry, AnEmptyTextIsAnEmptyRegistry) {
    const RegistryRead read = parseRegistry("");
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.entries.empty());
    // Both forms of nothing, no text at all and a header with its end line, read as the same empty
    // registry.
    const RegistryRead written = parseRegistry("marlwick-registry 1\nend\n");
    EXPECT_TRUE(written.ok());
    EXPECT_TRUE(written.entries.empty());
}

TEST(Registry, EveryCutOfAValidTextIsRefused) {
    const std::string text = sample().text();
    ASSERT_TRUE(parseRegistry(text).ok());
    // Cut to nothing, the file is empty and so an empty registry; any other
    // cut lacks the end line or its LF.
    for (std::size_t n = 1; n < text.size(); ++n) {
        SCOPED_TRACE(n);
        const RegistryRead read = parseRegistry(std::string_view(text).substr(0, n));
        EXPECT_EQ(read.error, RegistryReadError::NotARegistry);
        // Cuts late in the text have passed several complete entries, and none of those may be
        // handed out.
        EXPECT_TRUE(read.entries.empty());
    }
}

TEST(Registry, RefusesTextsThatAreNotARegistry) {
    struct Case {
        const char* what;
        std::string text;
        // Most rows leave this out and get NotARegistry; the version rows name the other verdict.
        RegistryReadError verdict = RegistryReadError::NotARegistry;
    };
    // Rows that add something to this text fail through the addition alone, since the text itself
    // is shown to read at the end of the test.
    const std::string good = "marlwick-registry 1\n[k]\nname = \"v\"\nend\n";
    std::string garbage;
    // 193 is odd, so the steps run through all 256 byte values before repeating and 512 steps give
    // each one twice. The bytes are the same on every run: 71, 8, 201 and so on.
    for (int i = 0; i < 512; ++i) garbage += static_cast<char>((i * 193 + 71) & 0xFF);
    // A version made of digits other than "1" is unknown, "01" among them, while "1.0" or nothing
    // is no registry. "version 0" lacks its end line and is still UnknownVersion, so the version
    // is judged before the rest. Rows with a NUL carry the s suffix, without which the literal
    // would end there. In "a backslash at the end" the backslash escapes the closing quote and
    // leaves the string open.
    const std::vector<Case> cases = {
        {"an ini file", "[section]\nkey=value\n"},
        {"json", "{\"marlwick-registry\": 1}\n"},
        {"a shell script", "#!/bin/sh\necho marlwick-registry 1\n"},
        {"form storage", "BackColor = 0x000000FF\nFont {\n    Name = \"Serif\"\n}\n"},
        {"binary garbage", garbage},
        {"binary garbage after the header", "marlwick-registry 1\n" + garbage + "\nend\n"},
        {"a NUL in a value line", "marlwick-registry 1\n[k]\nname = \"a\0b\"\nend\n"s},
        {"a NUL after the end", good + "\0"s},
        {"only a NUL", "\0"s},
        {"only a newline", "\n"},
        {"a raw byte of 0x80 or more", "marlwick-registry 1\n[k]\nname = \"\xC3\xA9\"\nend\n"},
        {"a raw tab", "marlwick-registry 1\n[k]\nname = \"\t\"\nend\n"},
        {"CR LF line ends", "marlwick-registry 1\r\n[k]\r\nname = \"v\"\r\nend\r\n"},
        {"a byte-order mark", "\xEF\xBB\xBF" + good},
        {"no header", "[k]\nname = \"v\"\nend\n"},
        {"the header with a trailing space", "marlwick-registry 1 \nend\n"},
        {"the header in capitals", "MARLWICK-REGISTRY 1\nend\n"},
        {"the header alone", "marlwick-registry 1\n"},
        {"the header without its LF", "marlwick-registry 1"},
        {"version 2", "marlwick-registry 2\nend\n", RegistryReadError::UnknownVersion},
        {"version 0", "marlwick-registry 0\n", RegistryReadError::UnknownVersion},
        {"version 10", "marlwick-registry 10\n[k]\nend\n", RegistryReadError::UnknownVersion},
        {"version 01", "marlwick-registry 01\nend\n", RegistryReadError::UnknownVersion},
        {"a version that is not a number", "marlwick-registry 1.0\nend\n"},
        {"no version", "marlwick-registry \nend\n"},
        {"end without its LF", "marlwick-registry 1\nend"},
        {"something after the end", good + "[k2]\nend\n"},
        {"an empty line after the end", good + "\n"},
        {"two end lines", good + "end\n"},
        {"an empty line", "marlwick-registry 1\n\n[k]\nend\n"},
        {"a comment", "marlwick-registry 1\n# note\nend\n"},
        {"a value before any key", "marlwick-registry 1\nname = \"v\"\n[k]\nend\n"},
        {"a key given twice", "marlwick-registry 1\n[k]\n[k]\nend\n"},
        {"a name given twice", "marlwick-registry 1\n[k]\nname = \"a\"\nname = \"b\"\nend\n"},
        {"an empty key", "marlwick-registry 1\n[]\nend\n"},
        {"a key with a space", "marlwick-registry 1\n[a b]\nend\n"},
        {"a key with a bracket", "marlwick-registry 1\n[a[b]\nend\n"},
        {"an unclosed key", "marlwick-registry 1\n[k\nend\n"},
        {"a key too long", "marlwick-registry 1\n[" + std::string(RegistryEntries::kMaxKeyBytes + 1, 'k') + "]\nend\n"},
        {"a name starting with a digit", "marlwick-registry 1\n[k]\n1name = \"v\"\nend\n"},
        {"a name too long",
         "marlwick-registry 1\n[k]\n" + std::string(RegistryEntries::kMaxNameBytes + 1, 'n') + " = \"v\"\nend\n"},
        {"no spaces around =", "marlwick-registry 1\n[k]\nname=\"v\"\nend\n"},
        {"two spaces before =", "marlwick-registry 1\n[k]\nname  = \"v\"\nend\n"},
        {"a bare value", "marlwick-registry 1\n[k]\nname = v\nend\n"},
        {"an unterminated string", "marlwick-registry 1\n[k]\nname = \"v\nend\n"},
        {"something after the closing quote", "marlwick-registry 1\n[k]\nname = \"v\" x\nend\n"},
        {"an unknown escape", "marlwick-registry 1\n[k]\nname = \"\\q\"\nend\n"},
        {"a short hex escape", "marlwick-registry 1\n[k]\nname = \"\\x4\"\nend\n"},
        {"a hex escape that is not hex", "marlwick-registry 1\n[k]\nname = \"\\xG0\"\nend\n"},
        {"a backslash at the end", "marlwick-registry 1\n[k]\nname = \"\\\"\nend\n"},
        {"a value too long",
         "marlwick-registry 1\n[k]\nname = \"" + std::string(RegistryEntries::kMaxValueBytes + 1, 'v') + "\"\nend\n"},
        {"a line of something else", "marlwick-registry 1\n[k]\nhello\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RegistryRead read = parseRegistry(c.text);
        EXPECT_EQ(read.error, c.verdict);
        // A refusal brings no partial result, even if sound lines came before the bad one.
        EXPECT_TRUE(read.entries.empty());
    }
    // The texts one step inside the limits read, so the limits above are
    // where the refusals come from.
    EXPECT_TRUE(parseRegistry("marlwick-registry 1\n[" + std::string(RegistryEntries::kMaxKeyBytes, 'k') + "]\n" +
                              std::string(RegistryEntries::kMaxNameBytes, 'n') + " = \"" +
                              std::string(RegistryEntries::kMaxValueBytes, 'v') + "\"\nend\n")
                    .ok());
    EXPECT_TRUE(parseRegistry(good).ok());
}

TEST(Registry, SetAddsOrReplacesOneEntryAndKeepsTheOthers) {
    RegistryEntries entries = sample();
    // A copy, so later changes to entries do not reach the values compared against.
    const RegistryEntries before = entries;

    ASSERT_TRUE(entries.set(kClass, {{"path", "/new/lib.so"}}));
    EXPECT_EQ(*entries.find(kClass), (RegistryValues{{"path", "/new/lib.so"}}));  // "name" went with the old values
    ASSERT_TRUE(entries.set("CLSID/{other}", {{"name", "Other"}}));
    // Replacing an entry leaves the count alone and the new key adds one, so five become six.
    EXPECT_EQ(entries.size(), before.size() + 1);
    for (const auto& [key, values] : before.all()) {
        // This entry was replaced on purpose and is checked above.
        if (key == kClass) continue;
        ASSERT_NE(entries.find(key), nullptr) << key;
        EXPECT_EQ(*entries.find(key), values) << key;
    }
}

TEST(Registry, SetRefusesWhatCannotBeStoredAndChangesNothing) {
    struct Case {
        const char* what;
        std::string key;
        RegistryValues values;
    };
    // A newline or closing bracket in a key would alter the lines of the file, so set has to
    // refuse them before they are stored. The rows about names and values use a key that sample()
    // already holds, so a set that removed or overwrote the old values before refusing would show.
    // In the last row "name" is good and sorts before the bad one, so a set that stored values
    // while checking them would be caught halfway.
    const std::vector<Case> cases = {
        {"an empty key", "", {}},
        {"a key with a space", "CLSID/{a b}", {}},
        {"a key with a newline", "CLSID/{a}\n[x]", {}},
        {"a key with a closing bracket", "a]b", {}},
        {"a key with a byte of 0x80 or more", "ProgId/T\xC3\xA9", {}},
        {"a key too long", std::string(RegistryEntries::kMaxKeyBytes + 1, 'k'), {}},
        {"an empty name", kClass, {{"", "v"}}},
        {"a name with a space", kClass, {{"a b", "v"}}},
        {"a name starting with a dot", kClass, {{".a", "v"}}},
        {"a name too long", kClass, {{std::string(RegistryEntries::kMaxNameBytes + 1, 'n'), "v"}}},
        {"a value too long", kClass, {{"path", std::string(RegistryEntries::kMaxValueBytes + 1, 'v')}}},
        {"one bad name among good ones", kClass, {{"name", "x"}, {"p a t h", "y"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so a change let through by one cannot hide or cause a failure in
        // the next.
        RegistryEntries entries = sample();
        const RegistryEntries before = entries;
        EXPECT_FALSE(entries.set(c.key, c.values));
        // Compares all entries, not just the one addressed.
        EXPECT_EQ(entries, before);
    }
}

TEST(Registry, RemoveTakesExactlyTheKeysGiven) {
    RegistryEntries entries = sample();
    const RegistryEntries before = entries;
    // A key that is a prefix of another, one that differs in case and one
    // that is missing all stay or do nothing.
    EXPECT_EQ(entries.remove({kClass, "ProgId/Marlwick", "progid/marlwick.tabulon", "Missing/key"}), 1u);
    // One of the four keys matched exactly, so five entries become four.
    EXPECT_EQ(entries.size(), before.size() - 1);
    EXPECT_FALSE(entries.contains(kClass));
    for (const auto& [key, values] : before.all()) {
        if (key == kClass) continue;
        ASSERT_NE(entries.find(key), nullptr) << key;
        EXPECT_EQ(*entries.find(key), values) << key;
    }
    // "Empty/entry" is given twice but can be removed once, so the count is two and not three.
    const std::vector<std::string> keys = {"ProgId/Marlwick.Tabulon", "Empty/entry", "Empty/entry"};
    EXPECT_EQ(entries.remove(keys), 2u);
    // One entry went in the first call and two in the second, which leaves two of the five.
    EXPECT_EQ(entries.size(), before.size() - 3);
}

}  // namespace
}  // namespace marlwick
