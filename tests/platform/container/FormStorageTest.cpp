// The form storage's text: each kind of value written and read back, strings
// quoted and escaped, the reading rules for lines a host or a person may have
// spoiled, and the typed reads, which take only their own forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/container/FormStorage.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

using namespace std::string_literals;

// Each case is checked in both directions. What the writer produces is compared with a literal
// text, and that same literal, not the writer's output, is then parsed. A mistake made alike in
// writer and reader therefore still fails, because neither is measured against the other alone. A
// change to the text format has to be made in these literals too.
TEST(FormStorage, WritesEachKindOfValueAsALineAndReadsItBack) {
    struct Case {
        const char* what;
        std::function<void(FormStorage&)> write;
        std::string text;
        std::function<bool(const FormStorage&)> readsBack;
    };
    const std::vector<Case> cases = {
        {"colour", [](FormStorage& s) { s.writeColor("C", 0x8000000F); }, "C = 0x8000000F\n",
         [](const FormStorage& s) { return s.readColor("C") == 0x8000000Fu; }},
        {"plain colour", [](FormStorage& s) { s.writeColor("C", 0x00336699); }, "C = 0x00336699\n",
         [](const FormStorage& s) { return s.readColor("C") == 0x00336699u; }},
        {"integer", [](FormStorage& s) { s.writeInteger("I", -12); }, "I = -12\n",
         [](const FormStorage& s) { return s.readInteger("I") == -12; }},
        {"largest integer", [](FormStorage& s) { s.writeInteger("I", std::numeric_limits<int64_t>::min()); },
         "I = -9223372036854775808\n",
         [](const FormStorage& s) { return s.readInteger("I") == std::numeric_limits<int64_t>::min(); }},
        {"flag", [](FormStorage& s) { s.writeFlag("F", true); }, "F = 1\n",
         [](const FormStorage& s) { return s.readFlag("F") == true; }},
        {"number with a fraction", [](FormStorage& s) { s.writeNumber("N", 8.25); }, "N = 8.25\n",
         [](const FormStorage& s) { return s.readNumber("N") == 8.25; }},
        {"whole number", [](FormStorage& s) { s.writeNumber("N", 12); }, "N = 12\n",
         [](const FormStorage& s) { return s.readNumber("N") == 12.0; }},
        {"number with no short binary form", [](FormStorage& s) { s.writeNumber("N", 0.1); }, "N = 0.1\n",
         [](const FormStorage& s) { return s.readNumber("N") == 0.1; }},
        {"string", [](FormStorage& s) { s.writeString("S", "DejaVu Sans"); }, "S = \"DejaVu Sans\"\n",
         [](const FormStorage& s) { return s.readString("S") == "DejaVu Sans"; }},
        {"block",
         [](FormStorage& s) {
             // writeBlock hands back a reference to the storage inside the parent, so what is
             // written through it afterwards appears in the parent's text, indented by four
             // spaces.
             FormStorage& font = s.writeBlock("Font");
             font.writeString("Name", "Serif");
             font.writeNumber("Size", 9.75);
         },
         "Font {\n    Name = \"Serif\"\n    Size = 9.75\n}\n",
         [](const FormStorage& s) {
             // readBlock gives a null pointer when the key holds no block, so the pointer is
             // tested before its values are read.
             const FormStorage* font = s.readBlock("Font");
             return font && font->readString("Name") == "Serif" && font->readNumber("Size") == 9.75;
         }},
        {"keys in the order first written",
         [](FormStorage& s) {
             // Writing Zeta again replaces its value but keeps its place. The text begins with
             // Zeta = 0 although Alpha was written in between, and the size is 2 rather than 3.
             s.writeFlag("Zeta", true);
             s.writeFlag("Alpha", false);
             s.writeFlag("Zeta", false);
         },
         "Zeta = 0\nAlpha = 0\n",
         [](const FormStorage& s) { return s.readFlag("Zeta") == false && s.size() == 2; }},
    };
    for (const Case& c : cases) {
        FormStorage written;
        c.write(written);
        EXPECT_EQ(written.text(), c.text) << c.what;
        // Storages compare by content, so a parsed one equals one built by the write calls.
        const FormStorage read = FormStorage::parse(c.text);
        EXPECT_TRUE(read == written) << c.what;
        EXPECT_TRUE(c.readsBack(read)) << c.what;
    }
    EXPECT_EQ(FormStorage().text(), "");
}

