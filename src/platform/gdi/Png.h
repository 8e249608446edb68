#pragma once
// PNG files of pixel buffers, for tests and for people to look at.
#include <optional>
#include <string>

#include "platform/raster/PixelBuffer.h"

namespace marlwick {

// An 8-bit RGB PNG of the buffer. False when the buffer is empty or the file
// cannot be written; nothing is thrown.
bool savePng(const PixelBuffer& pixels, const std::string& path);

// Any PNG read back as opaque pixels (alpha composed over black); nothing when
// the file is missing, not a PNG or larger than a PixelBuffer may be.
std::optional<PixelBuffer> loadPng(const std::string& path);

}  // namespace marlwick
