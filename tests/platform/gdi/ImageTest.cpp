/*
 * Loads the bitmaps built into the library, by number or from a file, and checks the decoded
 * pixels; then feeds the BMP decoder damaged copies. The first group goes through handles, so each
 * loaded image must be deleted, with its pixels copied out or drawn before that. The second group
 * calls decodeBmp on byte vectors and needs no fixture. Both use the same resources, and the
 * coordinates checked in later tests can be read off the pictures in the earlier ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/BmpReader.h"
#include "platform/gdi/EmbeddedResources.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFixture.h"
#include "support/TempFile.h"

namespace marlwick::test {
namespace {

class Images : public GdiTest {};

// The pixels are taken out before the handle is deleted, and the picture is drawn from that copy.
// A failed load or read gives "(none)", so the comparison fails with readable text.
std::string loadArt(const char* name) {
    HANDLE image = LoadImageA(libraryInstance(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
    if (!image) return "(none)";
    const std::optional<PixelBuffer> pixels = bitmapPixels(HBITMAP(image));
    DeleteObject(image);
    return pixels ? art(*pixels) : "(none)";
}

TEST_F(Images, CheckBoxes) {
    EXPECT_EQ(loadArt("#101"),
              "#############\n"
              "#############\n"
              "##WWWWWWWWW##\n"
              "##WWWWWWWWW##\n"
              "##WWWWWWWWW##\n"
              "##WWWWWWWWW##\n"
              "##WWWWWWWWW##\n"
              "##WWWWWWWWW##\n"
              "##WWWWWWWWW##\n"
              "##WWWWWWWWW##\n"
              "##WWWWWWWWW##\n"
              "#############\n"
              "#############\n");
    EXPECT_EQ(loadArt("#102"),
              "#############\n"
              "#############\n"
              "##WWWWWWWWW##\n"
              "##WWWWWWW#W##\n"
              "##WWWWWW##W##\n"
              "##W#WWW###W##\n"
              "##W##W###WW##\n"
              "##W#####WWW##\n"
              "##WW###WWWW##\n"
              "##WWW#WWWWW##\n"
              "##WWWWWWWWW##\n"
              "#############\n"
              "#############\n");
}

TEST_F(Images, DropDownArrow) {
    // 10 x 14 pixels, with the arrow on rows 6 to 8, five, three and one pixels wide. The top-down
    // decoder test counts on these rows.
    EXPECT_EQ(loadArt("#103"),
              "gggggggggg\n"
              "gggggggggg\n"
              "gggggggggg\n"
              "gggggggggg\n"
              "gggggggggg\n"
              "gggggggggg\n"
              "ggg#####gg\n"
              "gggg###ggg\n"
              "ggggg#gggg\n"
              "gggggggggg\n"
              "gggggggggg\n"
              "gggggggggg\n"
              "gggggggggg\n"
              "gggggggggg\n");
}

TEST_F(Images, ToolboxImageIsA16ColourGrid) {
    const std::optional<std::span<const uint8_t>> bytes = findResource(30000);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 30u);
    // The bit count is a little-endian 16-bit field at offset 28: 14 bytes of file header, then 14
    // into the info header. The size check above keeps this read inside the data.
    EXPECT_EQ((*bytes)[28], 4) << "4 bits per pixel";
    // Teal ('?') around a frame, grey lines inside, navy ('?') header cells.
    EXPECT_EQ(loadArt("#30000"),
              "????????????????\n"
              "????????????????\n"
              "?#############??\n"
              "?#???G???G???#??\n"
              "?#???G???G???#??\n"
              "?#???G???G???#??\n"
              "?#GGGGGGGGGGG#??\n"
              "?#WWWGWWWGWWW#??\n"
              "?#WWWGWWWGWWW#??\n"
              "?#WWWGWWWGWWW#??\n"
              "?#GGGGGGGGGGG#??\n"
              "?#WWWGWWWGWWW#??\n"
              "?#WWWGWWWGWWW#??\n"
              "?#WWWGWWWGWWW#??\n"
              "?#############??\n");
}

TEST_F(Images, CheckBoxCopyRecipeReleasesEverything) {
    // Load, select into a memory DC compatible with the surface, copy, select
    // the old bitmap back, delete the image, delete the DC.
    Canvas c(15, 15);
    HANDLE image = LoadImageA(libraryInstance(), "#102", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
    ASSERT_TRUE(image);
    HDC memory = CreateCompatibleDC(c.dc);
    HGDIOBJ old = SelectObject(memory, image);
    ASSERT_TRUE(old);
    EXPECT_TRUE(BitBlt(c.dc, 1, 1, 13, 13, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(SelectObject(memory, old), image);
    EXPECT_TRUE(DeleteObject(image));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0x12, 0x34, 0x56)) << "outside the copy";
    // The copy is shifted by (1, 1): canvas (3, 3) is image (2, 2), the first white pixel inside
    // the border, and canvas (10, 4) is image (9, 3), the top of the tick.
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc, 10, 4), RGB(0, 0, 0)) << "the tick";
}

TEST_F(Images, LoadImageRefusesWhatItCannotLoad) {
    const HINSTANCE self = libraryInstance();
    // Malformed names are mixed with well-formed numbers that match nothing: 104 has no bitmap,
    // and 65536 no longer fits 16 bits.
    for (const char* name : {"101", "#", "#0", "#65536", "#1x1", "#104", "#-101", "", "#1010101"})
        EXPECT_FALSE(LoadImageA(self, name, IMAGE_BITMAP, 0, 0, 0)) << name;
    EXPECT_FALSE(LoadImageA(self, nullptr, IMAGE_BITMAP, 0, 0, 0));
    EXPECT_FALSE(LoadImageA(HINSTANCE{}, "#101", IMAGE_BITMAP, 0, 0, 0)) << "another module";
    EXPECT_FALSE(LoadImageA(self, "#101", 1 /* IMAGE_ICON */, 0, 0, 0));
    EXPECT_FALSE(LoadImageA(self, "#101", IMAGE_BITMAP, 0, 0, 0x8000 /* LR_SHARED */));
    EXPECT_FALSE(LoadImageA(self, "#101", IMAGE_BITMAP, -1, 0, 0));
}