// The written text is printable ASCII whatever the value holds. Quotes and backslashes get a
// backslash, tab and line ends their letter escapes, and the other bytes outside the printable
// range become \x with two upper-case hex digits. The two bytes C3 BC, for instance, become
// \xC3\xBC, so the storage escapes bytes and does not interpret an encoding.
TEST(FormStorage, QuotesStringsSoThatEveryByteReadsBack) {
    std::string everyByte;
    // The counter is an int because a one-byte counter could never reach 256 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    const struct {
        std::string value;
        std::string text;  // the line written, or empty to check the round trip only
    } cases[] = {
        {"Say \"Hi\"", R"(S = "Say \"Hi\"")" "\n"},
        {R"(C:\Fonts\)", R"(S = "C:\\Fonts\\")" "\n"},
        {"two\nlines\r\n", R"(S = "two\nlines\r\n")" "\n"},
        {"tab\there", R"(S = "tab\there")" "\n"},
        {"nul\0byte"s, R"(S = "nul\x00byte")" "\n"},
        {"\x01\x1F\x7F", R"(S = "\x01\x1F\x7F")" "\n"},
        {"  spaces kept  ", "S = \"  spaces kept  \"\n"},
        {"", "S = \"\"\n"},
        {"Gr\xC3\xBC\xC3\x9F \xE2\x9C\x93", R"(S = "Gr\xC3\xBC\xC3\x9F \xE2\x9C\x93")" "\n"},  // the text stays ASCII
        {"Latin-1 \xFC", R"(S = "Latin-1 \xFC")" "\n"},
        {"# not a comment = {", "S = \"# not a comment = {\"\n"},
        {everyByte, ""},
    };
    for (const auto& c : cases) {
        FormStorage written;
        written.writeString("S", c.value);
        if (!c.text.empty()) {
            EXPECT_EQ(written.text(), c.text);
        }
        EXPECT_EQ(FormStorage::parse(written.text()).readString("S"), c.value) << written.text();
    }
}

// What a text reads as, shown as the text the storage writes for it.
std::string readAs(std::string_view text) { return FormStorage::parse(text).text(); }

// Builds blocks one inside another, each with a value of its own so that a block lost in reading
// shows. A depth of 2 gives B1 {, V1 = 1, B2 {, V2 = 1 and two closing braces, each on its own
// line.
std::string nested(int depth) {
    std::string text;
    for (int i = 1; i <= depth; ++i) text += "B" + std::to_string(i) + " {\nV" + std::to_string(i) + " = 1\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    return text;
}

