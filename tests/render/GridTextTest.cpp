// A grid text longer than a drawing call's 32-bit count (a cell of 2 GiB or
// more) is drawn as its longest prefix that fits, never from a count that
// wrapped: a wrapped count either cut the text to a few bytes or, negative,
// sent the call looking for a NUL past the end of the cell storage.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/gdi/GdiFixture.h"
#include "render/Primitives.h"
#include "support/HugeText.h"

namespace marlwick::test {
namespace {

class GridText : public GdiTest {};

constexpr std::size_t k4G = std::size_t{1} << 32;
// Wider than the rectangle, so the picture shows the ellipsis: how much of
// the text the call was given shows in whether it ends with dots.
const std::string kStart(40, 'W');
constexpr RECT kRect{2, 2, 100, 20};

std::string drawn(std::string_view text, uint32_t flags) {
    Canvas c(110, 24);
    drawGridText(c.dc, text, Rect(kRect), flags);
    return c.art();
}

TEST_F(GridText, ATextBeyondTheCountsDrawsItsPrefix) {
    const std::string expected = drawn(kStart, DT_SINGLELINE);
    ASSERT_NE(expected, drawn("", DT_SINGLELINE)) << "the start of the text draws something";
    ASSERT_NE(expected, drawn(kStart.substr(0, 5), DT_SINGLELINE)) << "the picture tells 5 bytes from all";
    // Sizes whose low 32 bits are negative, -1, small, and INT32_MAX itself.
    for (const std::size_t size : {std::size_t{INT32_MAX} + 1, k4G - 1, k4G + 5, std::size_t{INT32_MAX}}) {
        HugeText text(size);
        if (!text.ok()) {
            GTEST_SKIP() << "no address space for a text of " << size << " bytes";
        }
        text.put(0, kStart);
        // A character across the last byte a count can reach, which the cut
        // must leave out whole.
        if (size > INT32_MAX) text.put(INT32_MAX - 1, "\xC3\xA9");
        // On one line, so that drawing reads only the start of the text.
        EXPECT_EQ(drawn(text.view(), DT_SINGLELINE), expected) << "size " << size;
        EXPECT_LE(static_cast<std::size_t>(drawableLength(text.view())), size);
        if (size > INT32_MAX) {
            EXPECT_EQ(drawableLength(text.view()), INT32_MAX - 1) << "the cut leaves the character out, size " << size;
        }
    }
}

TEST_F(GridText, ATextThatFitsIsDrawnWhole) {
    for (const std::string text : {"", "a", "Smith & Sons", "\xC3\xA9t\xC3\xA9"}) {
        EXPECT_EQ(drawableLength(text), static_cast<int32_t>(text.size())) << text;
        Canvas expected(110, 24);
        RECT r = kRect;
        DrawTextA(expected.dc, text.data(), static_cast<int32_t>(text.size()), &r, kGridText);
        EXPECT_EQ(drawn(text, 0), expected.art()) << text;
    }
}

}  // namespace
}  // namespace marlwick::test
