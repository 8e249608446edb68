/*
 * Draws list boxes into memory pixel buffers and checks the result by sampling pixels or counting
 * those of one colour in a rectangle. Tests set up a list's items, selection and row height first,
 * then call render, which returns a copy of the pixels as they were at that moment. Expected
 * places come from the list's own geometry or from fixed numbers for a 106 by 93 list. The last
 * test compares a container's snapshot with the same list drawn alone.
 */
#include "platform/controls/ListBoxPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/container/HeadlessContainer.h"
#include "platform/gdi/SystemColors.h"

namespace marlwick {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
// System colours are read when the tests start and converted to the buffer's pixel form, so they
// can be compared directly with what pixel() returns.
const uint32_t kHighlight = colorToPixel(GetSysColor(COLOR_HIGHLIGHT));
const uint32_t kButtonFace = colorToPixel(GetSysColor(COLOR_BTNFACE));

// The list drawn on its own, as the container draws it: a window DC whose
// origin is the list's corner, with `font` selected.
PixelBuffer render(const ListBox& list, const FontDesc& font = ambientFont()) {
    // The starting colour is neither white nor black, so a pixel the painter misses cannot pass
    // for background or frame.
    auto pixels = std::make_shared<PixelBuffer>(list.Width(), list.Height(), 0x123456);
    const GdiLiveCounts before = gdiLiveCounts();
    const HDC dc = CreateBufferDC(pixels);
    const HFONT hfont = CreateFontIndirect(font);
    const HGDIOBJ previous = SelectObject(dc, hfont);
    paintListBox(dc, list);
    // The font must leave the DC before it is deleted. Both it and the DC must be gone before the
    // counts are compared, or the helper's own objects would show up as a leak.
    SelectObject(dc, previous);
    DeleteObject(hfont);
    DeleteDC(dc);
    EXPECT_EQ(gdiLiveCounts(), before) << "painting releases what it creates";
    return *pixels;
}

// Items with short texts, so the right of each row shows its background.
void addItems(ListBox& list, int32_t count) {
    for (int32_t i = 0; i < count; ++i) list.AddItem("It " + std::to_string(i));
}

// How many pixels of a rectangle have a colour.
int64_t countOf(const PixelBuffer& pixels, const Rect& r, uint32_t color) {
    // Right and bottom are exclusive, so an empty rectangle counts 0.
    int64_t n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) n += pixels.pixel(x, y) == color ? 1 : 0;
    return n;
}

TEST(ListBoxPainter, AnEmptyListIsAWhiteBoxInABlackFrame) {
    ListBox list(106, 93);
    addItems(list, 0);
    const PixelBuffer pixels = render(list);
    const Rect inside{1, 1, 105, 92};
    // The top and bottom edges take 106 pixels each. The sides add 91 each, because their corners
    // are already counted: 212 + 182 = 394.
    EXPECT_EQ(countOf(pixels, pixels.bounds(), kBlack), 2 * 106 + 2 * 91);
    EXPECT_EQ(countOf(pixels, inside, kWhite), inside.width64() * inside.height64());
}

struct BarCase {
    int32_t count;
    bool bar;
};