TEST_F(Images, ScalesToAGivenSize) {
    // Height 0 keeps the image's own 13 rows while the width doubles from 13 to 26. The two pixel
    // border becomes four columns wide but stays two rows high, so (4, 2) is the first white
    // pixel.
    HANDLE image = LoadImageA(libraryInstance(), "#101", IMAGE_BITMAP, 26, 0, LR_DEFAULTCOLOR);
    ASSERT_TRUE(image);
    const auto pixels = bitmapPixels(HBITMAP(image));
    DeleteObject(image);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 26);
    EXPECT_EQ(pixels->height(), 13);
    EXPECT_EQ(pixels->pixel(3, 1), 0x000000u);
    EXPECT_EQ(pixels->pixel(4, 2), 0xFFFFFFu);
}

TEST_F(Images, LoadsABitmapFile) {
    TempDir dir;
    const auto bytes = findResource(103);
    ASSERT_TRUE(bytes);
    // The resource holds a whole BMP file, headers included, so it can be written out as it is.
    // The size is passed because the bytes contain zeros.
    const std::string path = dir.write("arrow.bmp", std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    HANDLE image = LoadImageA(HINSTANCE{}, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_TRUE(image);
    EXPECT_EQ(art(*bitmapPixels(HBITMAP(image))), loadArt("#103"));
    DeleteObject(image);
    EXPECT_FALSE(LoadImageA(HINSTANCE{}, (path + ".missing").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// --- The BMP reader on its own ---

std::vector<uint8_t> resourceBytes(uint32_t id) {
    const auto bytes = findResource(id);
    return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>{};
}

// Writes v low byte first, the byte order of BMP headers: -14 goes in as F2 FF FF FF. There is no
// range check, so at + 4 must not pass the end.
void put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(BmpReader, EveryTruncationIsRefused) {
    for (uint32_t id : {101u, 103u, 30000u}) {
        const std::vector<uint8_t> whole = resourceBytes(id);
        ASSERT_TRUE(decodeBmp(whole)) << id;
        // n stops one short of the full size, so a single missing byte at the end must already be
        // refused.
        for (std::size_t n = 0; n < whole.size(); ++n)
            EXPECT_FALSE(decodeBmp(std::span(whole.data(), n))) << id << " cut to " << n;
    }
}

TEST(BmpReader, TopDownRowsAndBadHeaders) {
    const std::vector<uint8_t> arrow = resourceBytes(103);
    const auto upright = decodeBmp(arrow);
    ASSERT_TRUE(upright);

    std::vector<uint8_t> topDown = arrow;
    // Offset 22 is the height; a negative value says the rows are stored top first. The bytes stay
    // put, so upright row y turns up at row 13 - y.
    put32(topDown, 22, static_cast<uint32_t>(-14));
    const auto flipped = decodeBmp(topDown);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->pixel(4, 14 - 1 - 7), 0x000000u) << "row 7 read from the top is row 6 from the bottom";
    // Tells the two orders apart: column 3 is black on upright row 6, where the arrow is widest,
    // but grey on upright row 7.
    EXPECT_EQ(flipped->pixel(3, 14 - 1 - 6), 0x000000u);

    struct Corruption {
        const char* what;
        std::size_t at;
        uint32_t value;
    };
    // Each entry breaks one header field. The most negative height has no positive 32-bit
    // counterpart, so it cannot simply be negated.
    for (const Corruption& k : {Corruption{"signature", 0, 0x0000'4D41}, Corruption{"pixel offset", 10, 0xFFFFFFF0},
                                Corruption{"header size", 14, 20}, Corruption{"width 0", 18, 0},
                                Corruption{"width huge", 18, 0x7FFFFFFF}, Corruption{"height 0", 22, 0},
                                Corruption{"height most negative", 22, 0x80000000},
                                Corruption{"bits per pixel", 28, 16}, Corruption{"compression", 30, 1}}) {
        std::vector<uint8_t> bad = arrow;
        if (k.at == 0) {
            bad[0] = 'A';
        } else if (k.at == 28) {
            // One byte only: the field is 16 bits wide, and put32 would run on into the
            // compression field at offset 30.
            bad[28] = 16;
        } else {
            put32(bad, k.at, k.value);
        }
        EXPECT_FALSE(decodeBmp(bad)) << k.what;
    }
}

TEST(BmpReader, PaletteIndexesPastAShortPaletteAreBlack) {
    std::vector<uint8_t> grid = resourceBytes(30000);
    put32(grid, 46, 2);  // two colours used: black and dark red
    // The palette is now two entries long but the pixels still start where
    // they did, after all sixteen.
    const auto pixels = decodeBmp(grid);
    ASSERT_TRUE(pixels);
    // In the toolbox picture above, (7, 7) is a W; looking up 15 among two entries must give black
    // and not read past the palette.
    EXPECT_EQ(pixels->pixel(7, 7), 0x000000u) << "white's index 15 has no colour now";
}

}  // namespace
}  // namespace marlwick::test
