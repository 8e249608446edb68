/*
 * Helpers that judge painted pictures pixel by pixel. The free functions compare a picture with a
 * bitmap, measure ink against a background, or check fills and frames, and they name the first
 * wrong pixel. The fixture sets up known metrics, and its text checks draw the expected text into
 * a separate buffer with the control's own font and colour, then compare only the region of
 * interest. Rectangles are half-open throughout: right and bottom lie one past the last pixel.
 */
#include "support/PaintFixture.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "platform/gdi/SystemColors.h"

namespace marlwick::test {
namespace {

// No leading zeros are added, so black prints as 0x0.
std::string hex(uint32_t v) {
    std::ostringstream out;
    out << "0x" << std::hex << v;
    return out.str();
}

// A rectangle wholly outside the picture comes out with its edges crossed, and the callers' loops
// then run zero times.
Rect clippedTo(const Image& picture, const Rect& r) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, picture.width()),
            std::min(r.bottom, picture.height())};
}

}  // namespace

PixelBuffer resourcePixels(const char* name) {
    const auto bitmap =
        static_cast<HBITMAP>(LoadImageA(libraryInstance(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    // The pixels are read before the bitmap is deleted. A failed read marks the test as failed but
    // does not stop it, and the caller gets a default buffer.
    std::optional<PixelBuffer> pixels = bitmapPixels(bitmap);
    DeleteObject(bitmap);
    EXPECT_TRUE(pixels.has_value()) << name;
    return pixels ? *pixels : PixelBuffer();
}

::testing::AssertionResult drawnAt(const Image& picture, int32_t x, int32_t y, const PixelBuffer& expected) {
    // Gives a missing image its own message; without this it would be reported as lying outside
    // the picture.
    if (expected.width() == 0) return ::testing::AssertionFailure() << "no image to compare";
    int64_t compared = 0;
    for (int32_t iy = 0; iy < expected.height(); ++iy) {
        for (int32_t ix = 0; ix < expected.width(); ++ix) {
            const int32_t px = x + ix;
            const int32_t py = y + iy;
            if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) continue;
            ++compared;
            if (picture.pixel(px, py) != expected.pixel(ix, iy))
                return ::testing::AssertionFailure()
                       << "at (" << px << ", " << py << ") the picture has " << hex(picture.pixel(px, py))
                       << ", the image " << hex(expected.pixel(ix, iy)) << " (image pixel " << ix << ", " << iy << ")";
        }
    }
    // Every pixel was skipped, so nothing was proved and success would be misleading.
    if (compared == 0) return ::testing::AssertionFailure() << "the image lies outside the picture";
    return ::testing::AssertionSuccess();
}

int64_t inkIn(const Image& picture, const Rect& area, uint32_t background) {
    const Rect r = clippedTo(picture, area);
    int64_t count = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) count += picture.pixel(x, y) != background;
    return count;
}

std::optional<Rect> inkBounds(const Image& picture, const Rect& area, uint32_t background) {
    const Rect r = clippedTo(picture, area);
    std::optional<Rect> bounds;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            if (picture.pixel(x, y) == background) continue;
            // Starts as the one-pixel box around the first ink found: a lone pixel at (5, 7) gives
            // {5, 7, 6, 8}. The lines below only ever widen it.
            if (!bounds) bounds = Rect{x, y, x + 1, y + 1};
            bounds->left = std::min(bounds->left, x);
            bounds->top = std::min(bounds->top, y);
            bounds->right = std::max(bounds->right, x + 1);
            bounds->bottom = std::max(bounds->bottom, y + 1);
        }
    }
    return bounds;
}