// Two kinds of bad line behave differently. When the key can be read but its value cannot, the
// line still counts as the key's last one and removes the earlier value: A = 1 followed by an
// unterminated string for A leaves no A. When no key can be made out, as in "A 1", the line is
// skipped and changes nothing. A skipped ninth block still has its closing brace matched, which is
// why the A = 1 after it is read at the top level.
TEST(FormStorage, ReadsWhatItCanAndSkipsTheRest) {
    const struct {
        const char* what;
        std::string text;
        std::string readsAs;
    } cases[] = {
        {"spaces, tabs, CR LF", " \tA=1 \r\n\tB   =   two words \r\n", "A = 1\nB = two words\n"},
        {"no line end at the end", "A = 1", "A = 1\n"},
        {"comments and blank lines", "# A = 1\n\n   \nB = 2\n# last", "B = 2\n"},
        {"the last line of a key decides", "A = 1\nB = 2\nA = 3\n", "A = 3\nB = 2\n"},
        {"also between a value and a block", "F = 1\nF {\nX = 2\n}\n", "F {\n    X = 2\n}\n"},
        {"a value without one takes the key away", "A = 1\nA =\nB = 2\n", "B = 2\n"},
        {"an unterminated string", "A = 1\nA = \"open\nB = 2\n", "B = 2\n"},
        {"text after the closing quote", "A = \"x\" y\n", ""},
        {"an unknown escape", "A = \"\\q\"\n", ""},
        {"a short hex escape", "A = \"\\x4\"\n", ""},
        {"an escape cut off", "A = \"\\", ""},
        {"a line of no known form", "A 1\n= 2\n1A = 3\n-B = 4\nB = 5\n", "B = 5\n"},
        {"a stray block end", "}\nA = 1\n}\n", "A = 1\n"},
        {"a block", "Font {\n  Name = \"x\"\n  Size = 9\n}\nA = 1\n", "Font {\n    Name = \"x\"\n    Size = 9\n}\nA = 1\n"},
        {"a block still open at the end", "A = 1\nFont {\nName = \"x\"\nB = 2\n", "A = 1\n"},
        {"a block open inside one still open", "Font {\nInner {\n}\n", ""},
        {"blocks 8 deep", nested(8), readAs(nested(8))},
        {"a ninth block, with what it holds", nested(9) + "A = 1\n", readAs(nested(8)) + "A = 1\n"},
        {"a key of 64 bytes", std::string(64, 'K') + " = 1\n", std::string(64, 'K') + " = 1\n"},
        {"a key of 65 bytes", std::string(65, 'K') + " = 1\nA = 2\n", "A = 2\n"},
        {"a value of 1024 bytes", "A = " + std::string(1024, '7') + "\n", "A = " + std::string(1024, '7') + "\n"},
        {"a value of 1025 bytes", "A = 1\nA = " + std::string(1025, '7') + "\n", ""},
        {"a string of 1025 bytes", "A = \"" + std::string(1025, 's') + "\"\n", ""},
        {"an enormous line", "A = 1\n" + std::string(1 << 20, '=') + "\nB = 2\n", "A = 1\nB = 2\n"},
        {"NUL bytes in a bare value", "A = 1\0\nB = 2\n"s, "A = 1\0\nB = 2\n"s},
        {"NUL bytes in a key", "A\0B = 1\nC = 2\n"s, "C = 2\n"},
        {"a bare value that looks like a block", "A = {\n}\n", "A = {\n"},
        {"bytes above 0x7F in a string, as a person typed them", "S = \"\xC3\xA9\"\n", R"(S = "\xC3\xA9")" "\n"},
        {"garbage bytes", "\xFF\xFE\x01\x80\n\x1B[0m = 1\nA = 1\n", "A = 1\n"},
    };
    for (const auto& c : cases) {
        const FormStorage read = FormStorage::parse(c.text);
        EXPECT_EQ(read.text(), c.readsAs) << c.what;
        // The storage's own text must be a fixed point: however spoiled the input was, writing
        // what was read and reading it again changes nothing more.
        EXPECT_TRUE(FormStorage::parse(read.text()) == read) << c.what << ": its text reads back the same";
    }
}

