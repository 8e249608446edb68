// Text is what it says: bytes read by the one rule (UTF-8, UTF-8 after a
// mark, else Windows-1252), the place of the first byte that made a text
// Windows-1252, and the host's lists taken by the same rule as the file.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/HostFixture.h"
#include "textengine/DelimitedLoaderLevels.h"
#include "textengine/TextDecoding.h"

namespace marlwick {
namespace {

struct ReadingCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::optional<TextPlace> firstInvalid;
    std::string text;  // what the bytes read as
};

const ReadingCase kReadings[] = {
    {"valid UTF-8", "Se\xC3\xA1n\r\n", TextEncoding::Utf8, std::nullopt, "Se\xC3\xA1n\r\n"},
    {"a mark, dropped", "\xEF\xBB\xBFSe\xC3\xA1n", TextEncoding::Utf8WithMark, std::nullopt, "Se\xC3\xA1n"},
    {"a mark, a broken byte", "\xEF\xBB\xBFSe\xE1n", TextEncoding::Utf8WithMark, std::nullopt, "Se\xEF\xBF\xBDn"},
    {"a stray byte on the third line", "ok\r\nok\r\nab\xE9\r\n", TextEncoding::Windows1252, TextPlace{3, 3},
     "ok\r\nok\r\nab\xC3\xA9\r\n"},
    {"characters before it count once", "\xC3\xA1\xC3\xA1x\x80", TextEncoding::Windows1252, TextPlace{1, 4},
     "\xC3\x83\xC2\xA1\xC3\x83\xC2\xA1x\xE2\x82\xAC"},
    {"LF ends lines where there is no CR", "a\nb\n\xC3\xA1x\xFF", TextEncoding::Windows1252, TextPlace{3, 3},
     "a\nb\n\xC3\x83\xC2\xA1x\xC3\xBF"},
    {"an LF among CR lines is text", "x\r\n\ny\xFF", TextEncoding::Windows1252, TextPlace{2, 3},
     "x\r\n\ny\xC3\xBF"},
    {"a lone CR ends a line", "a\rb\rc\x80", TextEncoding::Windows1252, TextPlace{3, 2}, "a\rb\rc\xE2\x82\xAC"},
    {"the very first byte", "\xFF", TextEncoding::Windows1252, TextPlace{1, 1}, "\xC3\xBF"},
    {"a sequence cut by the end", "abc\xC3", TextEncoding::Windows1252, TextPlace{1, 4}, "abc\xC3\x83"},
};

TEST(TextReadingTest, BytesReadByTheRuleAndWhereTheyStoppedBeingUtf8) {
    for (const ReadingCase& c : kReadings) {
        std::string text = c.bytes;
        const TextReading reading = decodeText(text);
        EXPECT_EQ(reading.encoding, c.encoding) << c.name;
        EXPECT_EQ(reading.firstInvalid, c.firstInvalid) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        // The loader's decode at every level says the same.
        for (const blocks::SimdLevel level :
             {blocks::SimdLevel::Portable, blocks::SimdLevel::Sse2, blocks::SimdLevel::Avx2}) {
            const DecodedText decoded = decodeFileTextAt(level, ByteBuffer::copyOf(c.bytes.data(), c.bytes.size()));
            EXPECT_EQ(decoded.reading(), reading) << c.name;
            EXPECT_EQ(std::string(decoded.bytes.data() + decoded.start, decoded.size), c.text) << c.name;
        }
    }
}

class TextReadingControlTest : public test::HostFixture {};

// The control keeps how the file it loaded was read; a file large enough to
// be read and checked in pieces tells the same place as a small one.
TEST_F(TextReadingControlTest, TheLoadSaysWhereAFileStoppedBeingUtf8) {
    EXPECT_EQ(grid.loadedEncoding(), TextReading{});
    load("Se\xC3\xA1n\tW1\r\nSe\xE1n\tW2\r\n");
    EXPECT_EQ(grid.loadedEncoding(), (TextReading{TextEncoding::Windows1252, TextPlace{2, 3}}));
    EXPECT_EQ(grid.GetCellText(1, 0), "Se\xC3\xA1n");

    std::string big;
    while (big.size() < (6u << 20)) big += "Se\xC3\xA1n\tO'Brien\tW1234\r\n";
    load(big + "last\tone\xE9\r\n");
    const TextReading bigReading{TextEncoding::Windows1252, TextPlace{grid.Rows() + 1, 9}};
    EXPECT_EQ(grid.loadedEncoding(), bigReading);
    EXPECT_FALSE(grid.OpenFile((dir.path() / "missing.txt").string(), eTabFormat));
    EXPECT_EQ(grid.loadedEncoding(), bigReading) << "a load that fails changes nothing";
    load(big);
    EXPECT_EQ(grid.loadedEncoding(), TextReading{});
}

// The host's lists are read by the file's rule, so what the control keeps
// of them is UTF-8 and compares with what a Windows-1252 file holds.
TEST_F(TextReadingControlTest, ListsAreReadAsTheFileIs) {
    load("Se\xE1n\tW1\r\n");
    grid.SetEmpList("G1\tSe\xE1n\tW1\t1234567T\r\nG2\tAoife\tW2\t7654321X");
    EXPECT_EQ(grid.FindBy("Se\xC3\xA1n", EmpName), 0);
    EXPECT_EQ(grid.FindBy(grid.GetCellText(0, 0), EmpName), 0);
    grid.SetEmpList("\xEF\xBB\xBFG1\tMary\tW1\t1");
    EXPECT_EQ(grid.FindBy("G1", EMPGUID), 0) << "the mark is no part of the first identifier";
    // The bytes are read before the quotes go, as a file's are: the same
    // bytes give the same name in both.
    load("x\xC3\"\xA9\r\n");
    grid.SetEmpList("G1\tx\xC3\"\xA9");
    EXPECT_EQ(grid.GetCellText(0, 0), "x\xC3\x83\xC2\xA9");
    EXPECT_EQ(grid.FindBy(grid.GetCellText(0, 0), EmpName), 0);

    grid.SetMapList("(Ignore),Se\xE1n,Gross");
    ASSERT_EQ(container.List1().ListCount(), 3);
    EXPECT_EQ(container.List1().List(1), "Se\xC3\xA1n");
    grid.SetAllFieldMappings("Se\xE1n");
    EXPECT_EQ(grid.GetAllFieldMappings(), "Se\xC3\xA1n");
}

}  // namespace
}  // namespace marlwick