::testing::AssertionResult filledWith(const Image& picture, const Rect& r, uint32_t color) {
    // Unlike inkIn, this does not clip, so `r` must lie inside the picture. An empty rectangle
    // succeeds without looking at a pixel.
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            if (picture.pixel(x, y) != color)
                return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << hex(picture.pixel(x, y))
                                                     << " instead of " << hex(color);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult framed(const Image& picture, const Rect& r) {
    // For {10, 20, 115, 43} the sides are row 20, row 42, column 10 and column 114. The corners
    // belong to two sides and are checked twice.
    const Rect sides[] = {{r.left, r.top, r.right, r.top + 1},
                          {r.left, r.bottom - 1, r.right, r.bottom},
                          {r.left, r.top, r.left + 1, r.bottom},
                          {r.right - 1, r.top, r.right, r.bottom}};
    for (const Rect& side : sides)
        if (auto result = filledWith(picture, side, kFrameGrey); !result) return result;
    return ::testing::AssertionSuccess();
}

// The base fixture has already built the control by now, so the metrics are changed on a live
// control.
PaintFixture::PaintFixture() {
    container.drawing().setBackColor(kBackColor);
    useMetrics(16, 7);
}

void PaintFixture::useMetrics(int32_t height, int32_t aveCharWidth) {
    // Starts from a copy of the ambient font and replaces only its metrics.
    FontDesc font = ambientFont();
    font.fixedMetrics = FixedMetrics{height, aveCharWidth};
    EXPECT_TRUE(container.drawing().setFont(font));
    // Row and column sizes follow from the font's metrics, so the rectangles are computed anew
    // before a test reads them.
    grid.LayoutRectangles();
}

std::string PaintFixture::numberedLines(int32_t lines, int32_t cols) {
    std::string text;
    for (int32_t r = 0; r < lines; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
            if (c) text += '\t';
            text += "r" + std::to_string(r) + "c" + std::to_string(c);
        }
        // The last line is terminated too, which adds no empty line when the text is loaded.
        text += "\r\n";
    }
    return text;
}

// The refresh comes first so that the snapshot shows the current state and not an earlier paint.
Image PaintFixture::paint() {
    grid.Refresh();
    return host.snapshot();
}

Image PaintFixture::surfaceOnly() const {
    const PixelBuffer& pixels = container.drawing().pixels();
    // Copies the pixels, so a later paint does not change an image a test has kept.
    return Image(pixels.width(), pixels.height(), std::vector<uint32_t>(pixels.pixels().begin(), pixels.pixels().end()));
}

Image PaintFixture::referenceText(std::string_view text, const Rect& r, uint32_t flags, uint32_t background) const {
    const PixelBuffer& surface = container.drawing().pixels();
    // As large as the surface, so the same coordinates apply to both and the images can be
    // compared directly.
    auto buffer = std::make_shared<PixelBuffer>(surface.width(), surface.height(), background);
    const HDC dc = CreateBufferDC(buffer);
    const HFONT font = CreateFontIndirect(container.drawing().font());
    const HGDIOBJ previous = SelectObject(dc, font);
    // Takes the text colour the surface's device context has at the moment of the call, so a
    // change of colour between the paint and this call would show up as a mismatch.
    SetTextColor(dc, GetTextColor(container.hDC()));
    // DrawTextA takes a pointer to a rectangle it may change, as it does with DT_CALCRECT, so it
    // works on a copy.
    RECT rc = r;
    DrawTextA(dc, text, &rc, flags);
    // The font must be out of the device context before it is deleted, since GDI objects are not
    // to be deleted while selected.
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    return Image(buffer->width(), buffer->height(),
                 std::vector<uint32_t>(buffer->pixels().begin(), buffer->pixels().end()));
}

Rect PaintFixture::inkBoxOf(std::string_view text, const Rect& r, uint32_t flags) const {
    // Ink is whatever differs from white, so white text would count as drawing nothing and fail
    // the test.
    const std::optional<Rect> box = inkBounds(referenceText(text, r, flags, kWhite), r, kWhite);
    EXPECT_TRUE(box.has_value()) << "\"" << text << "\" draws nothing";
    return box.value_or(Rect{});
}

::testing::AssertionResult PaintFixture::showsText(const Image& picture, std::string_view text, const Rect& r,
                                                   uint32_t flags, uint32_t background, const Rect& region) const {
    auto result = sameIn(picture, referenceText(text, r, flags, background), region);
    // Adds the expected text to a failure, because the pixel message alone does not say which
    // string was being checked.
    if (!result) result << " (text \"" << text << "\")";
    return result;
}

::testing::AssertionResult PaintFixture::sameIn(const Image& picture, const Image& reference, const Rect& region) {
    // Compares without clipping, so the region must lie inside both images; an empty region
    // succeeds.
    for (int32_t y = region.top; y < region.bottom; ++y)
        for (int32_t x = region.left; x < region.right; ++x)
            if (picture.pixel(x, y) != reference.pixel(x, y))
                return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << hex(picture.pixel(x, y))
                                                     << " instead of " << hex(reference.pixel(x, y));
    return ::testing::AssertionSuccess();
}

}  // namespace marlwick::test
