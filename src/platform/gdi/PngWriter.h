#pragma once
// Saving a pixel buffer as a PNG file, for tests and for people to look at.
#include <string>

#include "platform/gdi/PixelBuffer.h"

namespace marlwick {

// An 8-bit RGB PNG of the buffer. False when the buffer is empty or the file
// cannot be written; nothing is thrown.
bool savePng(const PixelBuffer& pixels, const std::string& path);

}  // namespace marlwick