// One bare value may satisfy several readers, and each applies its own rule. "007" is the integer,
// colour and number 7 but no flag, since a flag is exactly 0 or 1. "4294967296" is an integer but
// one too large for a 32-bit colour, and "9223372036854775808" is past int64_t and reads as a
// number only. Hex is for colours, with at most eight digits.
TEST(FormStorage, TypedReadsTakeOnlyTheirOwnForms) {
    using I = std::optional<int64_t>;
    using C = std::optional<uint32_t>;
    using F = std::optional<bool>;
    using N = std::optional<double>;
    // Empty braces in a row stand for an empty optional, meaning that the reader must refuse the
    // value. The value is a std::string so that the last case can carry a NUL byte, where a C
    // string would end.
    const struct {
        std::string value;  // as it stands after "V = "
        I integer;
        C color;
        F flag;
        N number;
    } cases[] = {
        {"0", 0, 0u, false, 0.0},
        {"1", 1, 1u, true, 1.0},
        {"-12", -12, {}, {}, -12.0},
        {"007", 7, 7u, {}, 7.0},
        {"0x1f", {}, 0x1Fu, {}, {}},
        {"0XFFFFFFFF", {}, 0xFFFFFFFFu, {}, {}},
        {"0x000000001", {}, {}, {}, {}},  // nine hex digits
        {"0x", {}, {}, {}, {}},
        {"0x-1", {}, {}, {}, {}},
        {"4294967295", 4294967295, 0xFFFFFFFFu, {}, 4294967295.0},
        {"4294967296", 4294967296, {}, {}, 4294967296.0},
        {"9223372036854775808", {}, {}, {}, 9223372036854775808.0},
        {"8.25", {}, {}, {}, 8.25},
        {"-0.5", {}, {}, {}, -0.5},
        {".5", {}, {}, {}, 0.5},
        {"1e3", {}, {}, {}, 1000.0},
        {"1e400", {}, {}, {}, {}},
        {"inf", {}, {}, {}, {}},
        {"-nan", {}, {}, {}, {}},
        {"+1", {}, {}, {}, {}},
        {"1 2", {}, {}, {}, {}},
        {"1,5", {}, {}, {}, {}},
        {"true", {}, {}, {}, {}},
        {"2", 2, 2u, {}, 2.0},
        {"1\0"s, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        // The value is put into the line without quotes, since quotes would make it a string and
        // the numeric readers would refuse it.
        const FormStorage s = FormStorage::parse("V = " + c.value + "\n");
        EXPECT_EQ(s.readInteger("V"), c.integer) << c.value;
        EXPECT_EQ(s.readColor("V"), c.color) << c.value;
        EXPECT_EQ(s.readFlag("V"), c.flag) << c.value;
        EXPECT_EQ(s.readNumber("V"), c.number) << c.value;
        EXPECT_EQ(s.readString("V"), std::nullopt) << c.value << ": a bare value is no string";
        EXPECT_EQ(s.readBlock("V"), nullptr) << c.value;
    }

    // The reverse of the table: a quoted 1 and an empty block are refused by the readers of other
    // kinds, and a missing key reads as empty rather than as an error.
    const FormStorage s = FormStorage::parse("S = \"1\"\nB {\n}\n");
    EXPECT_EQ(s.readString("S"), "1");
    EXPECT_EQ(s.readInteger("S"), std::nullopt) << "a string is no number";
    EXPECT_EQ(s.readFlag("S"), std::nullopt);
    EXPECT_NE(s.readBlock("B"), nullptr);
    EXPECT_EQ(s.readString("B"), std::nullopt) << "a block is no string";
    EXPECT_EQ(s.readColor("Missing"), std::nullopt);
}

// Cuts the text at each length from nothing to the whole, so that the cut falls inside keys,
// values, escapes-free strings and the block in turn. Parsing must give a usable storage at each
// of them.
TEST(FormStorage, ATruncatedTextReadsWhatItHoldsUpToTheCut) {
    const std::string text = "A = 1\nFont {\n    Name = \"Serif\"\n    Size = 9\n}\nB = \"two\"\n";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        const std::string part = text.substr(0, cut);
        const FormStorage read = FormStorage::parse(part);
        EXPECT_TRUE(FormStorage::parse(read.text()) == read) << cut;
        const std::size_t fontEnd = text.find("}\n");
        // "A = 1" is five bytes long and needs no line end. At a cut of 4 the line has a key but
        // no value, so A is absent.
        EXPECT_EQ(read.readInteger("A").has_value(), cut >= 5) << cut;
        // fontEnd is the index of the closing brace, so the block appears as soon as the cut
        // includes that one byte, before its line end.
        EXPECT_EQ(read.readBlock("Font") != nullptr, cut > fontEnd) << cut << ": a block counts once it is closed";
        // Only the final line end may be missing. One byte less also takes the closing quote, and
        // an unterminated string gives no value.
        EXPECT_EQ(read.readString("B") == "two", cut >= text.size() - 1) << cut;
    }
}

// The writer holds to the reader's limits: a key that is empty, starts with a digit, contains a
// space or exceeds 64 bytes throws, and so does a number that is not finite or a string over 1024
// bytes. Without this a value could be written that vanishes on the next read.
TEST(FormStorage, WritesNothingItCouldNotReadBack) {
    FormStorage s;
    EXPECT_THROW(s.writeFlag("", true), Fault);
    EXPECT_THROW(s.writeFlag("1A", true), Fault);
    EXPECT_THROW(s.writeFlag("A B", true), Fault);
    EXPECT_THROW(s.writeFlag(std::string(65, 'K'), true), Fault);
    EXPECT_THROW(s.writeNumber("N", std::nan("")), Fault);
    EXPECT_THROW(s.writeNumber("N", INFINITY), Fault);
    EXPECT_THROW(s.writeString("S", std::string(1025, 's')), Fault);
    // A refused write leaves no trace, not even a key without a value.
    EXPECT_TRUE(s.empty());
    // The limit of 1024 counts the string's own bytes, not the escaped ones. Each quote here is
    // written as two bytes, so 2048 stand between the outer quotes and must still be read.
    s.writeString("S", std::string(1024, '"'));
    EXPECT_EQ(FormStorage::parse(s.text()).readString("S"), std::string(1024, '"'))
        << "the longest string, every byte escaped";
}

}  // namespace
}  // namespace marlwick
