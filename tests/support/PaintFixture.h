#pragma once
// A control on a 600 x 400 headless surface whose font reports height 16 and
// average width 7, so that the layout is the worked example's: rows 23 high,
// columns 105 wide, line numbers 49, header band 46, data area from x 169.
// The background is a colour nothing else paints, so what the surface shows
// where no step paints can be told apart from the greys the grid uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/Gdi.h"
#include "support/HostFixture.h"

namespace marlwick::test {

// Pixels as an Image reports them: 0xRRGGBB.
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kGridGrey = 0xC0C0C0;   // the grid lines' pen, the scroll corner
inline constexpr uint32_t kFrameGrey = 0x808080;  // the flat cell frame
inline constexpr uint32_t kBack = 0x3C6E9B;       // the surface's background in these tests
inline constexpr OLE_COLOR kBackColor = 0x9B6E3C;  // kBack as an OLE_COLOR (0x00BBGGRR)

// Layout of the worked example, for readable expectations.
inline constexpr int32_t kRowHeight = 23;
inline constexpr int32_t kColWidth = 105;
inline constexpr int32_t kBandBottom = 46;
inline constexpr int32_t kDataLeft = 169;
inline constexpr int32_t kFirstColLeft = 190;  // data left + the check-box column

// The pixels of one of the library's bitmap resources ("#101", "#102", "#103").
PixelBuffer resourcePixels(const char* name);

// Where `expected` differs from the picture at (x, y); success when it is
// drawn there pixel for pixel (the part inside the picture).
::testing::AssertionResult drawnAt(const Image& picture, int32_t x, int32_t y, const PixelBuffer& expected);

// Pixels of the rectangle (the part inside the picture) that differ from
// `background`.
int64_t inkIn(const Image& picture, const Rect& r, uint32_t background);
// The smallest rectangle holding every pixel of `r` that differs from
// `background`; nothing when there is none.
std::optional<Rect> inkBounds(const Image& picture, const Rect& r, uint32_t background);

// Every pixel of `r` has this colour.
::testing::AssertionResult filledWith(const Image& picture, const Rect& r, uint32_t color);
// The flat cell frame: a one-pixel grey outline on the rectangle's outermost
// pixels, all four sides.
::testing::AssertionResult framed(const Image& picture, const Rect& r);

class PaintFixture : public HostFixture {
protected:
    PaintFixture();

    // The state under the short name the painting code gives it.
    GridState& g = state;

    // Gives the surface's font these metrics and lays out again.
    void useMetrics(int32_t height, int32_t aveCharWidth);
    // A file of `lines` lines of `cols` cells "r<line>c<col>".
    static std::string numberedLines(int32_t lines, int32_t cols);

    // A complete repaint, and the picture as shown (child windows included).
    Image paint();
    // The surface's own pixels after the last paint, without child windows.
    Image surfaceOnly() const;

    // `text` as DrawTextA draws it with the surface's font and text colour
    // into `r`, over `background`: for comparing with what the grid drew.
    Image referenceText(std::string_view text, const Rect& r, uint32_t flags, uint32_t background) const;
    // Where `text` puts pixels when drawn into `r`: the ink of its reference.
    Rect inkBoxOf(std::string_view text, const Rect& r, uint32_t flags) const;
    // The picture shows `text` drawn into `r` over `background`, judged inside
    // `region` (where nothing else is drawn).
    ::testing::AssertionResult showsText(const Image& picture, std::string_view text, const Rect& r, uint32_t flags,
                                         uint32_t background, const Rect& region) const;
    // The picture equals `reference` inside `region`.
    static ::testing::AssertionResult sameIn(const Image& picture, const Image& reference, const Rect& region);
};

}  // namespace marlwick::test
