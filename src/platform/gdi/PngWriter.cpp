/*
 * Writes a pixel buffer to a PNG file by packing it into 8-bit RGB bytes and passing them to
 * libpng in a single call. Empty buffers, and paths that `c_str()` would cut short at a NUL, are
 * refused before any work is done.
 */
#include "platform/gdi/PngWriter.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "support/Fault.h"

namespace marlwick {

bool savePng(const PixelBuffer& pixels, const std::string& path) {
    return guarded(false, [&] {
        if (pixels.width() == 0 || pixels.height() == 0 || path.find('\0') != std::string::npos) return false;
        std::vector<uint8_t> rgb;
        rgb.reserve(pixels.pixels().size() * 3);
        for (uint32_t p : pixels.pixels()) {
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
        // The simplified API keeps libpng's error jumps inside libpng.
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(pixels.width());
        image.height = static_cast<png_uint_32>(pixels.height());
        image.format = PNG_FORMAT_RGB;
        // The first 0 keeps the samples as 8-bit without conversion; the second, the row stride,
        // means tightly packed rows.
        const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
        png_image_free(&image);
        return ok;
    });
}

}  // namespace marlwick
