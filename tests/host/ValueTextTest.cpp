// Script results as the host prints them, by their type.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "host/ValueText.h"

namespace marlwick::host {
namespace {

TEST(ValueTextTest, ScriptResultsByType) {
    // An empty variant gives no text, while null is spelled out.
    EXPECT_EQ(variantText(Variant()), "");
    EXPECT_EQ(variantText(Variant::null()), "null");
    EXPECT_EQ(variantText(Variant(true)), "true");
    EXPECT_EQ(variantText(Variant(false)), "false");
    EXPECT_EQ(variantText(Variant(int16_t{-7})), "-7");
    EXPECT_EQ(variantText(Variant(int32_t{-2147483647 - 1})), "-2147483648");
    // Widened to double this would read 0.10000000149, so floats need their own shortest form.
    EXPECT_EQ(variantText(Variant(0.1f)), "0.1");
    EXPECT_EQ(variantText(Variant(2.5)), "2.5");
    EXPECT_EQ(variantText(Variant(Currency{184000})), "18.4");
    // Strings come out raw, without quotes or escapes.
    EXPECT_EQ(variantText(Variant("a\nb")), "a\nb");
}

std::string printed(const Variant& value) {
    std::FILE* f = std::tmpfile();
    writeResultLine(f, value);
    std::string text(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    return text;
}

// One result a line whatever the text holds; a text longer than the
// writer's pieces, escapes falling across their ends, comes out whole.
TEST(ValueTextTest, ResultsPrintOneALineWithTheirBreaksEscaped) {
    std::string longText;
    std::string longPrinted;
    for (int i = 0; i < 50000; ++i) {
        longText += i % 3 ? "\\\n" : "x\r";
        longPrinted += i % 3 ? "\\\\\\n" : "x\\r";
    }
    const struct {
        Variant value;
        std::string line;
    } cases[] = {
        {Variant("a\nb\\c\rd"), "a\\nb\\\\c\\rd\n"},
        {Variant(""), "\n"},
        {Variant(std::string("nul\0kept", 8)), std::string("nul\0kept\n", 9)},
        {Variant(Currency{184000}), "18.4\n"},
        {Variant(true), "true\n"},
        {Variant(longText), longPrinted + "\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(printed(c.value), c.line) << variantText(c.value).substr(0, 20);
}

}  // namespace
}  // namespace marlwick::host
