/*
 * Converts between 0x00RRGGBB pixels and packed 8-bit RGB rows, and leaves the PNG format itself
 * to libpng's simplified API. Saving packs the whole buffer before writing. Loading reads the
 * header first, checks the size, and only then allocates and decodes. Both run inside `guarded`
 * and report failure through their return value.
 */
#include "platform/gdi/Png.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "support/Fault.h"

namespace marlwick {
namespace {

// The simplified API keeps libpng's error jumps inside libpng.
png_image emptyImage() {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

}  // namespace

bool savePng(const PixelBuffer& pixels, const std::string& path) {
    return guarded(false, [&] {
        // A path with an embedded NUL is refused because `c_str()` would be cut short there and
        // name a different file.
        if (pixels.width() == 0 || pixels.height() == 0 || path.find('\0') != std::string::npos) return false;
        std::vector<uint8_t> rgb;
        rgb.reserve(pixels.pixels().size() * 3);
        // The top byte is dropped: 0x00123456 becomes the bytes 12, 34, 56.
        for (uint32_t p : pixels.pixels()) {
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
        png_image image = emptyImage();
        image.width = static_cast<png_uint_32>(pixels.width());
        image.height = static_cast<png_uint_32>(pixels.height());
        image.format = PNG_FORMAT_RGB;
        const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
        png_image_free(&image);
        return ok;
    });
}

std::optional<PixelBuffer> loadPng(const std::string& path) {
    return guarded(std::optional<PixelBuffer>{}, [&]() -> std::optional<PixelBuffer> {
        if (path.find('\0') != std::string::npos) return std::nullopt;
        png_image image = emptyImage();
        if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
        // Checked while only the header has been read, so an oversized image is turned away before
        // its pixels are allocated.
        if (image.width > static_cast<png_uint_32>(PixelBuffer::kMaxSide) ||
            image.height > static_cast<png_uint_32>(PixelBuffer::kMaxSide) ||
            int64_t{image.width} * image.height > PixelBuffer::kMaxPixels) {
            png_image_free(&image);
            return std::nullopt;
        }
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        // The output format has no alpha, so libpng needs a background to compose transparent
        // pixels over.
        png_color black{0, 0, 0};
        if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
            png_image_free(&image);
            return std::nullopt;
        }
        PixelBuffer pixels(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
        const uint8_t* p = rgb.data();
        // `p` runs straight through `rgb` with no gap between rows, which matches the row stride
        // of 0 passed to libpng: tightly packed rows, top to bottom.
        for (int32_t y = 0; y < pixels.height(); ++y)
            for (int32_t x = 0; x < pixels.width(); ++x, p += 3)
                pixels.row(y)[x] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        png_image_free(&image);
        return pixels;
    });
}

}  // namespace marlwick
