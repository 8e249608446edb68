#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFixture.h"
#include "platform/gdi/Png.h"
#include "support/TempFile.h"

namespace marlwick::test {
namespace {

class Png : public GdiTest {};

// A few primitives and texts, as the grid uses them: a framed header cell
// with a centred title, a white mapping box with its arrow, a line-number
// cell, grey grid lines, a checked box and a cell text cut with an ellipsis.
void drawSample(HDC dc) {
    const RECT all{0, 0, 240, 80};
    FillRect(dc, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    RECT header{40, 0, 145, 46};
    DrawEdge(dc, &header, BDR_RAISEDINNER, 0xFFFF8003);
    DrawEdge(dc, &header, BDR_RAISEDOUTER, 0xFFFF800C);
    DrawTextA(dc, "Works No", &header, DT_WORD_ELLIPSIS | DT_CENTER);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    RECT box{42, 28, 143, 44};
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    FrameRect(dc, &box, HBRUSH(GetStockObject(WHITE_BRUSH)));
    box.right -= 11;
    DrawTextA(dc, "(Ignore)", &box, DT_WORD_ELLIPSIS | DT_CENTER);
    RECT lineNo{0, 46, 40, 69};
    DrawEdge(dc, &lineNo, BDR_RAISEDINNER, 0xFFFF8003);
    DrawEdge(dc, &lineNo, BDR_RAISEDOUTER, 0xFFFF800C);
    RECT number{2, 47, 40, 69};
    DrawTextA(dc, "12", &number, DT_WORD_ELLIPSIS | DT_CENTER);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    Rectangle(dc, 40, 46, 240, 80);
    SelectObject(dc, oldBrush);
    HPEN grey = CreatePen(PS_SOLID, 0, RGB(192, 192, 192));
    HGDIOBJ oldPen = SelectObject(dc, grey);
    MoveToEx(dc, 40, 68, nullptr);
    LineTo(dc, 240, 68);
    MoveToEx(dc, 60, 46, nullptr);
    LineTo(dc, 60, 80);
    SelectObject(dc, oldPen);
    DeleteObject(grey);

    HDC memory = CreateCompatibleDC(dc);
    for (const auto& [name, x, y, w, h] : {std::tuple{"#103", 132, 29, 10, 14}, std::tuple{"#102", 44, 51, 13, 13}}) {
        HANDLE image = LoadImageA(libraryInstance(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
        HGDIOBJ old = SelectObject(memory, image);
        BitBlt(dc, x, y, w, h, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(image);
    }
    DeleteDC(memory);
    RECT cell{62, 47, 160, 70};
    DrawTextA(dc, "A cell text far too long for its column", &cell, DT_WORD_ELLIPSIS);
}

TEST_F(Png, SavesAndLoadsBackTheSamePixels) {
    auto pixels = std::make_shared<PixelBuffer>(240, 80);
    HDC dc = CreateBufferDC(pixels);
    drawSample(dc);
    DeleteDC(dc);
    // Kept in the test temp directory so a person can open it.
    const std::string path = ::testing::TempDir() + "marlwick-platform-sample.png";
    ASSERT_TRUE(savePng(*pixels, path));
    const std::optional<PixelBuffer> back = loadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *pixels);
}

TEST_F(Png, FailsWithoutThrowing) {
    TempDir dir;
    EXPECT_FALSE(savePng(PixelBuffer(), (dir.path() / "empty.png").string()));
    EXPECT_FALSE(savePng(PixelBuffer(2, 2), (dir.path() / "no" / "such" / "dir.png").string()));
    EXPECT_FALSE(loadPng((dir.path() / "missing.png").string()));
    EXPECT_FALSE(loadPng(dir.write("not.png", "this is not a PNG file at all")));
}

}  // namespace
}  // namespace marlwick::test