TEST(ListBoxPainter, TheBarShowsOnlyWhenTheItemsDoNotFit) {
    // Inside the frame 91 pixels are left, which is exactly seven rows of 13, so 7 and 8 items sit
    // on either side of the limit.
    const BarCase cases[] = {{0, false}, {1, false}, {7, false}, {8, true}, {20, true}};
    const Rect barColumn{88, 1, 105, 92};
    for (const BarCase& c : cases) {
        ListBox list(106, 93);
        addItems(list, c.count);
        const PixelBuffer pixels = render(list);
        const int64_t white = countOf(pixels, barColumn, kWhite);
        if (!c.bar) {
            EXPECT_EQ(white, barColumn.width64() * barColumn.height64()) << c.count << ": rows reach the frame";
            continue;
        }
        const ListBoxGeometry geo = list.geometry();
        // Inside the edges of the arrows and the thumb: the button face.
        for (ListPart part : {ListPart::LineUp, ListPart::LineDown, ListPart::Thumb}) {
            const Rect r = geo.barPartRect(part);
            // Since right and bottom are exclusive, +2 and -3 both land two pixels in from the
            // outermost pixel of the part.
            EXPECT_EQ(pixels.pixel(r.left + 2, r.top + 2), kButtonFace) << c.count;
            EXPECT_EQ(pixels.pixel(r.right - 3, r.bottom - 3), kButtonFace) << c.count;
        }
        const Rect up = geo.barPartRect(ListPart::LineUp);
        EXPECT_GT(countOf(pixels, up, kBlack), 0) << c.count << ": the arrow";
        const Rect track = geo.barPartRect(ListPart::PageDown);
        EXPECT_EQ(countOf(pixels, track, 0xE0E0E0), track.width64() * track.height64()) << c.count;
        EXPECT_EQ(countOf(pixels, Rect{105, 0, 106, 93}, kBlack), 93) << c.count << ": the frame stays whole";
    }
}

TEST(ListBoxPainter, OnlyTheSelectedRowIsHighlighted) {
    ListBox list(106, 93);
    addItems(list, 20);
    list.ListIndex(15);  // shown as the last of rows 9 to 15
    const PixelBuffer pixels = render(list);
    const ListBoxGeometry geo = list.geometry();
    // The loop below takes rows 9 to 15 as shown, so any other top index ends the test here.
    ASSERT_EQ(geo.topIndex(), 9);
    for (int32_t item = 9; item <= 15; ++item) {
        const Rect row = geo.itemRect(item);
        const Rect text{row.left, row.top, row.left + 30, row.bottom};
        const Rect right{row.right - 20, row.top, row.right, row.bottom};  // past the text
        const int64_t area = right.width64() * right.height64();
        if (item == 15) {
            EXPECT_EQ(countOf(pixels, right, kHighlight), area);
            EXPECT_GT(countOf(pixels, text, kWhite), 0) << "the text in the highlight text colour";
        } else {
            EXPECT_EQ(countOf(pixels, right, kWhite), area) << item;
            EXPECT_LT(countOf(pixels, text, kWhite), text.width64() * text.height64()) << item << ": its text";
        }
    }
}

// Row height comes from the list and not from the font in the DC, which is why a larger font is
// passed in. Row 0 covers y 1 to 20 and the selected row 1 covers 21 to 40, so the samples sit on
// both sides of each border. Column 80 lies right of the short text and left of the bar.
TEST(ListBoxPainter, RowsAreTheItemHeightHigh) {
    ListBox list(106, 93);
    addItems(list, 20);
    list.ItemHeight(20);
    list.ListIndex(1);
    FontDesc larger = ambientFont();
    larger.size = 11;
    const PixelBuffer pixels = render(list, larger);
    for (const auto& [y, color] : {std::pair{20, kWhite}, std::pair{21, kHighlight}, std::pair{40, kHighlight},
                                   std::pair{41, kWhite}})
        EXPECT_EQ(pixels.pixel(80, y), color) << y;
}

TEST(ListBoxPainter, TheContainerShowsTheListWithItsBar) {
    HeadlessContainer container(600, 400);
    ListBox& list = container.List1();
    addItems(list, 20);
    list.Left(50);
    list.Top(40);
    list.Visible(true);
    const std::vector<uint32_t> shown = container.snapshot();
    const auto width = static_cast<std::size_t>(container.windowSize().width);
    const PixelBuffer alone = render(list);
    // The snapshot is one array of rows as wide as the window, so list pixel (x, y) is at (40 + y)
    // * width + 50 + x. ASSERT stops at the first difference instead of reporting up to 9858 of
    // them.
    for (int32_t y = 0; y < list.Height(); ++y)
        for (int32_t x = 0; x < list.Width(); ++x)
            ASSERT_EQ(shown[static_cast<std::size_t>(40 + y) * width + static_cast<std::size_t>(50 + x)],
                      alone.pixel(x, y));
}

}  // namespace
}  // namespace marlwick
