#pragma once
// Decoding .bmp files: uncompressed 1, 4, 8, 24 and 32 bits per pixel, with
// either info header, stored bottom-up or top-down. Anything else, and any
// file whose sizes or offsets do not add up, decodes to nothing.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/raster/PixelBuffer.h"

namespace marlwick {

std::optional<PixelBuffer> decodeBmp(std::span<const uint8_t> bytes);

}  // namespace marlwick
